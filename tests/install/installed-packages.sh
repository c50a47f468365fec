#!/usr/bin/env bash
# The Debian packages as a player gets them, on the machine this runs on (as root, after
# bash scripts/package.sh; made for a fresh Debian 12 such as a chroot):
#   1. apt-get installs the three packages from build/packages/;
#   2. an ordinary user runs every repository scenario with the installed /usr/games/dapplewick
#      from a copy of the scenarios in their home folder (those of the Android platform need
#      the Java test SDK, which the packages leave out);
#   3. the installed tools check the installed pack and draw from the installed drawings, and
#      the window starts and quits with SDL's dummy drivers, loading both of its modules;
#   4. apt-get purge removes the packages, and nothing they installed is left on the disk.
# Exit status 0 when all four hold.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ "$(id -u)" -eq 0 ] || { echo "installed-packages: run as root" >&2; exit 2; }
debs=(build/packages/dapplewick_*.deb build/packages/dapplewick-data_*.deb build/packages/dapplewick-tools_*.deb)
export DEBIAN_FRONTEND=noninteractive

echo "== apt-get install ${debs[*]}"
apt-get install -y -q --no-install-recommends "${debs[@]/#/./}" >/dev/null
dpkg-query -W -f='${Package} ${Version} ${Status}\n' dapplewick dapplewick-data dapplewick-tools
files=$(dpkg -L dapplewick dapplewick-data dapplewick-tools | sort -u)

player=dw-player
id "$player" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$player"
home=$(getent passwd "$player" | cut -d: -f6)
rm -rf "$home/scenarios"
cp -r tests/scenarios "$home/scenarios"
chown -R "$player:" "$home/scenarios"
as_player() { runuser -u "$player" -- env -i HOME="$home" LANG=C.UTF-8 PATH=/usr/games:/usr/bin:/bin "$@"; }

echo "== scenarios as $player with $(command -v dapplewick || echo /usr/games/dapplewick)"
passed=0 failed=0 skipped=0
for script in "$home"/scenarios/*.scenario; do
  if head -1 "$script" | grep -q -- '--platform android'; then
    skipped=$((skipped + 1))
    continue
  fi
  if out=$(cd "$home" && as_player dapplewick --headless --script "$script" 2>&1); then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED $(basename "$script"):"
    echo "$out" | head -5
  fi
done
echo "scenarios: $passed passed, $failed failed, $skipped skipped (Android platform)"

echo "== the tools, on the installed pack and drawings"
tools=ok
as_player dapplewick-levelcheck --levels 1-3 --quiet || tools=failed
made=$(cd /tmp && as_player dapplewick-levelgen --only 1 2>&1) || tools=failed
echo "$made"
[[ $made == "level 1: made"* && $made != *$'\n'* ]] || tools=failed
echo "tools: $tools"

echo "== the window, with SDL's dummy drivers"
as_player env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy dapplewick --quit-after 1
log="$home/.local/state/dapplewick/dapplewick.log"
window=ok
if grep -E "no sound module|no sound device|no network module|error:" "$log"; then window=failed; fi
echo "window: $window (log: $(wc -l <"$log") lines)"

echo "== apt-get purge"
apt-get purge -y -q dapplewick dapplewick-data dapplewick-tools >/dev/null
left=0
while read -r path; do
  # Folders the packages share with the system (/usr, /usr/share, ...) stay, as they should.
  if [ -e "$path" ] && ! dpkg -S "$path" >/dev/null 2>&1 && [[ $path == *dapplewick* ]]; then
    echo "left behind: $path"
    left=$((left + 1))
  fi
done <<<"$files"
if dpkg-query -W -f='${Status}\n' dapplewick dapplewick-data dapplewick-tools 2>/dev/null | grep -q installed; then
  echo "still installed"; left=$((left + 1))
fi
echo "purge: $left paths of the packages left"

[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ] && [ "$tools" = ok ] && [ "$window" = ok ] && [ "$left" -eq 0 ]
