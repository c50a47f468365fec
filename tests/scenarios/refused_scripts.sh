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
for script in /dev/zero "$scratch/huge.script" "$scratch"; do
    message=$(timeout 60 "$game" --headless --script "$script" 2>&1 >/dev/null)
    status=$?
    if [ "$status" -ne 2 ] || [[ "$message" != *"cannot read the script"* ]]; then
        echo "$script: status $status, message: $message"
        failed=1
    fi
done
exit $failed
