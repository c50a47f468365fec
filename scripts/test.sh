#!/usr/bin/env bash
# Installs what is missing, builds everything under AddressSanitizer and UBSan (the asan
# preset) and runs every test through ctest: unit tests, headless scenarios, the level-pack
# check and the short reliability runs. Where Chromium is installed, the browser version is
# built too (scripts/web.sh, with the assets just made) and tested in it (tests/web).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$(nproc)"
ctest --preset asan -j"$(nproc)" --timeout 600

if command -v chromium >/dev/null 2>&1; then
  bash scripts/web.sh --no-serve --assets build/asan/assets
  bash scripts/install-deps.sh --browser-tests
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  node tests/web/browser-tests.mjs --shots build/web-shots
fi
