#!/bin/bash
# What starting costs, for several builds of the saver side by side: each
# runs `/s` for 2 s under an Xvfb of each size, every switch on, and the
# bare Qt widget (bench/bare_widget.cpp) runs beside them as the floor.
# The programs take turns within a round, ROUNDS times, so that a machine
# busy with other work weighs on each alike; printed per size and program
# are the median, lowest and highest CPU of the whole run (all threads,
# from wait4) and the median resident memory at the end.
#
#   bench/start_up_cost.sh [-r ROUNDS] [-s SIZES] [-b BUILD_DIR] [PROGRAM...]
#     -r  rounds (default 11)
#     -s  sizes as in bench/cost.sh (default "1920x1080 3840x2160 3840x2160@2"),
#         the scale as the X server's Xft.dpi
#     -b  the build folder holding the probes (default build)
#     PROGRAM  the saver builds to compare (default the build's velmora)
set -euo pipefail

rounds=11
sizes="1920x1080 3840x2160 3840x2160@2"
here=$(cd "$(dirname "$0")" && pwd)
build="$here/../build"
while getopts "r:s:b:" option; do
  case $option in
    r) rounds=$OPTARG ;;
    s) sizes=$OPTARG ;;
    b) build=$OPTARG ;;
    *) sed -n '/^#   bench/,/^set -euo/p' "$0" | sed '$d'; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
build=$(cd "$build" && pwd)
programs=("$@")
((${#programs[@]})) || programs=("$build/velmora")
probe=$build/bench/velmora_cost_probe
bare=$build/bench/velmora_bare_widget
for tool in "${programs[@]}" "$probe" "$bare"; do
  [[ -x $tool ]] || { echo "start_up_cost.sh: $tool is not built" >&2; exit 1; }
done
. "$here/../tests/real/harness.sh"
work=$harness_work
x_server_options=(-br)
unset QT_SCALE_FACTOR
require_commands xrdb

run() {
  local file=$1
  shift
  "$probe" --seconds 2 --settle 1 --xserver "$x_server_pid" -- "$@" >"$work/run.out" 2>>"$work/run.err" ||
    { cat "$work/run.err" >&2; exit 1; }
  echo "$(sed -n 's/^cpu_s=//p' "$work/run.out") $(sed -n 's/^rss_kb=//p' "$work/run.out")" >>"$file"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)], v[1], v[NR] }'; }

printf "%-14s %24s %14s   %s\n" "size" "CPU ms median (range)" "resident MiB" "program"
for size in $sizes; do
  screen=${size%@*}
  scale=1
  [[ $size == *@* ]] && scale=${size#*@}
  start_x_server "$screen"
  if [[ $scale != 1 ]]; then
    echo "Xft.dpi: $(awk -v s="$scale" 'BEGIN { print 96 * s }')" | xrdb -nocpp -merge
  fi
  rm -f "$work"/*.runs
  for _ in $(seq "$rounds"); do
    for i in "${!programs[@]}"; do
      run "$work/$i.runs" "${programs[$i]}" /s
    done
    run "$work/bare.runs" "$bare"
  done
  stop_processes "$x_server_pid"
  for i in "${!programs[@]}" bare; do
    name=$bare
    [[ $i == bare ]] || name=${programs[$i]}
    read -r cpu low high < <(awk '{ print $1 * 1000 }' "$work/$i.runs" | median)
    read -r rss _ < <(awk '{ print $2 / 1024 }' "$work/$i.runs" | median)
    printf "%-14s %8.1f (%5.1f..%5.1f) %14.1f   %s\n" "$size" "$cpu" "$low" "$high" "$rss" "$name"
  done
done
