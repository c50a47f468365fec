#!/usr/bin/env bash
# The benchmark script's number reading: suffixes scale, a missing or broken number gives
# nothing, counters are found by name.
set -u
. "$(dirname "$0")/../../scripts/bench-numbers.sh"
failures=0
check() {  # check WHAT GOT WANTED
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: got '$2', wanted '$3'"
    failures=$((failures + 1))
  fi
}

while read -r text wanted; do
  check "plain_number $text" "$(plain_number "$text")" "$wanted"
done <<'CASES'
4.34037k 4340.37
4.34 4.34
12 12
1.5M 1.5e+06
250m 0.25
3u 3e-06
-2.5k -2500
1e3 1000
2.5e-1k 250
CASES
for bad in "" k 4.3x abc "4 k" 1.2.3; do
  check "plain_number '$bad' is refused" "$(plain_number "$bad"; echo "status $?")" "status 1"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cat >"$scratch/store.txt" <<'OUT'
BM_SetInt/200/manual_time/iterations:20000       1.12 us  1.20 us  20000 max_us=4.34037k over_1ms=3 p50_us=1.0456 p99_us=2.1k
BM_SetInt/5000/manual_time/iterations:20000      1.10 us  1.18 us  20000 max_us=812.5 over_1ms=0 p50_us=0.9 p99_us=1.9
BM_GetInt                                        50 ns     50 ns   1000000 reads_per_s=19.9M/s
ratio start / decode: 1.17 (target <= 1.2)
OUT
check "the slowest write keeps its k" "$(counter_values max_us "$scratch/store.txt" BM_SetInt | sort -g | tail -n 1)" "4340.37"
check "the p99s in order" "$(counter_values p99_us "$scratch/store.txt" BM_SetInt | tr '\n' ' ')" "2100 1.9 "
check "a counter of other lines is not read" "$(counter_values max_us "$scratch/store.txt" BM_GetInt)" ""
check "a number after a label" "$(number_after "ratio start / decode:" "$scratch/store.txt")" "1.17"
check "no number after a missing label" "$(number_after "no such label" "$scratch/store.txt")" ""

printf '3\n1\n2\n10\n' >"$scratch/odd.txt"
check "median and spread of four" "$(median_spread "$scratch/odd.txt")" "2.5 1 10"
printf '1.30\n' >"$scratch/one.txt"
check "median and spread of one" "$(median_spread "$scratch/one.txt")" "1.3 1.3 1.3"
: >"$scratch/none.txt"
check "median and spread of none" "$(median_spread "$scratch/none.txt")" "nan nan nan"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all number checks passed"
