#!/usr/bin/env bash
# Installs what is missing, builds the game (release) and starts it in a window.
# Arguments go to the game: e.g. scripts/play.sh --scene 3 --level 0
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
exec ./build/release/app/dapplewick "$@"
