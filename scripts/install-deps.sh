#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests build against.
# Only what is missing is installed, so a second run costs a few dpkg look-ups.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libspng-dev libsdl2-ttf-dev libsdl2-mixer-dev
  fonts-dejavu-core fonts-wqy-microhei
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev
  openjdk-17-jdk-headless libcairo2-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth iproute2
)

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
