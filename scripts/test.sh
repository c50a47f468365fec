#!/usr/bin/env bash
# Installs what is missing, builds everything under AddressSanitizer and UBSan (the asan
# preset) and runs every test through ctest: unit tests, headless scenarios, the level-pack
# check and the short reliability runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$(nproc)"
ctest --preset asan -j"$(nproc)" --timeout 600
