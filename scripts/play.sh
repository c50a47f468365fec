#!/usr/bin/env bash
# Installs what is missing, builds the game and its assets (the game preset: optimised, no
# tests, benchmarks, fuzzers or Java test SDK) and starts it in a window.
# Arguments go to the game: e.g. scripts/play.sh --scene 3 --level 0
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh game
cmake --preset game >/dev/null
cmake --build --preset game -j"$(nproc)"
exec ./build/game/app/dapplewick "$@"
