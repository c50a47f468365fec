#!/usr/bin/env python3
"""Lays out the assets of the browser build.

What the first frame needs (the splash's spinner and sound, the term table, the list of
fetched files) goes into a folder that the link packs into the page's data file. Everything
else the screens draw and play (their sprites, the music, the sounds, the level data, the
typeface) goes into a second folder, packed into a data file that the page fetches once the
first frame shows: the splash plays over its download. The level pictures, the splash's own
picture and the full typeface stay beside the page as plain files, fetched when the game first
wants one; their names (and the pictures' sizes) are listed for the game, so a board can be
laid out before its pictures arrive.

The page is what a phone downloads before it can play, so two things are made smaller here:
the typeface is cut to the characters the game's texts use (fontTools' subsetter), and the
sounds are encoded as Ogg Vorbis (oggenc), which the page's SDL_mixer plays. The full face
is kept beside the page (with a gzip copy) for a text that needs a character outside the cut.
"""
import gzip
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile

TEXT_SUFFIXES = (".txt", ".cpp", ".hpp")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError(path + " is not a PNG file")
    return struct.unpack(">II", head[16:24])


def copy_if_changed(src, dst):
    try:
        s, d = os.stat(src), os.stat(dst)
        if s.st_size == d.st_size and int(s.st_mtime) <= int(d.st_mtime):
            return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    shutil.copy2(src, dst)


def text_characters(paths):
    """Every character of the game's texts: its term table, its data files and the labels
    written in its code. Printable ASCII is always kept (numbers, scores, log-free labels)."""
    chars = set(chr(c) for c in range(0x20, 0x7F))
    files = []
    for path in paths:
        if os.path.isdir(path):
            for root, _, names in os.walk(path):
                files += [os.path.join(root, n) for n in names if n.endswith(TEXT_SUFFIXES)]
        else:
            files.append(path)
    for f in files:
        with open(f, encoding="utf-8", errors="replace") as text:
            chars |= set(text.read())
    return sorted(c for c in chars if c.isprintable() and c != "\ufffd")


def cut_font(source, target, chars):
    """The first face of `source` cut to `chars`, written to `target` (a TrueType file)."""
    tool = shutil.which("pyftsubset")
    if not tool:
        sys.exit("stage_page: pyftsubset (Debian's fonttools) is missing: run scripts/install-deps.sh --web")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as listing:
        listing.write("".join(chars))
    try:
        subprocess.run([tool, source, "--font-number=0", "--text-file=" + listing.name,
                        "--layout-features=*", "--output-file=" + target],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    except subprocess.CalledProcessError as e:
        sys.exit("stage_page: cutting the typeface failed: " + e.stderr.decode(errors="replace"))
    finally:
        os.unlink(listing.name)


def encode_ogg(source, target, quality):
    tool = shutil.which("oggenc")
    if not tool:
        sys.exit("stage_page: oggenc (Debian's vorbis-tools) is missing: run scripts/install-deps.sh --web")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    try:
        subprocess.run([tool, "--quiet", "-q", str(quality), "-o", target, source], check=True,
                       stderr=subprocess.PIPE)
    except subprocess.CalledProcessError as e:
        sys.exit("stage_page: encoding %s failed: %s" % (source, e.stderr.decode(errors="replace")))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--assets", required=True, help="generated assets of a desktop build")
    p.add_argument("--source-assets", required=True, help="the checkout's assets folder")
    p.add_argument("--font", required=True, help="the typeface file")
    p.add_argument("--font-name", required=True, help="its path in the page's file system")
    p.add_argument("--preload", required=True, help="folder packed into the page's data file")
    p.add_argument("--later", required=True, help="folder packed into the data file fetched after the first frame")
    p.add_argument("--first-frame", action="append", default=[],
                   help="an asset (its name without the extension) the first frame needs, kept in --preload")
    p.add_argument("--remote-file", action="append", default=[],
                   help="a picture of the assets fetched on demand, as the remote folders' are")
    p.add_argument("--full-font-name", help="the full typeface's name among the fetched files")
    p.add_argument("--remote", required=True, help="folder served beside the page")
    p.add_argument("--remote-folder", action="append", default=[], help="asset folder fetched on demand")
    p.add_argument("--list-name", required=True, help="name of the list of fetched files")
    p.add_argument("--source-skip", action="append", default=[],
                   help="a folder of the checkout's assets that only the tools read")
    p.add_argument("--fixtures", help="the scenarios' fixtures, served for index.html?script=")
    p.add_argument("--font-text", action="append", default=[],
                   help="a file, or a folder of .txt/.cpp/.hpp files, whose characters the typeface keeps")
    p.add_argument("--page-only", action="append", default=[],
                   help="an asset file the page uses itself (an app icon), left out of the data file")
    p.add_argument("--ogg-quality", type=float, default=None,
                   help="encode the sounds (.wav) as Ogg Vorbis at this oggenc quality")
    a = p.parse_args()

    if not os.path.isfile(os.path.join(a.assets, "LevelInfo.txt")):
        sys.exit("stage_page: %s has no LevelInfo.txt: build the desktop assets first" % a.assets)
    shutil.rmtree(a.preload, ignore_errors=True)
    shutil.rmtree(a.later, ignore_errors=True)
    listed = []
    found = set()
    for root, _, files in os.walk(a.assets):
        rel_root = os.path.relpath(root, a.assets)
        top = rel_root.split(os.sep)[0]
        for name in sorted(files):
            if name.startswith("."):
                continue  # build stamps
            src = os.path.join(root, name)
            rel = os.path.normpath(os.path.join(rel_root, name))
            if rel.replace(os.sep, "/") in a.page_only:
                continue
            if top in a.remote_folder or rel.replace(os.sep, "/") in a.remote_file:
                copy_if_changed(src, os.path.join(a.remote, rel))
                w, h = png_size(src)
                listed.append("%s %d %d" % (rel.replace(os.sep, "/"), w, h))
                continue
            stem = os.path.splitext(rel.replace(os.sep, "/"))[0]
            first = stem in a.first_frame
            if first:
                found.add(stem)
            packed = os.path.join(a.preload if first else a.later, "assets")
            if a.ogg_quality is not None and name.endswith(".wav"):
                encode_ogg(src, os.path.join(packed, rel[:-4] + ".ogg"), a.ogg_quality)
            else:
                copy_if_changed(src, os.path.join(packed, rel))
    for root, dirs, files in os.walk(a.source_assets):
        if root == a.source_assets:
            dirs[:] = [d for d in dirs if d not in a.source_skip]
        for name in files:
            src = os.path.join(root, name)
            rel = os.path.relpath(src, a.source_assets)
            copy_if_changed(src, os.path.join(a.preload, "assets-src", rel))
    # A renamed asset would drop out of the first frame without a word: the splash would wait.
    missing = sorted(set(a.first_frame) - found)
    if missing:
        sys.exit("stage_page: the first frame's assets are missing: " + ", ".join(missing))
    # The splash draws no text: the typeface comes with the rest.
    font = os.path.join(a.later, a.font_name.lstrip("/"))
    if a.font_text:
        chars = text_characters(a.font_text)
        cut_font(a.font, font, chars)
        print("stage_page: the typeface cut to %d characters: %d of %d bytes" %
              (len(chars), os.path.getsize(font), os.path.getsize(a.font)))
    else:
        copy_if_changed(a.font, font)
    if a.full_font_name:
        full = os.path.join(a.remote, a.full_font_name)
        copy_if_changed(a.font, full)
        if not os.path.isfile(full + ".gz") or os.path.getmtime(full + ".gz") < os.path.getmtime(full):
            with open(full, "rb") as f:
                data = gzip.compress(f.read(), compresslevel=9, mtime=0)
            with open(full + ".gz", "wb") as f:
                f.write(data)
        # A file, not a picture: no size.
        listed.append(a.full_font_name)
    listed.sort()
    os.makedirs(os.path.join(a.preload, "assets"), exist_ok=True)
    with open(os.path.join(a.preload, "assets", a.list_name), "w") as f:
        f.write("\n".join(listed) + "\n")
    if a.fixtures:
        # Beside the page with a list of their own: the page fetches them before a scenario.
        out = os.path.join(os.path.dirname(os.path.normpath(a.remote)), "scenario-fixtures")
        names = []
        for root, _, files in os.walk(a.fixtures):
            for name in sorted(files):
                rel = os.path.relpath(os.path.join(root, name), a.fixtures)
                copy_if_changed(os.path.join(root, name), os.path.join(out, rel))
                names.append(rel.replace(os.sep, "/"))
        with open(os.path.join(out, "files.txt"), "w") as f:
            f.write("\n".join(sorted(names)) + "\n")
    print("stage_page: %d files fetched on demand" % len(listed))


if __name__ == "__main__":
    main()
