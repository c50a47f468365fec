#!/usr/bin/env python3
"""Lays out the assets of the browser build.

What the first screen needs (sprites, sounds, texts, the typeface) goes into a folder that
the link packs into the page's data file. The level pictures stay beside the page as plain
files, fetched when a screen first wants one; their names and picture sizes are listed for
the game, so a board can be laid out before its pictures arrive.
"""
import argparse
import os
import shutil
import struct
import sys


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


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--assets", required=True, help="generated assets of a desktop build")
    p.add_argument("--source-assets", required=True, help="the checkout's assets folder")
    p.add_argument("--font", required=True, help="the typeface file")
    p.add_argument("--font-name", required=True, help="its path in the page's file system")
    p.add_argument("--preload", required=True, help="folder packed into the page's data file")
    p.add_argument("--remote", required=True, help="folder served beside the page")
    p.add_argument("--remote-folder", action="append", default=[], help="asset folder fetched on demand")
    p.add_argument("--list-name", required=True, help="name of the list of fetched files")
    p.add_argument("--source-skip", action="append", default=[],
                   help="a folder of the checkout's assets that only the tools read")
    p.add_argument("--fixtures", help="the scenarios' fixtures, served for index.html?script=")
    a = p.parse_args()

    if not os.path.isfile(os.path.join(a.assets, "LevelInfo.txt")):
        sys.exit("stage_page: %s has no LevelInfo.txt: build the desktop assets first" % a.assets)
    shutil.rmtree(a.preload, ignore_errors=True)
    listed = []
    for root, _, files in os.walk(a.assets):
        rel_root = os.path.relpath(root, a.assets)
        top = rel_root.split(os.sep)[0]
        for name in sorted(files):
            if name.startswith("."):
                continue  # build stamps
            src = os.path.join(root, name)
            rel = os.path.normpath(os.path.join(rel_root, name))
            if top in a.remote_folder:
                copy_if_changed(src, os.path.join(a.remote, rel))
                w, h = png_size(src)
                listed.append("%s %d %d" % (rel.replace(os.sep, "/"), w, h))
            else:
                copy_if_changed(src, os.path.join(a.preload, "assets", rel))
    for root, dirs, files in os.walk(a.source_assets):
        if root == a.source_assets:
            dirs[:] = [d for d in dirs if d not in a.source_skip]
        for name in files:
            src = os.path.join(root, name)
            rel = os.path.relpath(src, a.source_assets)
            copy_if_changed(src, os.path.join(a.preload, "assets-src", rel))
    copy_if_changed(a.font, os.path.join(a.preload, a.font_name.lstrip("/")))
    listed.sort()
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
