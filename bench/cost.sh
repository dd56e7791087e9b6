#!/bin/bash
# What the saver costs the machine, side by side with a plain analogue clock
# redrawing its second hand once a second (xclock -update 1) and with the
# least a Qt program showing a full-screen window costs (the bare widget of
# bench/bare_widget.cpp), under one Xvfb per screen size:
#   - steady state: CPU of the program and of the X server from 5 s after
#     the start to the end of the run, per hour, and the wake-ups a second
#     (context switches of all the program's threads) in the median second;
#     every switch on;
#   - start-up: the program's CPU over a 2 s run, against the bare widget;
#     the time from exec to its first frame on screen;
#   - resident memory after 20 s with every switch off, above the bare
#     widget's at the same size.
# Each size has its own X server; the programs take turns within a round,
# ROUNDS times, and every figure printed is the median of the rounds. At
# the first size the saver also runs through the strokes of twelve o'clock
# (its clock set to 11:59:57 with libfaketime), for its peak memory then.
# Last, if the bench is built, one clock tick, mouth step and head step,
# each with its repaint pushed to an X server.
#
#   bench/cost.sh [-d SECONDS] [-r ROUNDS] [-s SIZES] [-b BUILD_DIR] [-p PROGRAM]
#                 [-n] [-v]
#     -d  how long each steady-state run lasts (default 305: seconds 5 to
#         305 are measured)
#     -r  rounds (default 3)
#     -s  the sizes, each WIDTHxHEIGHT or WIDTHxHEIGHT@SCALE for the saver
#         under QT_SCALE_FACTOR=SCALE (default
#         "1920x1080 3840x2160 3840x2160@2")
#     -b  the build folder holding velmora and bench/ (default build)
#     -p  the saver to measure instead of the build's (an older build, to
#         compare)
#     -n  no sound server (by default a private PulseAudio server with a
#         null sink runs, as on a desktop)
#     -v  also print each round's figures
set -euo pipefail

seconds=305
rounds=3
sizes="1920x1080 3840x2160 3840x2160@2"
here=$(cd "$(dirname "$0")" && pwd)
build="$here/../build"
program=
with_sound=1
verbose=0
while getopts "d:r:s:b:p:nv" option; do
  case $option in
    d) seconds=$OPTARG ;;
    r) rounds=$OPTARG ;;
    s) sizes=$OPTARG ;;
    b) build=$OPTARG ;;
    p) program=$OPTARG ;;
    n) with_sound=0 ;;
    v) verbose=1 ;;
    *) sed -n '/^#   bench/,/^set -euo/p' "$0" | sed '$d'; exit 2 ;;
  esac
done
((seconds > 5)) || { echo "cost.sh: -d must be more than the 5 s of start-up" >&2; exit 2; }
build=$(cd "$build" && pwd)
velmora_program=${program:-$build/velmora}
probes=$build/bench
for tool in "$velmora_program" "$probes/velmora_cost_probe" "$probes/velmora_first_frame" \
  "$probes/velmora_bare_widget"; do
  [[ -x $tool ]] || { echo "cost.sh: $tool is not built" >&2; exit 1; }
done
# The work folder, a home of its own and the servers, stopped however the
# run ends, come from the real tests' harness.
. "$here/../tests/real/harness.sh"
work=$harness_work
require_commands xclock
faketime_library=$(dpkg -L libfaketime 2>/dev/null | grep '/libfaketime.so.1$' || true)

# One X server a size; -br gives a black root, so a window that only fills
# itself with black shows nothing yet.
x_server_options=(-br)
unset QT_SCALE_FACTOR
all_on() { rm -f "$settings_file"; }
all_off() { write_settings '[settings]' 1=0 2=0 3=0 4=0 5=0; }
sound_server=no
if ((with_sound)) && command -v pulseaudio >/dev/null; then
  start_sound_server
  sound_server=yes
fi

failed() {
  echo "cost.sh: $1 failed:" >&2
  cat "$work/$1.err" >&2
  exit 1
}

# probe NAME SECONDS SETTLE COMMAND...: one timed run, its key=value lines
# added to NAME's file of this round.
probe() {
  local name=$1 duration=$2 settle=$3
  shift 3
  "$probes/velmora_cost_probe" --seconds "$duration" --settle "$settle" --xserver "$x_server_pid" \
    -- "$@" >"$work/probe.out" 2>>"$work/$name.err" || failed "$name"
  cat "$work/probe.out" >>"$work/$name.round.$round"
  if ((verbose)); then
    echo "== $name, round $round ($(date +%T))"
    grep -v '^thread=\|^per_second=' "$work/probe.out"
  fi
}

# first_frame NAME COMMAND...: the median of five starts.
first_frame() {
  local name=$1
  shift
  "$probes/velmora_first_frame" --runs 5 -- "$@" >>"$work/$name.round.$round" \
    2>>"$work/$name.err" || failed "$name"
  ((verbose)) && echo "== $name first frame: $(grep '^median_ms' "$work/$name.round.$round" | tail -1)" || true
}

# median NAME KEY [SCALE]: the median over the rounds of one figure, times
# SCALE; with several lines of KEY in a round, the round's first.
median() {
  for file in "$work/$1".round.*; do sed -n "s/^$2=//p" "$file" | head -n 1; done | sort -g |
    awk -v k="${3:-1}" '{ v[NR] = $1 * k }
      END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# sum_median NAME KEY KEY [SCALE]: the median over the rounds of the sum of
# two figures, times SCALE.
sum_median() {
  for file in "$work/$1".round.*; do
    awk -F= -v a="$2" -v b="$3" '$1 == a && !sa { t += $2; sa = 1 } $1 == b && !sb { t += $2; sb = 1 }
      END { print t }' "$file"
  done | sort -g | awk -v k="${4:-1}" '{ v[NR] = $1 * k }
    END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# difference_median A B KEY [SCALE]: the median over the rounds of A's
# figure less B's of the same round, times SCALE.
difference_median() {
  for file in "$work/$1".round.*; do
    local r=${file##*.}
    echo "$(sed -n "s/^$3=//p" "$file" | head -n 1) $(sed -n "s/^$3=//p" "$work/$2.round.$r" | head -n 1)"
  done | awk -v k="${4:-1}" '{ print ($1 - $2) * k }' | sort -g |
    awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

line() { printf "%-44s %10s %10s %7s   %s\n" "$@"; }
# row LABEL VELMORA PEER FORMAT TARGET: the ratio is velmora / peer.
row() {
  local ratio
  ratio=$(awk -v a="$2" -v b="$3" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }')
  line "$1" "$(printf "$4" "$2")" "$(printf "$4" "$3")" "$ratio" "$5"
}

per_hour=$(awk -v s="$seconds" 'BEGIN { print 3600 / (s - 5) }')
kib_to_mib=0.0009765625
report=$work/report
first_size=1
for size in $sizes; do
  screen=${size%@*}
  scale=1
  [[ $size == *@* ]] && scale=${size#*@}
  width=${screen%x*}
  label="$screen"
  ((scale != 1)) && label="$screen at scale $scale"
  start_x_server "$screen"
  velmora=(env QT_SCALE_FACTOR="$scale" "$velmora_program" /s)
  xclock=(xclock -update 1 -geometry "$screen+0+0")
  bare=(env QT_SCALE_FACTOR="$scale" "$probes/velmora_bare_widget")
  rm -f "$work"/*.round.*
  for round in $(seq "$rounds"); do
    all_on
    probe velmora "$seconds" 5 "${velmora[@]}"
    probe xclock "$seconds" 5 "${xclock[@]}"
    probe velmora_start 2 1 "${velmora[@]}"
    probe bare_start 2 1 "${bare[@]}"
    first_frame velmora "${velmora[@]}"
    first_frame xclock "${xclock[@]}"
    first_frame bare "${bare[@]}"
    all_off
    probe velmora_memory 20 2 "${velmora[@]}"
    probe bare_memory 20 2 "${bare[@]}"
    if ((first_size)) && [[ -n $faketime_library ]]; then
      all_on
      probe chime 30 5 env LD_PRELOAD="$faketime_library" FAKETIME='@2026-12-22 11:59:57' \
        FAKETIME_DONT_FAKE_MONOTONIC=1 "${velmora[@]}"
    fi
  done
  stop_processes "$x_server_pid"

  {
    echo
    echo "$label: steady state from 5 s to $seconds s, median of $rounds rounds, sound server: $sound_server"
    line "figure" "velmora" "peer" "ratio" "target"
    target="<= 0.25x"
    ((width > 1920)) && ((scale != 1)) && target="<= 0.20x"
    row "process + X server CPU s per hour (xclock)" \
      "$(sum_median velmora steady_cpu_s steady_xserver_cpu_s "$per_hour")" \
      "$(sum_median xclock steady_cpu_s steady_xserver_cpu_s "$per_hour")" "%.2f" "$target"
    row "process CPU s per hour (xclock)" "$(median velmora steady_cpu_s "$per_hour")" \
      "$(median xclock steady_cpu_s "$per_hour")" "%.2f" "<= 2.0x"
    row "wake-ups/s, median second (xclock)" "$(median velmora wakeups_median)" \
      "$(median xclock wakeups_median)" "%.0f" "1"
    row "exec to first frame ms (xclock)" "$(median velmora median_ms)" \
      "$(median xclock median_ms)" "%.0f" "<= 1.2x"
    row "exec to first frame ms (bare widget)" "$(median velmora median_ms)" \
      "$(median bare median_ms)" "%.0f" ""
    row "start-up CPU ms, 2 s run (bare widget)" "$(median velmora_start cpu_s 1000)" \
      "$(median bare_start cpu_s 1000)" "%.1f" "<= 1.25x"
    line "resident MiB above the bare widget ($(median bare_memory rss_kb "$kib_to_mib" |
      awk '{ printf "%.1f", $1 }'))" \
      "$(difference_median velmora_memory bare_memory rss_kb "$kib_to_mib" |
        awk '{ printf "%.1f", $1 }')" "" "" "<= 3"
    if ((first_size)) && [[ -n $faketime_library ]]; then
      line "peak MiB through the strokes of twelve" \
        "$(median chime peak_rss_kb "$kib_to_mib" | awk '{ printf "%.1f", $1 }')" "" "" ""
    fi
  } | tee -a "$report"
  for name in velmora velmora_start velmora_memory chime; do
    if [[ -s $work/$name.err ]]; then
      # The lock file written under the faked clock is dated ahead; Qt's
      # remark about it is no fault.
      grep -v 'modification time in the future' "$work/$name.err" | sort -u | head -20 |
        sed "1i $name said:" || true
      : >"$work/$name.err"
    fi
  done
  first_size=0
done

# The handlers themselves under an Xvfb of each size, the repaint and the
# X server's taking of the pixels included: the median of one repetition a
# round.
if [[ -x $probes/velmora_scene_bench ]]; then
  "$probes/velmora_scene_bench" --xvfb \
    --benchmark_filter='^Timer[123]Timer/[0-9x@]+(/iterations:[0-9]+)?$' \
    --benchmark_repetitions="$rounds" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null >"$work/handlers.csv" || true
  echo
  for size in 1920x1080 3840x2160 3840x2160@2; do
    for handler in "Timer1Timer:one tick" "Timer2Timer:one mouth step" "Timer3Timer:one head step"; do
      name=${handler%%:*}
      # One repetition reports the run itself, more their median; a case
      # run a fixed number of times says so in its name.
      ms=$(awk -F, -v n="\"$name/$size\"" -v m="\"$name/${size}_median\"" \
        '{ sub(/\/iterations:[0-9]+/, "", $1) } $1 == n || $1 == m { printf "%.3f", $3 / 1e6 }' \
        "$work/handlers.csv")
      line "${handler#*:} ms, $size under Xvfb" "${ms:--}" "" "" ""
    done
  done
fi
