#!/usr/bin/env bash
# With neither HOME nor an XDG data folder the game runs on a store in memory, says so once,
# and writes nothing: not in the current folder, not at the root.
# usage: no_data_folder.sh DAPPLEWICK
set -u
game=$1
here=$(mktemp -d)
trap 'rm -rf "$here"' EXIT
cd "$here" || exit 1
root_log_before=$(stat -c %Y /dapplewick.log 2>/dev/null || echo none)
message=$(env -u HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u DISPLAY -u WAYLAND_DISPLAY \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --quit-after 1 2>&1 >/dev/null)
status=$?
failed=0
[ "$status" -eq 0 ] || { echo "status $status: $message"; failed=1; }
count=$(grep -c "there is no data folder; this session's progress is kept in memory only" <<<"$message")
[ "$count" -eq 1 ] || { echo "the memory-only line appears $count times: $message"; failed=1; }
[ -z "$(ls -A "$here")" ] || { echo "wrote into the current folder: $(ls -A "$here")"; failed=1; }
[ "$(stat -c %Y /dapplewick.log 2>/dev/null || echo none)" = "$root_log_before" ] || { echo "wrote /dapplewick.log"; failed=1; }
exit $failed
