#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests build against.
# Only what is missing is installed, so a second run costs a few dpkg look-ups.
#
#   bash scripts/install-deps.sh                  # everything: the game, the tests, the benchmarks
#   bash scripts/install-deps.sh game             # only what the game and its assets build from
#   bash scripts/install-deps.sh --web            # everything, and the browser build (scripts/web.sh)
#   bash scripts/install-deps.sh --browser-tests  # everything, and what tests/web drives Chromium with
set -euo pipefail

# The game, the tools that draw its assets, the typefaces, and what scripts/package.sh builds
# and checks the Debian packages with (debhelper, help2man for the manual pages, lintian); a
# player's photo comes as JPEG (libjpeg-turbo), WebP (libwebp) or PNG, turned by its EXIF
# orientation (libexif).
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libspng-dev libsdl2-ttf-dev libsdl2-mixer-dev
  fonts-dejavu-core fonts-wqy-microhei
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev
  libcairo2-dev
  librsvg2-dev
  libxml2-dev
  libturbojpeg0-dev libwebp-dev libexif-dev
  debhelper dpkg-dev help2man lintian
)
# Tests, benchmarks, fuzzers, the code formatter, the Java test SDK and the desktop-file checks.
if [ "${1:-all}" != game ]; then
  packages+=(
    libssl-dev
    openjdk-17-jdk-headless
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev clang-format
    xvfb xauth iproute2 libx11-dev
    desktop-file-utils
    appstream
  )
fi

# --web: the browser build (scripts/web.sh). Debian's emscripten; its optimiser needs
# node-acorn; the libraries are built from Debian's source packages (dpkg-source, and tclsh
# for SQLite's one-file source, autotools for libexif's configure); fonttools cuts the page's typeface to the game's characters
# and vorbis-tools encodes its sounds as Ogg Vorbis; python3 serves the page.
if [ "${1:-}" = "--web" ]; then
  packages+=(
    emscripten node-acorn
    dpkg-dev xz-utils tcl autoconf automake libtool autopoint
    fonttools vorbis-tools
    python3
  )
fi
# --browser-tests: what the browser tests (tests/web) drive Chromium with; npm only where
# no npm came with the machine's Node.js.
if [ "${1:-}" = "--browser-tests" ]; then
  packages+=(chromium nodejs)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
