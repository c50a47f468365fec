#!/usr/bin/env bash
# Builds the release preset and runs every benchmark, printing each figure next to its target
# as it goes and a summary table at the end. Exits 0 when every benchmark ran (a missed target
# is reported, not fatal: the figures are for reading); 1 when one could not run.
#
#   bash scripts/bench.sh
#
# Environment:
#   DW_BENCH_BUILD_DIR=DIR   build and run in DIR (configured Release) instead of the release
#                            preset's build/release
#   DW_BENCH_RUNS=N          cold-start runs of each program (default 15)
#   DW_BENCH_DIR=DIR         where the settings-store benchmark keeps its files (default: the
#                            system's temporary folder; the figures are that file system's)
#
# Without a display the whole script runs again under xvfb-run, so both cold-start programs
# share one X server that was started before any clock.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${DW_BENCH_UNDER_XVFB:-}" ]; then
  export DW_BENCH_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

bash scripts/install-deps.sh || exit 1
if [ -n "${DW_BENCH_BUILD_DIR:-}" ]; then
  build=$(realpath -m "$DW_BENCH_BUILD_DIR")
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
  cmake --build "$build" -j"$(nproc)" || exit 1
else
  build="$root/build/release"
  cmake --preset release >/dev/null || exit 1
  cmake --build --preset release -j"$(nproc)" || exit 1
fi
runs=${DW_BENCH_RUNS:-15}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/dw-bench-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

rows=()
failed=0
# row NAME FIGURE TARGET VERDICT
row() { rows+=("$1|$2|$3|$4"); }
# met / MISSED for a comparison like "1.3 <= 1.5"; "no figure" when a number is missing.
verdict() {
  if ! [[ "$1" =~ [0-9]+.*[\<\>=].*[0-9]+ ]] || [[ "$1" =~ ^[[:space:]]*[\<\>] ]]; then echo "no figure"; return; fi
  if awk "BEGIN { exit !($1) }" 2>/dev/null; then echo met; else echo MISSED; fi
}
# The first number after PATTERN in FILE.
number_after() { grep -oE "$1 *[-+]?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?" "$2" | head -n 1 | grep -oE "[-+]?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?$"; }
heading() { printf '\n== %s\n' "$1"; }
need() {
  if [ ! -x "$1" ]; then
    echo "missing: $1 (not built)"
    failed=1
    return 1
  fi
}

heading "1. cold start: the game's first presented splash frame against the minimal SDL program"
cold="$build/bench/sdl/dw_bench_cold_start"
if need "$cold" && need "$build/app/dapplewick"; then
  game=("$build/app/dapplewick" --print-first-present --quit-after 0.2 --data-dir "$scratch/cold-start-data")
  # One run of each first: the page cache holds both programs and their libraries after it.
  "$cold" --runs 1 >/dev/null && "$cold" --runs 1 "${game[@]}" >/dev/null
  # Alternating batches, so a change of machine load touches both alike.
  : >"$scratch/minimal.txt"
  : >"$scratch/game.txt"
  for batch in 1 2 3; do
    "$cold" --runs $(((runs + 2) / 3)) | grep '^run' >>"$scratch/minimal.txt"
    "$cold" --runs $(((runs + 2) / 3)) "${game[@]}" | grep '^run' >>"$scratch/game.txt"
  done
  median() { grep -oE '[0-9.]+$' "$1" | sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
  minimal_ms=$(median "$scratch/minimal.txt")
  game_ms=$(median "$scratch/game.txt")
  if [ "$minimal_ms" = nan ] || [ "$game_ms" = nan ]; then
    echo "a cold-start run gave no figure"
    failed=1
  else
    ratio=$(awk "BEGIN { printf \"%.2f\", $game_ms / $minimal_ms }")
    printf 'minimal SDL program: median %s ms; game: median %s ms (%s runs each)\n' "$minimal_ms" "$game_ms" "$(wc -l <"$scratch/game.txt")"
    printf 'ratio %s (target <= 1.5)\n' "$ratio"
    row "cold start, game / minimal SDL" "$ratio ($game_ms / $minimal_ms ms)" "<= 1.5" "$(verdict "$ratio <= 1.5")"
  fi
fi

heading "2. level start (dw_bench_levelstart)"
if need "$build/bench/game/dw_bench_levelstart"; then
  "$build/bench/game/dw_bench_levelstart" | tee "$scratch/levelstart.txt"
  ratio=$(number_after "ratio start / decode:" "$scratch/levelstart.txt")
  if [ -n "$ratio" ]; then
    row "level start, start / decode" "$ratio" "<= 1.2" "$(verdict "$ratio <= 1.2")"
  else
    echo "no ratio in the level-start output"
    failed=1
  fi
fi

heading "3. frame cost of the game's logic (dw_bench_frame, dw_bench_levelselect)"
if need "$build/bench/game/dw_bench_frame"; then
  "$build/bench/game/dw_bench_frame" | tee "$scratch/frame.txt"
  p99=$(number_after "p99" "$scratch/frame.txt")
  row "gameplay frame logic, p99" "$p99 ms" "< 0.5 ms" "$(verdict "$p99 < 0.5")"
fi
if [ -x "$build/bench/levelselect/dw_bench_levelselect" ]; then
  "$build/bench/levelselect/dw_bench_levelselect" | tee "$scratch/levelselect.txt"
  p99=$(grep 'frame logic' "$scratch/levelselect.txt" | grep -oE 'p99 [0-9.]+' | grep -oE '[0-9.]+$')
  row "level list frame logic (310 cards), p99" "$p99 ms" "< 0.5 ms" "$(verdict "$p99 < 0.5")"
else
  echo "dw_bench_levelselect is not built: the level list's frame cost is not measured"
  row "level list frame logic (310 cards), p99" "not built" "< 0.5 ms" "-"
fi

heading "4. memory: paging all 310 levels, then 20 levels won (dw_bench_memory)"
if need "$build/bench/suite/dw_bench_memory"; then
  "$build/bench/suite/dw_bench_memory" | tee "$scratch/memory.txt"
  peak=$(number_after "peak resident" "$scratch/memory.txt")
  flat=$(grep -oE 'flat: (yes|NO)' "$scratch/memory.txt" | grep -oE '(yes|NO)$')
  row "peak resident memory" "$peak MB, flat: $flat" "< 200 MB, flat" "$( [ "$flat" = yes ] && verdict "$peak < 200" || echo MISSED)"
fi

heading "5. settings store (dw_store_bench)"
if need "$build/bench/store/dw_store_bench"; then
  "$build/bench/store/dw_store_bench" | tee "$scratch/store.txt"
  # The worst of the write benchmarks (a checkpoint every 200 and every 5000 writes).
  p50=$(grep '^BM_SetInt' "$scratch/store.txt" | grep -oE 'p50_us=[0-9.e+-]+' | cut -d= -f2 | sort -g | tail -n 1)
  max=$(grep '^BM_SetInt' "$scratch/store.txt" | grep -oE 'max_us=[0-9.e+-]+' | cut -d= -f2 | sort -g | tail -n 1)
  row "store write, p50" "$p50 us" "<= 30 us" "$(verdict "$p50 <= 30")"
  row "store write, slowest" "$max us" "<= 1000 us" "$(verdict "$max <= 1000")"
fi

heading "6. level pack generation on 2 cores (dw_bench_levelgen)"
if need "$build/bench/levelgen/dw_bench_levelgen"; then
  pin=()
  if command -v taskset >/dev/null && [ "$(nproc)" -gt 2 ]; then pin=(taskset -c 0,1); fi
  "${pin[@]}" "$build/bench/levelgen/dw_bench_levelgen" | tee "$scratch/levelgen.txt"
  seconds=$(grep -oE 'seconds_total=[0-9.e+-]+' "$scratch/levelgen.txt" | cut -d= -f2 | head -n 1)
  if [ -n "$seconds" ]; then
    row "level pack (310 levels, 2 cores)" "$seconds s" "<= 30 s" "$(verdict "$seconds <= 30")"
  else
    echo "no time in the generator benchmark's output"
    failed=1
  fi
fi

heading "summary"
{
  echo "benchmark|figure|target|verdict"
  printf '%s\n' "${rows[@]}"
} | awk -F'|' '{ for (i = 1; i <= NF; ++i) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) } }
  END { for (r = 1; r <= NR; ++r) { line = ""; for (i = 1; i <= 4; ++i) line = line sprintf("%-" w[i] + 2 "s", cell[r, i]); print line } }'
exit $failed
