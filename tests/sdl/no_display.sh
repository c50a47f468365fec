#!/usr/bin/env bash
# Without a display (no DISPLAY, no WAYLAND_DISPLAY, no video driver chosen) the window says
# so and exits 1 at once, instead of running where nobody can see it; a chosen driver still
# runs.
# usage: no_display.sh DAPPLEWICK
set -u
game=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failed=0
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
    timeout 60 "$game" --data-dir "$folder" --quit-after 30 2>&1 >/dev/null)
status=$?
[ "$status" -eq 1 ] || { echo "status $status: $message"; failed=1; }
[[ "$message" == *"no display: neither DISPLAY nor WAYLAND_DISPLAY is set"* ]] || { echo "message: $message"; failed=1; }
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$game" --data-dir "$folder" --quit-after 1 >/dev/null 2>&1 || { echo "the dummy driver no longer runs"; failed=1; }
exit $failed
