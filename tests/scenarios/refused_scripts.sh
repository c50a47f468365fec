#!/usr/bin/env bash
# A script that cannot be what it claims (endless, huge, a folder) ends the run with status 2
# and a message, before it fills memory.
# usage: refused_scripts.sh DAPPLEWICK
set -u
game=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
truncate -s 1G "$scratch/huge.script"
failed=0
check() {
    local script=$1 wanted=$2
    message=$(timeout 60 "$game" --headless --script "$script" 2>&1 >/dev/null)
    status=$?
    if [ "$status" -ne 2 ] || [[ "$message" != "$script: "*"$wanted"* ]]; then
        echo "$script: status $status, message: $message"
        failed=1
    fi
}
check "$scratch/huge.script" "cannot read the script (1024 MiB, over the limit of 4 MiB)"
check /dev/zero "not a script file"
check "$scratch" "not a script file"
exit $failed
