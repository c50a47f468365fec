#!/usr/bin/env bash
# A script that cannot be what it claims (endless, huge, a folder, a first line of arguments
# that cannot be read or names what is not there) ends the run with status 2 and a message,
# before it fills memory or runs as another script.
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
    if [ "$status" -ne 2 ] || [[ "$message" != "$script:"*"$wanted"* ]]; then
        echo "$script: status $status, message: $message"
        failed=1
    fi
}
check "$scratch/huge.script" "cannot read the script (1024 MiB, over the limit of 4 MiB)"
check /dev/zero "not a script file"
check "$scratch" "not a script file"
printf '#! --seed "3\nstart 1\n' >"$scratch/unclosed.script"
check "$scratch/unclosed.script" "1: expected a first line '#! ARGS' that reads (a quoted text is not closed)"
printf '#!\nstart 1\n' >"$scratch/bare.script"
check "$scratch/bare.script" "1: expected arguments after '#!'"
# The scratch folder has no fixtures folder beside it or above it.
printf '#! --data-dir @FIXTURES@/store\nstart 1\n' >"$scratch/nofixtures.script"
check "$scratch/nofixtures.script" "1: expected a fixtures folder beside the script or above it for @FIXTURES@"
printf '#! --assets %s/nonexistent\nstart 1\n' "$scratch" >"$scratch/noassets.script"
check "$scratch/noassets.script" "--assets wants a folder that exists, not '$scratch/nonexistent'"
exit $failed
