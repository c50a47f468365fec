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
#   DW_BENCH_RUNS=N          cold-start runs of each program (default 15), in
#   DW_BENCH_BATCHES=N       alternating batches (default 5, at least 3)
#   DW_BENCH_DIR=DIR         where the settings-store benchmark keeps its files (default: the
#                            system's temporary folder; the figures are that file system's)
#   DW_ASPLAYED_KIT=DIR      the timing kit for the as-played figures (default ../shared/asplayed)
#   DW_ASPLAYED_PAIRS=N      side-by-side pairs of each as-played figure (default 10)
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
# Build and generator threads: at most six, a fair share of a machine others build on too.
jobs=$(nproc)
[ "$jobs" -le 6 ] || jobs=6
if [ -n "${DW_BENCH_BUILD_DIR:-}" ]; then
  build=$(realpath -m "$DW_BENCH_BUILD_DIR")
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
  cmake --build "$build" -j"$jobs" || exit 1
else
  build="$root/build/release"
  cmake --preset release >/dev/null || exit 1
  cmake --build --preset release -j"$jobs" || exit 1
fi
runs=${DW_BENCH_RUNS:-15}
batches=${DW_BENCH_BATCHES:-5}
[ "$batches" -ge 3 ] || batches=3
. "$root/scripts/bench-numbers.sh"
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
# Each section says how busy the machine was as it began: the figures are only as good.
heading() { printf '\n== %s (load average %s on %s cores)\n' "$1" "$(cut -d' ' -f1-3 /proc/loadavg)" "$(nproc)"; }
# Cold caches as a player's first start after boot meets them: the page cache is dropped
# when this script may (as root), and the row says which it was.
drop_caches() {
  sync
  if { echo 3 >/proc/sys/vm/drop_caches; } 2>/dev/null; then
    echo "page cache dropped"
    cache_state="caches dropped"
  else
    echo "page cache kept (dropping it needs root)"
    cache_state="caches kept"
  fi
}
cache_state="caches kept"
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
  # Alternating batches, so a change of machine load touches both alike; each batch gives
  # one ratio of medians, and the verdict is the median of those ratios with their spread.
  : >"$scratch/ratios.txt"
  per_batch=$(((runs + batches - 1) / batches))
  for batch in $(seq 1 "$batches"); do
    minimal_ms=$("$cold" --runs "$per_batch" | number_after "median first-present-ms" /dev/stdin)
    game_ms=$("$cold" --runs "$per_batch" "${game[@]}" | number_after "median first-present-ms" /dev/stdin)
    if [ -z "$minimal_ms" ] || [ -z "$game_ms" ]; then
      echo "batch $batch: a cold-start run gave no figure"
      failed=1
      continue
    fi
    ratio=$(awk "BEGIN { printf \"%.3f\", $game_ms / $minimal_ms }")
    echo "$ratio" >>"$scratch/ratios.txt"
    printf 'batch %d: minimal SDL program %s ms, game %s ms (medians of %d runs): ratio %s\n' "$batch" "$minimal_ms" "$game_ms" "$per_batch" "$ratio"
  done
  read -r ratio low high < <(median_spread "$scratch/ratios.txt")
  printf 'cold start ratio: median %s over %d batches, spread %s - %s (target <= 1.3)\n' "$ratio" "$(wc -l <"$scratch/ratios.txt")" "$low" "$high"
  row "cold start, game / minimal SDL" "$ratio (batches $low - $high)" "<= 1.3" "$(verdict "$ratio <= 1.3")"
fi

heading "2. level start to the present that shows it, cold, against the two-thread decode floor (dw_bench_levelstart)"
if need "$build/bench/game/dw_bench_levelstart"; then
  drop_caches
  "$build/bench/game/dw_bench_levelstart" | tee "$scratch/levelstart.txt"
  ratio=$(number_after "ratio start / floor:" "$scratch/levelstart.txt")
  renderer=$(sed -n 's/^renderer: //p' "$scratch/levelstart.txt")
  row "level start to its present / two-thread decode floor (${renderer:-?}, $cache_state)" "${ratio:-none}" "<= 1.2" "$(verdict "${ratio:-} <= 1.2")"
  ratio=$(number_after "ratio first / warm:" "$scratch/levelstart.txt")
  row "first level start after the list / warm start" "${ratio:-none}" "<= 1.5" "$(verdict "${ratio:-} <= 1.5")"
  [ -n "$ratio" ] || failed=1
fi

heading "3. frame cost of the game's logic (dw_bench_frame, dw_bench_levelselect)"
if need "$build/bench/game/dw_bench_frame"; then
  "$build/bench/game/dw_bench_frame" | tee "$scratch/frame.txt"
  p99=$(number_after "p99" "$scratch/frame.txt")
  row "gameplay frame logic, p99" "${p99:-none} ms" "< 0.5 ms" "$(verdict "${p99:-} < 0.5")"
fi
# list_bench LABEL [ARGS]: the level list's benchmark, five runs (each a new process, so
# each opening is a first one); the medians of their figures make the rows. Its openings are
# compared below, pair by pair.
list_bench() {
  local label=$1 out="$scratch/levelselect-$1.txt"
  shift
  local run figure p99 thumb
  : >"$scratch/p99.txt"
  : >"$scratch/thumb.txt"
  for run in 1 2 3 4 5; do
    "$build/bench/levelselect/dw_bench_levelselect" "$@" >"$out"
    [ "$run" = 1 ] && cat "$out"
    figure=$(number_after "frame logic and draw list, p99" "$out") && echo "$figure" >>"$scratch/p99.txt"
    figure=$(number_after "thumbnail decode, p99" "$out") && echo "$figure" >>"$scratch/thumb.txt"
  done
  read -r p99 _ _ < <(median_spread "$scratch/p99.txt")
  read -r thumb _ _ < <(median_spread "$scratch/thumb.txt")
  row "level list frame logic ($label), p99, median of 5 runs" "$p99 ms" "< 0.5 ms" "$(verdict "$p99 < 0.5")"
  row "card thumbnail decode ($label), p99, median of 5 runs" "$thumb ms" "<= 0.5 ms" "$(verdict "$thumb <= 0.5")"
  # A player who presses Play on the home screen's very first frame, before any card is made
  # ahead: the list makes them all as it opens.
  "$build/bench/levelselect/dw_bench_levelselect" "$@" --at-once >"$out"
  figure=$(number_after "scene build:" "$out")
  row "level list opening ($label), Play pressed at once" "${figure:-none} ms" "-" "-"
}
if need "$build/bench/levelselect/dw_bench_levelselect"; then
  list_bench "310 levels"
  # The large pack: drawn once into the build folder with the generator's default seed.
  big="$build/pack-3000"
  # A generator that failed is not run again (a quarter of an hour) until it is rebuilt.
  if [ ! -f "$big/.pack.stamp" ] && ! [ "$big/.generator-failed" -nt "$build/tools/dapplewick-levelgen" ]; then
    rm -rf "$big"
    mkdir -p "$big"
    echo "drawing a 3,000-level pack into $big (once)"
    if "$build/tools/dapplewick-levelgen" --out "$big" --levels 3000 --jobs "$jobs" >"$scratch/levelgen-3000.txt" 2>&1 &&
      "$build/tools/dapplewick-thumbgen" --pack "$big" >>"$scratch/levelgen-3000.txt" 2>&1; then
      touch "$big/.pack.stamp"
    else
      echo "the generator could not draw 3,000 levels with its default seed:"
      tail -n 3 "$scratch/levelgen-3000.txt" | tee "$big/.generator-failed"
    fi
  fi
  label="3000 levels"
  if [ ! -f "$big/.pack.stamp" ]; then
    # Until the generator can: the 310 levels ten times over (links to the same pictures and
    # thumbnails, the level lines repeated). The list's cost depends on its cards, not on
    # what their pictures show; the summary says which pack was measured.
    big="$scratch/pack-3000-repeated"
    label="3000 levels, the 310 repeated"
    mkdir -p "$big/OriginalImg" "$big/DiffrentImg" "$big/Thumbs"
    awk '{ line[NR] = $0 } END { for (i = 0; i < 3000; ++i) print line[i % NR + 1] }' "$build/assets/LevelInfo.txt" >"$big/LevelInfo.txt"
    for level in $(seq 1 3000); do
      from=$(((level - 1) % 310 + 1))
      ln -s "$build/assets/OriginalImg/img_original_$from.png" "$big/OriginalImg/img_original_$level.png"
      ln -s "$build/assets/DiffrentImg/img_different_$from.png" "$big/DiffrentImg/img_different_$level.png"
      ln -s "$build/assets/Thumbs/img_original_$from.png" "$big/Thumbs/img_original_$level.png"
    done
    touch "$big/.pack.stamp"
  fi
  if [ -f "$big/.pack.stamp" ]; then
    list_bench "$label" --assets "$big"
    # The two packs' openings side by side: eleven pairs, one run of each in turn, so that
    # what the machine does meanwhile falls on both; the ratio of each pair, and their median.
    : >"$scratch/open-ratios.txt"
    : >"$scratch/open-small.txt"
    : >"$scratch/open-large.txt"
    for _ in 1 2 3 4 5 6 7 8 9 10 11; do
      small=$("$build/bench/levelselect/dw_bench_levelselect" | number_after "scene build:" /dev/stdin)
      large=$("$build/bench/levelselect/dw_bench_levelselect" --assets "$big" | number_after "scene build:" /dev/stdin)
      [ -n "$small" ] && [ -n "$large" ] || continue
      echo "$small" >>"$scratch/open-small.txt"
      echo "$large" >>"$scratch/open-large.txt"
      awk "BEGIN { printf \"%.4f\\n\", $large / $small }" >>"$scratch/open-ratios.txt"
    done
    read -r open low high < <(median_spread "$scratch/open-small.txt")
    row "level list opening (310 levels), median of 11 (spread)" "$open ms ($low - $high)" "-" "-"
    read -r open low high < <(median_spread "$scratch/open-large.txt")
    row "level list opening ($label), median of 11 (spread)" "$open ms ($low - $high)" "-" "-"
    read -r ratio low high < <(median_spread "$scratch/open-ratios.txt")
    printf 'opening 3000 / opening 310, pair by pair: %s\n' "$(sort -g "$scratch/open-ratios.txt" | tr '\n' ' ')"
    row "opening 3000 / opening 310 (median of 11 pairs, spread)" "$ratio ($low - $high)" "<= 1.2" "$(verdict "$ratio <= 1.2")"
  else
    row "level list frame logic (3000 levels), p99" "no pack" "< 0.5 ms" "-"
  fi
fi

heading "4. memory, drawn: paging all 310 levels, then 20 levels won (dw_bench_memory)"
if need "$build/bench/suite/dw_bench_memory"; then
  "$build/bench/suite/dw_bench_memory" | tee "$scratch/memory.txt"
  peak=$(number_after "peak resident" "$scratch/memory.txt")
  flat=$(grep -oE 'flat: (yes|NO)' "$scratch/memory.txt" | grep -oE '(yes|NO)$')
  row "peak resident memory" "${peak:-none} MB, flat from level 1: ${flat:-?}" "<= 200 MB, flat" "$( [ "$flat" = yes ] && verdict "${peak:-} <= 200" || echo MISSED)"
fi

heading "5. settings store (dw_store_bench)"
if need "$build/bench/store/dw_store_bench"; then
  "$build/bench/store/dw_store_bench" | tee "$scratch/store.txt"
  # The worst of the write benchmarks (a checkpoint every 200 and every 5000 writes).
  p50=$(counter_values p50_us "$scratch/store.txt" BM_SetInt | sort -g | tail -n 1)
  max=$(counter_values max_us "$scratch/store.txt" BM_SetInt | sort -g | tail -n 1)
  row "store write, p50" "${p50:-none} us" "<= 30 us" "$(verdict "${p50:-} <= 30")"
  row "store write, slowest" "${max:-none} us" "<= 1000 us" "$(verdict "${max:-} <= 1000")"
  # The slowest write's own processor time: what is left of the wall time above is waiting
  # for the core or the disk, which a busy machine hands out.
  cpu=$(counter_values max_cpu_us "$scratch/store.txt" BM_SetInt | sort -g | tail -n 1)
  row "store write, slowest, its own CPU" "${cpu:-none} us" "<= 1000 us" "$(verdict "${cpu:-} <= 1000")"
fi

heading "6. idle screens in the window: CPU while nothing changes"
if need "$build/app/dapplewick"; then
  # The CPU of a run of 2 s, taken from one of 2 + idle_s s of the same screen: what is left
  # is the idle screen's own cost, the start and the scene's first frames cancelled out.
  cpu_seconds() {
    local TIMEFORMAT='%U %S' times
    times=$( { time "$build/app/dapplewick" --data-dir "$scratch/idle-data" "$@" >/dev/null 2>&1; } 2>&1 | tail -n 1)
    awk -v t="$times" 'BEGIN { split(t, p, " "); printf "%.3f", p[1] + p[2] }'
  }
  idle_s=6
  for screen in "home 1" "level list 2" "level 3"; do
    name=${screen% *}
    scene=${screen##* }
    short=$(cpu_seconds --scene "$scene" --quit-after 2)
    long=$(cpu_seconds --scene "$scene" --quit-after $((2 + idle_s)))
    cpus=$(awk "BEGIN { v = ($long - $short) / $idle_s; if (v < 0) v = 0; printf \"%.3f\", v }")
    printf 'idle %s: %s s of CPU in 2 s, %s s in %d s: %s CPUs (target <= 0.1)\n' "$name" "$short" "$long" $((2 + idle_s)) "$cpus"
    row "idle $name, CPUs" "$cpus" "<= 0.1" "$(verdict "$cpus <= 0.1")"
  done
fi

heading "7. level pack generation on 2 cores (dw_bench_levelgen)"
if need "$build/bench/levelgen/dw_bench_levelgen"; then
  pin=()
  if command -v taskset >/dev/null && [ "$(nproc)" -gt 2 ]; then pin=(taskset -c 0,1); fi
  "${pin[@]}" "$build/bench/levelgen/dw_bench_levelgen" | tee "$scratch/levelgen.txt"
  seconds=$(counter_values seconds_total "$scratch/levelgen.txt" | head -n 1)
  if [ -n "$seconds" ]; then
    row "level pack (310 levels, 2 cores)" "$seconds s" "<= 30 s" "$(verdict "$seconds <= 30")"
  else
    echo "no time in the generator benchmark's output"
    failed=1
  fi
fi

heading "8. the Java bridge (dw_java_bench)"
if [ -x "$build/bench/java/dw_java_bench" ]; then
  "$build/bench/java/dw_java_bench" | tee "$scratch/java.txt"
  request=$(grep '^BM_AdRequest' "$scratch/java.txt" | awk '{ print $2 " " $3 }')
  message=$(grep '^BM_MessageFromJava' "$scratch/java.txt" | awk '{ print $2 " " $3 }')
  row "ad request through the bridge" "${request:-none}" "-" "$([ -n "$request" ] && echo ran || echo "no figure")"
  row "message from Java" "${message:-none}" "-" "$([ -n "$message" ] && echo ran || echo "no figure")"
  [ -n "$request" ] && [ -n "$message" ] || failed=1
else
  echo "dw_java_bench is not built (no JDK found at configure time)"
  row "ad request through the bridge" "not built" "-" "-"
fi

heading "9. as played: the game's real window timed from outside, against bare SDL programs"
# The timing kit (xw and the bare programs) lives beside the source tree, in ../shared: each
# figure runs from the input to the present that shows the settled picture, counting every
# frame between, and each is a ratio of runs made side by side, so the load falls on both.
kit=${DW_ASPLAYED_KIT:-$root/../shared/asplayed}
if [ -f "$kit/levelstart.sh" ] && need "$build/app/dapplewick"; then
  window="$build/app/dapplewick"
  pairs=${DW_ASPLAYED_PAIRS:-10}
  bash "$kit/levelstart.sh" "$window" "$build/assets" "$pairs" | tee "$scratch/asplayed-start.txt"
  ratio=$(number_after "minlevel: median" "$scratch/asplayed-start.txt")
  row "level start as played / minlevel, all cores" "${ratio:-none}" "<= 1.5" "$(verdict "${ratio:-} <= 1.5")"
  if command -v taskset >/dev/null && [ "$(nproc)" -gt 2 ]; then
    taskset -c 0,1 bash "$kit/levelstart.sh" "$window" "$build/assets" "$pairs" | tee "$scratch/asplayed-start2.txt"
    ratio=$(number_after "minlevel: median" "$scratch/asplayed-start2.txt")
    row "level start as played / minlevel, 2 cores" "${ratio:-none}" "<= 1.5" "$(verdict "${ratio:-} <= 1.5")"
  fi
  bash "$kit/memory.sh" "$window" "$build/assets" "$scratch/asplayed-memory.txt" >/dev/null
  cat "$scratch/asplayed-memory.txt"
  peak=$(number_after "^peak" "$scratch/asplayed-memory.txt")
  rise=$(number_after "level 20 / level 1 RSS" "$scratch/asplayed-memory.txt")
  row "peak memory as played (list paged, 20 levels won)" "${peak:-none} MB" "<= 150 MB" "$(verdict "${peak:-} <= 150")"
  row "RSS after level 20 / after level 1, as played" "${rise:-none}" "<= 1.05" "$(verdict "${rise:-} <= 1.05")"
  if [ -n "${big:-}" ] && [ -f "$big/.pack.stamp" ]; then
    KIT=$kit bash bench/asplayed/asplayed.sh list "$window" "$build/assets" "$big" 5 | tee "$scratch/asplayed-list.txt"
    ratio=$(number_after "large / small: median" "$scratch/asplayed-list.txt")
    row "list opening as played, 3000 / 310" "${ratio:-none}" "<= 1.3" "$(verdict "${ratio:-} <= 1.3")"
  fi
  KIT=$kit bash bench/asplayed/asplayed.sh splash "$window" "$build/assets" "$pairs" | tee "$scratch/asplayed-splash.txt"
  ratio=$(number_after "minsplash: median" "$scratch/asplayed-splash.txt")
  row "cold start to the splash as played / minsplash" "${ratio:-none}" "<= 1.2" "$(verdict "${ratio:-} <= 1.2")"
else
  echo "no timing kit at $kit (DW_ASPLAYED_KIT names another): the as-played figures are not measured"
  row "as played in the window" "no kit" "-" "-"
fi

heading "summary"
{
  echo "benchmark|figure|target|verdict"
  printf '%s\n' "${rows[@]}"
} | awk -F'|' '{ for (i = 1; i <= NF; ++i) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) } }
  END { for (r = 1; r <= NR; ++r) { line = ""; for (i = 1; i <= 4; ++i) line = line sprintf("%-" w[i] + 2 "s", cell[r, i]); print line } }'
exit $failed
