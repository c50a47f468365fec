#!/usr/bin/env bash
# While another process owns a data folder, a second headless run (status 2) and a second
# window (status 1) both stop with a message and touch nothing in the folder; once the owner
# is gone the folder is usable again.
# usage: second_copy.sh DAPPLEWICK SCRIPT
set -u
game=$1
script=$2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failed=0
fail() { echo "$*"; failed=1; }

# The owner: this shell, holding the same advisory lock the game takes (flock(1) on fd 9).
exec 9>"$folder/dapplewick.lock"
flock -n 9 || fail "cannot take the lock"

message=$("$game" --headless --data-dir "$folder" --script "$script" 2>&1 >/dev/null)
status=$?
[ "$status" -eq 2 ] || fail "headless: status $status"
[[ "$message" == *"is in use by another copy of the game"* ]] || fail "headless: message: $message"

message=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$game" --data-dir "$folder" --quit-after 2 2>&1 >/dev/null)
status=$?
[ "$status" -eq 1 ] || fail "window: status $status"
[[ "$message" == *"already running with the data folder"* ]] || fail "window: message: $message"

[ ! -e "$folder/settings.db" ] || fail "the second copy created settings.db"

exec 9>&-
"$game" --headless --data-dir "$folder" --script "$script" >/dev/null 2>&1 || fail "the folder stays locked after its owner ended"
[ -e "$folder/settings.db" ] || fail "the run after the owner ended saved nothing"
exit $failed
