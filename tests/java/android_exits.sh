#!/usr/bin/env bash
# Short headless games on the Android platform, one after another. The VM's own threads
# print while the process exits; any sanitizer report, abort or failed run counts.
# usage: android_exits.sh DAPPLEWICK SCRIPT [RUNS]  (RUNS defaults to $DW_ANDROID_EXITS or 8)
set -u
game=$1
script=$2
runs=${3:-${DW_ANDROID_EXITS:-8}}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
failed=0
for ((i = 1; i <= runs; i++)); do
    "$game" --headless --platform android --script "$script" >"$out" 2>&1
    status=$?
    if [ "$status" -ne 0 ] || grep -q -e 'Sanitizer' -e 'corrupted' -e 'free():' "$out"; then
        failed=$((failed + 1))
        echo "run $i: status $status"
        grep -m 5 -e 'ERROR' -e 'SUMMARY' -e 'corrupted' -e 'free():' -e 'FAIL' "$out"
    fi
done
echo "android exits: $runs runs, $failed failed"
[ "$failed" -eq 0 ]
