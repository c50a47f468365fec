#!/usr/bin/env bash
# Builds the Debian packages (debian/, with debhelper: dpkg-buildpackage -us -uc -b) and
# leaves them in build/packages/: dapplewick (the game), dapplewick-data (its pictures,
# sounds and texts), dapplewick-tools (the level and asset tools), with their debug symbols.
# Installs what the build needs first, then checks the packages with lintian.
#   DW_JOBS   parallel jobs (default: all cores)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh game

out=build/packages
version=$(dpkg-parsechangelog -S Version)
work=$out/source/dapplewick-$version
rm -rf "$out"
mkdir -p "$work"
# The package is built from a copy of the tree, so the checkout's own build folders stay out of
# it and dpkg-buildpackage writes its results next to the copy instead of above the checkout.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$work"
else
  tar --exclude=./build --exclude=./.git --exclude=node_modules -cf - . | tar -xf - -C "$work"
fi

(cd "$work" && DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=${DW_JOBS:-$(nproc)}}" \
  dpkg-buildpackage -us -uc -b)
mv "$out"/source/*.deb "$out"/source/*.changes "$out"/source/*.buildinfo "$out"/
rm -rf "$out/source"

echo "lintian:"
lintian --pedantic --display-info --display-experimental --fail-on error,warning "$out"/*.changes
ls -l "$out"/*.deb
