#!/usr/bin/env bash
# Takes the screenshots of the metainfo and the README with the game's own headless runner, at
# the phone size of its screen (1080 x 1920), into packaging/screenshots/: the home screen,
# the level list, a level and a found difference (packaging/screenshots/take.scenario).
# Run it after changing what those screens show, and commit the pictures.
#   bash scripts/screenshots.sh [PRESET]     (default: game; built first when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-game}
game=$PWD/build/$preset/app/dapplewick
if [ ! -x "$game" ]; then
  bash scripts/install-deps.sh game
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"${DW_JOBS:-$(nproc)}"
fi
cd packaging/screenshots
"$game" --headless --script take.scenario
ls -l ./*.png
