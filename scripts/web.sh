#!/usr/bin/env bash
# Builds the browser version into build/web/ (index.html, index.js, index.wasm, index.data,
# their gzip copies, and the level pictures it fetches) and serves it on
# http://127.0.0.1:8000/, compressed where the build compressed it (scripts/serve_page.py).
#   --no-serve      build only
#   --assets DIR    take the generated assets from DIR (a desktop build's build/<preset>/assets)
#                   instead of building them in build/game
#   --port N        serve on another port
# The browser libraries are built once per machine into a cache outside the checkout
# (scripts/web-libs.sh); later runs rebuild only the game.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
assets=""
port=8000
while [ $# -gt 0 ]; do
  case "$1" in
    --no-serve) serve=0 ;;
    --assets) assets=$(realpath "$2"); shift ;;
    --port) port=$2; shift ;;
    *) echo "usage: scripts/web.sh [--no-serve] [--assets DIR] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
jobs=${DW_JOBS:-$(nproc)}

bash scripts/install-deps.sh --web
export NODE_PATH=/usr/share/nodejs   # emcc's JavaScript optimiser needs Debian's node-acorn
libs=$(bash scripts/web-libs.sh)

# The tools that draw the level pack, the sprites and the sounds run on this machine: the
# player's preset builds them without the tests' dependencies (GoogleTest, clang, a JDK).
if [ -z "$assets" ]; then
  cmake --preset game >/dev/null
  cmake --build --preset game -j"$jobs" --target dw_levelpack dw_thumbs dw_sprites
  assets=$PWD/build/game/assets
fi

# CMake keeps what pkg-config found in its cache: libraries rebuilt into a new prefix (their
# recipe changed) would otherwise still be linked from the old one.
if [ -f build/web-cmake/CMakeCache.txt ] && [ "$(cat build/web-cmake/.libs 2>/dev/null)" != "$libs" ]; then
  rm -f build/web-cmake/CMakeCache.txt
fi
mkdir -p build/web-cmake
printf '%s\n' "$libs" >build/web-cmake/.libs

# Warnings stay warnings here: the desktop build already holds the code to them, and clang
# warns of things GCC does not. What libc++ 13 lacks still fails the build.
emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=Release -DDW_WEB_LIBS="$libs" \
  -DDW_WEB_ASSETS="$assets" -DDW_WEB_OUT="$PWD/build/web" -DDW_WARNINGS_AS_ERRORS=OFF >/dev/null
cmake --build build/web-cmake -j"$jobs"

if [ "$serve" = 1 ]; then
  exec python3 scripts/serve_page.py build/web "$port"
fi
