#!/usr/bin/env bash
# The game's real window timed from outside, with the timing kit beside the source tree
# (KIT, default ../shared/asplayed): what a player waits for, from the input to the present
# that shows the settled picture, against the least the same work costs in a bare window.
#
#   asplayed.sh list GAME SMALL_PACK LARGE_PACK N   home -> the level list settled, the large
#                                                   pack against the small, N interleaved pairs
#   asplayed.sh splash GAME ASSETS N                launch -> the splash picture on screen,
#                                                   against minsplash, N interleaved pairs
#
# Each prints its pairs, then the median ratio and the machine's load before and after.
set -u
here=$(cd "$(dirname "$0")" && pwd)
kit=${KIT:-$(cd "$here/../../.." && pwd)/shared/asplayed}
[ -f "$kit/xw.c" ] || { echo "no timing kit at $kit (set KIT)"; exit 1; }
bin=$(bash "$kit/build.sh") || exit 1
. "$kit/xvfb.sh"
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; stop_xvfb' EXIT INT TERM
mode=$1
shift

median() { sort -g | awk '{a[NR]=$1} END {if (NR) printf "%.2f", a[int((NR+1)/2)]; else printf "none"}'; }
field() { awk -v k="$1" '$1 == k {print $2}'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

# The list's header, card and level label: what settles once the list is open.
LIST_REG="0.05,0.08,0.95,0.62"

# list_once GAME PACK: a fresh store; the help panel seen once (play, OK), back home, the
# cards made ahead while home idles; then the timed tap on play.
list_once() {
  local game=$1 pack=$2 data out
  data=$(mktemp -d -t asplayed-list.XXXXXX)
  "$game" --data-dir "$data" --assets "$pack" --scene 1 >/dev/null 2>&1 & pid=$!
  sleep 2.5
  "$bin/xw" tap 0.5 0.487; sleep 1.2; "$bin/xw" tap 0.5 0.737; sleep 2
  "$bin/xw" press Escape; sleep 5
  out=$("$bin/xw" click 2.0 "$LIST_REG" 0.5 0.487)
  rss=$(awk '/^VmHWM:/{print $2}' /proc/$pid/status)
  kill $pid; wait $pid 2>/dev/null; pid=
  rm -rf "$data"
  echo "$(echo "$out" | field settled_ms) $(echo "$out" | field presents_to_settled) $rss"
}

case $mode in
  list)
    game=$1 small=$2 large=$3 n=$4
    echo "# list opening, load $(load)"
    ratios=()
    for i in $(seq 1 "$n"); do
      read -r s sp srss < <(list_once "$game" "$small")
      read -r l lp lrss < <(list_once "$game" "$large")
      echo "pair $i small_ms $s presents $sp peak_kB $srss large_ms $l presents $lp peak_kB $lrss"
      [ -n "$s" ] && [ -n "$l" ] && [ "$s" != -1 ] && [ "$l" != -1 ] && ratios+=("$(echo "$l / $s" | bc -l)")
    done
    printf 'list opening as played, large / small: median %s over %d pairs\n' "$(printf '%s\n' "${ratios[@]}" | median)" "${#ratios[@]}"
    echo "# load $(load)"
    ;;
  splash)
    game=$1 assets=$2 n=$3
    echo "# cold start to the splash picture, load $(load)"
    ratios=()
    for i in $(seq 1 "$n"); do
      data=$(mktemp -d -t asplayed-splash.XXXXXX)
      m=$("$bin/xw" launch 2.0 - -- "$bin/minsplash" "$assets/Sprites/Splash.png" | field settled_ms)
      g=$("$bin/xw" launch 2.0 - -- "$game" --data-dir "$data" --assets "$assets" | field settled_ms)
      rm -rf "$data"
      echo "pair $i game_ms $g minsplash_ms $m"
      [ -n "$g" ] && [ -n "$m" ] && [ "$g" != -1 ] && [ "$m" != -1 ] && ratios+=("$(echo "$g / $m" | bc -l)")
    done
    printf 'cold start to the splash as played / minsplash: median %s over %d pairs\n' "$(printf '%s\n' "${ratios[@]}" | median)" "${#ratios[@]}"
    echo "# load $(load)"
    ;;
  *)
    echo "usage: asplayed.sh list GAME SMALL LARGE N | splash GAME ASSETS N"
    exit 2
    ;;
esac
