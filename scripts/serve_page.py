#!/usr/bin/env python3
"""Serves the browser build (build/web) on the loopback interface, as a web server should
send it: each file that the build compressed ahead (NAME.gz beside NAME) goes out compressed
to a browser that accepts gzip, with its own type, so a phone downloads a third of the bytes.

Usage: serve_page.py DIR PORT
"""
import http.server
import os
import sys
from functools import partial


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".data": "application/octet-stream", ".webmanifest": "application/manifest+json"}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        packed = path + ".gz"
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if not (accepts and os.path.isfile(packed) and os.path.isfile(path)):
            return super().send_head()
        try:
            f = open(packed, "rb")
        except OSError:
            return super().send_head()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.end_headers()
        return f

    def end_headers(self):
        # The browser asks again on each visit, so a new build is never hidden by an old copy.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: serve_page.py DIR PORT")
    folder, port = sys.argv[1], int(sys.argv[2])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), partial(PageHandler, directory=folder))
    print("serving %s on http://127.0.0.1:%d/ (Ctrl-C stops)" % (folder, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
