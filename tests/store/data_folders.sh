#!/usr/bin/env bash
# Where the window keeps its store and its log, as the desktop's rules say: XDG_DATA_HOME and
# XDG_STATE_HOME only when absolute (empty or relative ones are ignored), every folder the game
# makes readable by the player alone whatever the umask, a data folder named like a URI opened
# as the plain folder it is, and a path with a line break in it unable to forge a log line.
# usage: data_folders.sh DAPPLEWICK
set -u
game=$1
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
failed=0
fail() { echo "$*"; failed=1; }
window() { env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --quit-after 1 "$@"; }
mode() { stat -c %a "$1" 2>/dev/null || echo missing; }

for xdg in unset empty relative; do
    home=$top/$xdg/home
    here=$top/$xdg/here
    mkdir -p "$home" "$here"
    case $xdg in
        unset) settings=(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME -u XDG_STATE_HOME) ;;
        empty) settings=(env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME= XDG_STATE_HOME=) ;;
        relative) settings=(env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=data XDG_STATE_HOME=state) ;;
    esac
    output=$(cd "$here" && umask 000 && HOME=$home "${settings[@]}" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        "$game" --quit-after 1 2>&1)
    status=$?
    [ "$status" -eq 0 ] || fail "$xdg: status $status: $output"
    [ -f "$home/.local/share/Dapplewick/settings.db" ] || fail "$xdg: no store in ~/.local/share/Dapplewick: $output"
    [ -f "$home/.local/state/dapplewick/dapplewick.log" ] || fail "$xdg: no log in ~/.local/state/dapplewick"
    for made in .local .local/share .local/share/Dapplewick .local/state .local/state/dapplewick; do
        [ "$(mode "$home/$made")" = 700 ] || fail "$xdg: ~/$made is $(mode "$home/$made"), not 700"
    done
    [ -z "$(ls -A "$here")" ] || fail "$xdg: wrote into the working folder: $(ls -A "$here")"
done

# The folder's name is outside text: its line break stays inside the line that names it.
here=$top/forged
mkdir -p "$here"
output=$(cd "$here" && window --verbose --data-dir $'x\nerror: forged' 2>&1)
grep -q '^error: forged' <<<"$output" && fail "a data folder's name forged a log line: $output"
grep -qF 'x\nerror: forged' <<<"$output" || fail "the data folder's name is not in the log, escaped: $output"
[ -f "$here/x"$'\n'"error: forged/settings.db" ] || fail "no store in the folder with the line break"

# "file:saves" is a folder beside the working one, not a URI.
output=$(cd "$here" && window --verbose --data-dir file:saves 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "file:saves: status $status: $output"
grep -q '^error: settings store' <<<"$output" && fail "file:saves: $output"
[ -f "$here/file:saves/settings.db" ] || fail "file:saves: no store in ./file:saves: $(ls -A "$here")"
exit $failed
