#!/usr/bin/env bash
# While another process owns a data folder, a second headless run (status 2) and a second
# window (status 1) both stop with a message and touch nothing in the folder; once the owner
# is gone the folder is usable again. A lock that cannot be taken at all (a lock file the
# player may not open) stops both in the same way.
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

# As an ordinary user a lock file without permissions cannot be opened; root runs the game
# as nobody for that.
locked=$(mktemp -d)
trap 'rm -rf "$folder" "$locked"' EXIT
: >"$locked/dapplewick.lock"
chmod 0 "$locked/dapplewick.lock"
as_player=()
reachable=1
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody "$locked"
    as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    # A build tree under /root (a fresh machine's checkout) is closed to other users: nobody
    # could not start the game at all, which says nothing about the lock.
    "${as_player[@]}" test -x "$game" -a -r "$script" || reachable=0
fi
if [ "$reachable" -eq 0 ]; then
    echo "skipped the unlockable case: nobody cannot reach $game or $script"
else
    message=$("${as_player[@]}" "$game" --headless --data-dir "$locked" --script "$script" 2>&1 >/dev/null)
    status=$?
    [ "$status" -eq 2 ] || fail "unlockable, headless: status $status: $message"
    [[ "$message" == *"cannot be locked (cannot open $locked/dapplewick.lock (Permission denied))"* ]] ||
        fail "unlockable, headless: message: $message"
    message=$("${as_player[@]}" env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        "$game" --data-dir "$locked" --quit-after 2 2>&1 >/dev/null)
    status=$?
    [ "$status" -eq 1 ] || fail "unlockable, window: status $status: $message"
    [[ "$message" == *"cannot lock its data folder"* ]] || fail "unlockable, window: message: $message"
    [ ! -e "$locked/settings.db" ] || fail "a copy without the lock created settings.db"
fi

"$game" --headless --data-dir "$folder" --script "$script" >/dev/null 2>&1 || fail "the folder stays locked after its owner ended"
[ -e "$folder/settings.db" ] || fail "the run after the owner ended saved nothing"
# Status 77 tells ctest the run was partly skipped, so a skip is never read as a pass.
[ "$failed" -eq 0 ] && [ "$reachable" -eq 0 ] && exit 77
exit $failed
