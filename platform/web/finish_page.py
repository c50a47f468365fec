#!/usr/bin/env python3
"""Finishes the browser build's page once the program is linked.

- The web app manifest and its icons, so a phone can install the game.
- The service worker, named after this build (a hash of the program and its data), with the
  list of the game's own files it keeps for playing offline.
- A gzip copy beside each file that is sent compressed (the server picks it), made here once
  rather than by the server on every request.
"""
import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import sys

GAME_FILES = ["index.html", "index.js", "index.wasm", "index.data", "later.js", "later.data", "manifest.webmanifest",
              "icons/icon-192.png", "icons/icon-512.png", "assets/Sprites/Splash.png"]
COMPRESSED = ["index.html", "index.js", "index.wasm", "index.data", "later.js", "later.data", "sw.js",
              "manifest.webmanifest"]


def build_id(page):
    digest = hashlib.sha256()
    for name in ("index.js", "index.wasm", "index.data", "index.html", "later.js", "later.data"):
        with open(os.path.join(page, name), "rb") as f:
            digest.update(f.read())
    return digest.hexdigest()[:16]


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--page", required=True, help="the folder of index.html")
    p.add_argument("--worker", required=True, help="the service worker's source")
    p.add_argument("--icon", action="append", default=[], metavar="SIZE=PNG", help="an app icon of that size")
    a = p.parse_args()

    os.makedirs(os.path.join(a.page, "icons"), exist_ok=True)
    icons = []
    for icon in a.icon:
        size, png = icon.split("=", 1)
        if not os.path.isfile(png):
            sys.exit("finish_page: the icon %s is missing" % png)
        name = "icons/icon-%s.png" % size
        shutil.copyfile(png, os.path.join(a.page, name))
        icons.append({"src": name, "sizes": "%sx%s" % (size, size), "type": "image/png", "purpose": "any"})

    manifest = {
        "name": "Dapplewick",
        "short_name": "Dapplewick",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "orientation": "portrait",
        "background_color": "#b1dcef",
        "theme_color": "#b1dcef",
        "icons": icons,
    }
    write_if_changed(os.path.join(a.page, "manifest.webmanifest"), (json.dumps(manifest, indent=2) + "\n").encode())

    # The loading bar weighs the program and the data file by their sizes.
    page = os.path.join(a.page, "index.html")
    with open(page, encoding="utf-8") as f:
        html = f.read()
    sizes = json.dumps({"program": os.path.getsize(os.path.join(a.page, "index.wasm")),
                        "data": os.path.getsize(os.path.join(a.page, "index.data"))})
    html = re.sub(r"/\*@SIZES@\*/ (null|\{[^}]*\}),", "/*@SIZES@*/ " + sizes + ",", html, count=1)
    write_if_changed(page, html.encode())

    with open(a.worker, encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@BUILD@", build_id(a.page)).replace("@GAME_FILES@", json.dumps(["./"] + GAME_FILES))
    write_if_changed(os.path.join(a.page, "sw.js"), worker.encode())

    for name in COMPRESSED:
        path = os.path.join(a.page, name)
        with open(path, "rb") as f:
            data = f.read()
        # mtime=0: the same input gives the same bytes.
        write_if_changed(path + ".gz", gzip.compress(data, compresslevel=9, mtime=0))
    print("finish_page: build %s, %d files compressed" % (build_id(a.page), len(COMPRESSED)))


if __name__ == "__main__":
    main()
