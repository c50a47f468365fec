#!/usr/bin/env bash
# Long fuzz run: builds the fuzzers with clang (or reuses that build), runs all targets at once
# for SECONDS each (default 600) with the cores shared between them, and prints per target the
# executions per second, the coverage and the crashes found.
#
#   scripts/fuzz.sh [SECONDS]
#
# Environment: DW_FUZZ_DIR (default build/fuzz) holds the build and, per target, runs/<target>/
# with the grown corpus (kept between runs, so a second run goes on from the first), the log and
# the inputs that broke the target (artifacts/). DW_FUZZ_FRESH=1 starts from the seeds again.
# DW_FUZZ_JOBS sets the processes per target (default: the cores divided among the targets).
# The exit status is 1 when any target crashed, leaked or hung.
set -euo pipefail

seconds=${1:-600}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "usage: $0 [SECONDS]" >&2
  exit 2
fi
repo=$(cd "$(dirname "$0")/.." && pwd)
work=${DW_FUZZ_DIR:-$repo/build/fuzz}
build=$work/build
fuzz=$repo/tests/fuzz

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found (Debian: clang libclang-rt-14-dev)" >&2
  exit 1
fi
cmake -S "$fuzz/project" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DDW_REPO="$repo" >/dev/null
cmake --build "$build" -j"$(nproc)"

# name, seed folder, dictionary, largest input
targets=(
  "level_line|$fuzz/corpus/level|level.dict|70000"
  "scenario_script|$fuzz/corpus/scenario|scenario.dict|8192"
  "png_decoder|$build/seeds/png|png.dict|65536"
)
jobs=${DW_FUZZ_JOBS:-$(( $(nproc) / ${#targets[@]} ))}
if [ "$jobs" -lt 1 ]; then jobs=1; fi
echo "fuzzing ${#targets[@]} targets for ${seconds}s each, $jobs processes each"

pids=()
for t in "${targets[@]}"; do
  IFS='|' read -r name seeds dict max_len <<<"$t"
  run=$work/runs/$name
  if [ "${DW_FUZZ_FRESH:-0}" = 1 ]; then rm -rf "$run/corpus"; fi
  rm -rf "$run/artifacts"
  mkdir -p "$run/corpus" "$run/artifacts"
  # The crashes are counted, not stopped at: one run shows every fault found in the time.
  "$build/fuzz_$name" "$run/corpus" "$seeds" \
    -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -max_len="$max_len" -dict="$fuzz/dict/$dict" -timeout=10 \
    -artifact_prefix="$run/artifacts/" -print_final_stats=1 >"$run/log" 2>&1 &
  pids+=($!)
done

status=0
for pid in "${pids[@]}"; do
  wait "$pid" || true
done

printf '\n%-16s %10s %12s %8s %8s %8s %8s %8s %8s\n' target execs exec/s cov ft corpus crashes leaks timeouts
for t in "${targets[@]}"; do
  IFS='|' read -r name _ _ _ <<<"$t"
  run=$work/runs/$name
  # The fork driver's status lines: "#N: cov: C ft: F corp: K exec/s E ... time: Ts ...". Its
  # exec/s is that of the last job only, so the rate here is all executions over the time.
  last=$(grep -E '^#[0-9]+: cov:' "$run/log" | tail -n 1 || true)
  execs=$(sed -nE 's/^#([0-9]+):.*/\1/p' <<<"$last")
  elapsed=$(sed -nE 's/.* time: ([0-9]+)s.*/\1/p' <<<"$last")
  rate=""
  if [ -n "$execs" ] && [ "${elapsed:-0}" -gt 0 ]; then rate=$((execs / elapsed)); fi
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")
  ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$last")
  corp=$(sed -nE 's/.* corp: ([0-9]+).*/\1/p' <<<"$last")
  crashes=$(find "$run/artifacts" -name 'crash-*' | wc -l)
  leaks=$(find "$run/artifacts" -name 'leak-*' | wc -l)
  timeouts=$(find "$run/artifacts" \( -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  printf '%-16s %10s %12s %8s %8s %8s %8s %8s %8s\n' "$name" "${execs:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" \
    "${corp:-?}" "$crashes" "$leaks" "$timeouts"
  if [ -z "$last" ]; then
    echo "  $name never reported progress; see $run/log" >&2
    status=1
  fi
  if [ $((crashes + leaks + timeouts)) -gt 0 ]; then
    echo "  inputs that broke $name: $run/artifacts (reproduce: $build/fuzz_$name FILE)"
    status=1
  fi
done
exit $status
