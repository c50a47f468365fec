# Number reading for scripts/bench.sh, sourced by it and by its test.
#
# Google Benchmark prints counters with an SI suffix ("4.34037k" is 4340.37, "12.5m" is
# 0.0125), so a number is read with its suffix and handed on as a plain decimal; dropping the
# suffix would turn 4.3 ms into 4.3 us.

# plain_number TEXT: TEXT ("4.34037k", "1.5e-3", "12", "3.2M") as a plain decimal; nothing
# (and status 1) when TEXT is not a number.
plain_number() {
  local text=$1
  if ! [[ "$text" =~ ^([-+]?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?)([kMGTmunp]?)$ ]]; then
    return 1
  fi
  local value=${BASH_REMATCH[1]} suffix=${BASH_REMATCH[4]} scale=1
  case "$suffix" in
    k) scale=1e3 ;; M) scale=1e6 ;; G) scale=1e9 ;; T) scale=1e12 ;;
    m) scale=1e-3 ;; u) scale=1e-6 ;; n) scale=1e-9 ;; p) scale=1e-12 ;;
  esac
  awk -v v="$value" -v s="$scale" 'BEGIN { printf "%.6g\n", v * s }'
}

# The pattern of one number with an optional SI suffix.
bench_number_re='[-+]?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?[kMGTmunp]?'

# number_after PATTERN FILE: the first number after PATTERN in FILE, suffix applied.
number_after() {
  local found
  found=$(grep -oE "$1 *$bench_number_re" "$2" | head -n 1 | grep -oE "$bench_number_re\$")
  [ -n "$found" ] && plain_number "$found"
}

# counter_values NAME FILE [LINE_PREFIX]: every "NAME=VALUE" counter in FILE (on lines that
# start with LINE_PREFIX), suffix applied, one a line.
counter_values() {
  local raw
  grep "^${3:-}" "$2" | grep -oE "(^|[[:space:]])$1=$bench_number_re" | sed 's/^[[:space:]]*//' | cut -d= -f2 |
    while read -r raw; do plain_number "$raw"; done
}

# median_spread FILE: "MEDIAN MIN MAX" of the numbers in FILE (one a line); "nan nan nan"
# when it holds none.
median_spread() {
  sort -g "$1" | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "nan nan nan"; exit }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.4g %.4g %.4g\n", m, v[1], v[NR] }'
}
