#!/bin/bash
# What the saver costs the machine, side by side with a plain analogue clock
# redrawing its second hand once a second (xclock -update 1), with the
# least a program with one full-screen window costs on plain xcb (the xcb
# floor, bench/xcb_floor.cpp) and, for start-up, with the least a Qt
# program with one costs (the bare widget, bench/bare_widget.cpp), under
# one Xvfb per screen size:
#   - steady state: CPU of the program and of the X server from 5 s after
#     the start to the end of the run, per hour, and the wake-ups a second
#     (context switches of all the program's threads) in the median second;
#     every switch on;
#   - start-up: the program's CPU over a 2 s run; the time from exec to its
#     first frame on screen;
#   - memory, each on an X server of its own started just before: the
#     program's resident memory after 20 s with every switch off, and the
#     X server's growth under it against the pixmaps the program holds
#     there (X-Resource); and, every switch on, with the clock set to
#     11:44:57 by libfaketime: the resident memory after the quarter chime
#     (at 8 s), then the clock set to 11:59:57, the peak through the twelve
#     strokes and the highest second's wake-ups through both.
# The programs take turns within a round, ROUNDS times, and every figure
# printed is the median of the rounds, with its ratio to its peer, its
# target and whether it is met. Last, if the bench is built, one clock
# tick, mouth step and head step, each with its copy to the window pushed
# to an X server. Every program and every X server runs on the cores of
# -c, and the script itself too.
#
#   bench/cost.sh [-d SECONDS] [-r ROUNDS] [-s SIZES] [-c CORES] [-b BUILD_DIR]
#                 [-p PROGRAM] [-n] [-v]
#     -d  how long each steady-state run lasts (default 305: seconds 5 to
#         305 are measured)
#     -r  rounds (default 3)
#     -s  the sizes, each WIDTHxHEIGHT or WIDTHxHEIGHT@SCALE, the desktop's
#         scale as its X server's Xft.dpi (96 x SCALE) (default
#         "1920x1080 3840x2160 3840x2160@2")
#     -c  the cores to run on, as taskset takes them (default 11-14)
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
cores=11-14
here=$(cd "$(dirname "$0")" && pwd)
build="$here/../build"
program=
with_sound=1
verbose=0
while getopts "d:r:s:c:b:p:nv" option; do
  case $option in
    d) seconds=$OPTARG ;;
    r) rounds=$OPTARG ;;
    s) sizes=$OPTARG ;;
    c) cores=$OPTARG ;;
    b) build=$OPTARG ;;
    p) program=$OPTARG ;;
    n) with_sound=0 ;;
    v) verbose=1 ;;
    *) sed -n '/^#   bench/,/^set -euo/p' "$0" | sed '$d'; exit 2 ;;
  esac
done
((seconds > 5)) || { echo "cost.sh: -d must be more than the 5 s of start-up" >&2; exit 2; }

# The cores as taskset's list: numbers and ranges, each below nproc.
online=$(nproc)
core_count=0
for part in ${cores//,/ }; do
  if [[ $part =~ ^([0-9]+)-([0-9]+)$ ]]; then
    low=${BASH_REMATCH[1]} high=${BASH_REMATCH[2]}
  elif [[ $part =~ ^[0-9]+$ ]]; then
    low=$part high=$part
  else
    echo "cost.sh: -c takes cores as 11-14 or 3,5,7, not \"$cores\"" >&2; exit 2
  fi
  if ((low > high || high >= online)); then
    echo "cost.sh: cores $part: this machine has $online (0 to $((online - 1)))" >&2; exit 2
  fi
  core_count=$((core_count + high - low + 1))
done
pin=(taskset -c "$cores")
taskset -pc "$cores" $$ >/dev/null

build=$(cd "$build" && pwd)
velmora_program=${program:-$build/velmora}
probes=$build/bench
for tool in "$velmora_program" "$probes/velmora_cost_probe" "$probes/velmora_first_frame" \
  "$probes/velmora_bare_widget" "$probes/velmora_xcb_floor" "$probes/velmora_server_pixmaps"; do
  [[ -x $tool ]] || { echo "cost.sh: $tool is not built" >&2; exit 1; }
done
# The work folder, a home of its own and the servers, stopped however the
# run ends, come from the real tests' harness.
. "$here/../tests/real/harness.sh"
work=$harness_work
require_commands xclock xrdb taskset
faketime_library=$(dpkg -L libfaketime 2>/dev/null | grep '/libfaketime.so.1$' || true)
[[ -n $faketime_library ]] || { echo "cost.sh: libfaketime is not installed" >&2; exit 1; }

# -br gives a black root, so a window that only fills itself with black
# shows nothing yet. (The harness's -noreset keeps the server's Xft.dpi
# when its last client leaves.)
x_server_options=(-br)
unset QT_SCALE_FACTOR
all_on() { rm -f "$settings_file"; }
all_off() { write_settings '[settings]' 1=0 2=0 3=0 4=0 5=0; }
sound_server=no
if ((with_sound)) && command -v pulseaudio >/dev/null; then
  start_sound_server
  sound_server=yes
fi
load_before=$(cut -d ' ' -f 1-3 /proc/loadavg)

failed() {
  echo "cost.sh: $1 failed:" >&2
  cat "$work/$1.err" >&2
  exit 1
}

# serve SIZE: an X server of the size on the cores, at the scale's Xft.dpi.
serve() {
  start_x_server "$1"
  taskset -apc "$cores" "$x_server_pid" >/dev/null
  if [[ $scale != 1 ]]; then
    echo "Xft.dpi: $(awk -v s="$scale" 'BEGIN { print 96 * s }')" | xrdb -nocpp -merge
  fi
}

rss_of() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$1/status"; }
peak_of() { sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$1/status"; }
# pixmaps_of PID: the KiB of pixmaps the process holds on the X server.
pixmaps_of() {
  "$probes/velmora_server_pixmaps" "$1" | awk -F= '$1 == "pixmap_bytes" { print $2 / 1024 }'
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

# memory NAME SECONDS COMMAND...: the program alone on a new X server for
# SECONDS: its resident memory then and its peak, the X server's growth
# since before the program started and the pixmaps the program holds there.
memory() {
  local name=$1 duration=$2 main_display=$DISPLAY main_server=$x_server_pid before pid
  shift 2
  serve "$screen"
  before=$(rss_of "$x_server_pid")
  "$@" >/dev/null 2>>"$work/$name.err" &
  pid=$!
  harness_track "$pid"
  sleep "$duration"
  process_alive "$pid" || failed "$name"
  {
    echo "rss_kb=$(rss_of "$pid")"
    echo "peak_rss_kb=$(peak_of "$pid")"
    echo "xserver_growth_kb=$(($(rss_of "$x_server_pid") - before))"
    echo "pixmap_kb=$(pixmaps_of "$pid")"
  } >"$work/memory.out" 2>>"$work/$name.err"
  stop_processes "$pid" "$x_server_pid"
  cat "$work/memory.out" >>"$work/$name.round.$round"
  ((verbose)) && { echo "== $name memory, round $round"; cat "$work/memory.out"; } || true
  DISPLAY=$main_display x_server_pid=$main_server
}

# chimes: the saver with every switch on, on a new X server, its clock at
# 11:44:57: the quarter chime sounds at 3 s; at 8 s its resident memory and
# the X server's growth are read and the clock is set to 11:59:57, so that
# the strokes of twelve sound from 11 s to 22 s; the run ends at 28 s, the
# last stroke drained. The probe gives the peak and each second's wake-ups.
chimes() {
  local main_display=$DISPLAY main_server=$x_server_pid before stamp=$work/faketime probe_pid saver
  serve "$screen"
  before=$(rss_of "$x_server_pid")
  echo "@2026-12-22 11:44:57" >"$stamp"
  "$probes/velmora_cost_probe" --seconds 28 --settle 2 --xserver "$x_server_pid" -- \
    env LD_PRELOAD="$faketime_library" FAKETIME_TIMESTAMP_FILE="$stamp" FAKETIME_NO_CACHE=1 \
    FAKETIME_DONT_FAKE_MONOTONIC=1 "${velmora[@]}" >"$work/probe.out" 2>>"$work/chimes.err" &
  probe_pid=$!
  harness_track "$probe_pid"
  sleep 8
  saver=$(pgrep -P "$probe_pid") || failed chimes
  {
    echo "chime_rss_kb=$(rss_of "$saver")"
    echo "chime_xserver_growth_kb=$(($(rss_of "$x_server_pid") - before))"
    echo "chime_pixmap_kb=$(pixmaps_of "$saver")"
  } >>"$work/chimes.round.$round" 2>>"$work/chimes.err"
  echo "@2026-12-22 11:59:57" >"$stamp"
  wait "$probe_pid" || failed chimes
  cat "$work/probe.out" >>"$work/chimes.round.$round"
  sed -n 's/^per_second=//p' "$work/probe.out" | tr , '\n' | sort -g | tail -n 1 |
    sed 's/^/highest_second=/' >>"$work/chimes.round.$round"
  stop_processes "$x_server_pid"
  if ((verbose)); then
    echo "== chimes, round $round"
    grep -v '^thread=' "$work/chimes.round.$round"
  fi
  DISPLAY=$main_display x_server_pid=$main_server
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

line() { printf "%-48s %9s %9s %7s   %-16s %s\n" "$@"; }
# row LABEL VELMORA PEER FORMAT LIMIT [DIGITS]: the ratio velmora / peer
# (to DIGITS decimals, default 2), met when it is at most LIMIT.
row() {
  local ratio verdict
  ratio=$(awk -v a="$2" -v b="$3" -v d="${6:-2}" \
    'BEGIN { if (b > 0) printf "%." d "f", a / b; else print "-" }')
  verdict=$(awk -v a="$2" -v b="$3" -v l="$5" 'BEGIN { print (b > 0 && a / b <= l) ? "met" : "not met" }')
  line "$1" "$(printf "$4" "$2")" "$(printf "$4" "$3")" "${ratio}x" "<= ${5}x" "$verdict"
}
# plain_row LABEL VELMORA PEER FORMAT TARGET VERDICT: a row whose target is
# not a ratio.
plain_row() {
  local peer=-
  [[ -n $3 ]] && peer=$(printf "$4" "$3")
  line "$1" "$(printf "$4" "$2")" "$peer" "" "$5" "$6"
}
at_most() { awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b) ? "met" : "not met" }'; }

per_hour=$(awk -v s="$seconds" 'BEGIN { print 3600 / (s - 5) }')
kib_to_mib=0.0009765625
report=$work/report
for size in $sizes; do
  screen=${size%@*}
  scale=1
  [[ $size == *@* ]] && scale=${size#*@}
  width=${screen%x*}
  label="$screen"
  [[ $scale != 1 ]] && label="$screen at scale $scale (Xft.dpi $(awk -v s="$scale" 'BEGIN { print 96 * s }'))"
  serve "$screen"
  velmora=("${pin[@]}" "$velmora_program" /s)
  xclock=("${pin[@]}" xclock -update 1 -geometry "$screen+0+0")
  bare=("${pin[@]}" "$probes/velmora_bare_widget")
  floor=("${pin[@]}" "$probes/velmora_xcb_floor")
  rm -f "$work"/*.round.*
  for round in $(seq "$rounds"); do
    all_on
    probe velmora "$seconds" 5 "${velmora[@]}"
    probe xclock "$seconds" 5 "${xclock[@]}"
    probe floor "$seconds" 5 "${floor[@]}"
    probe velmora_start 2 1 "${velmora[@]}"
    probe bare_start 2 1 "${bare[@]}"
    probe floor_start 2 1 "${floor[@]}"
    first_frame velmora "${velmora[@]}"
    first_frame xclock "${xclock[@]}"
    first_frame bare "${bare[@]}"
    first_frame floor "${floor[@]}"
    all_off
    memory velmora_memory 20 "${velmora[@]}"
    memory xclock_memory 20 "${xclock[@]}"
    memory floor_memory 20 "${floor[@]}"
    all_on
    chimes
  done
  stop_processes "$x_server_pid"

  # The targets of this size.
  both_limit=0.20 frame_limit=1.5 start_limit=0.6
  if ((width > 1920)); then both_limit=0.10 frame_limit=4.5 start_limit=1.0; fi
  {
    echo
    echo "$label: median of $rounds rounds, steady state from 5 s to $seconds s, cores $cores, sound server: $sound_server"
    line "figure" "velmora" "peer" "ratio" "target" "verdict"
    row "process + X server CPU s per hour (xclock)" \
      "$(sum_median velmora steady_cpu_s steady_xserver_cpu_s "$per_hour")" \
      "$(sum_median xclock steady_cpu_s steady_xserver_cpu_s "$per_hour")" "%.2f" "$both_limit"
    row "process CPU s per hour (xclock)" "$(median velmora steady_cpu_s "$per_hour")" \
      "$(median xclock steady_cpu_s "$per_hour")" "%.2f" 0.75
    rest=$(median velmora wakeups_median)
    plain_row "wake-ups/s at rest, median second (xclock)" "$rest" "$(median xclock wakeups_median)" \
      "%.1f" "1" "$(awk -v a="$rest" 'BEGIN { print (a == 1) ? "met" : "not met" }')"
    sounding=$(median chimes highest_second)
    plain_row "wake-ups/s sounding, highest second" "$sounding" "" "%.0f" "<= 10" \
      "$(at_most "$sounding" 10)"
    row "exec to first frame ms (xclock)" "$(median velmora median_ms)" \
      "$(median xclock median_ms)" "%.0f" "$frame_limit"
    line "exec to first frame ms (bare widget)" "$(printf %.0f "$(median velmora median_ms)")" \
      "$(printf %.0f "$(median bare median_ms)")" \
      "$(awk -v a="$(median velmora median_ms)" -v b="$(median bare median_ms)" \
        'BEGIN { printf "%.2fx", a / b }')" "" ""
    row "start-up CPU ms, 2 s run (bare widget)" "$(median velmora_start cpu_s 1000)" \
      "$(median bare_start cpu_s 1000)" "%.1f" "$start_limit"
    xclock_rss=$(median xclock_memory rss_kb "$kib_to_mib")
    row "resident MiB after 20 s, switches off (xclock)" \
      "$(median velmora_memory rss_kb "$kib_to_mib")" "$xclock_rss" "%.1f" 1.5
    row "resident MiB after the first chime (xclock)" \
      "$(median chimes chime_rss_kb "$kib_to_mib")" "$xclock_rss" "%.1f" 1.5
    # A few KiB apart: to the KiB, and the ratio to three places.
    row "X server growth KiB, 20 s (its pixmaps)" "$(median velmora_memory xserver_growth_kb)" \
      "$(median velmora_memory pixmap_kb)" "%.0f" 1 3
    row "X server growth KiB, first chime (its pixmaps)" \
      "$(median chimes chime_xserver_growth_kb)" "$(median chimes chime_pixmap_kb)" "%.0f" 1 3
    peak=$(median chimes peak_rss_kb "$kib_to_mib")
    xclock_peak=$(median xclock_memory peak_rss_kb "$kib_to_mib")
    line "peak MiB, a chime and the strokes (xclock)" "$(printf %.1f "$peak")" \
      "$(printf %.1f "$xclock_peak")" "$(awk -v a="$peak" -v b="$xclock_peak" \
        'BEGIN { printf "%+.1f", a - b }')" "<= xclock + 10" \
      "$(at_most "$peak" "$(awk -v b="$xclock_peak" 'BEGIN { print b + 10 }')")"
    printf "%s\n" "xcb floor, for reference: CPU s per hour $(printf %.2f \
      "$(median floor steady_cpu_s "$per_hour")") (with the X server $(printf %.2f \
      "$(sum_median floor steady_cpu_s steady_xserver_cpu_s "$per_hour")")), wake-ups/s $(printf \
      %.1f "$(median floor wakeups_median)"), first frame $(printf %.0f \
      "$(median floor median_ms)") ms, start-up CPU $(printf %.1f \
      "$(median floor_start cpu_s 1000)") ms, resident $(printf %.1f \
      "$(median floor_memory rss_kb "$kib_to_mib")") MiB, X server growth $(printf %.1f \
      "$(median floor_memory xserver_growth_kb "$kib_to_mib")") MiB"
  } | tee -a "$report"
  for name in velmora velmora_start velmora_memory chimes; do
    if [[ -s $work/$name.err ]]; then
      sort -u "$work/$name.err" | head -20 | sed "1i $name said:" || true
      : >"$work/$name.err"
    fi
  done
done

# The handlers themselves under an Xvfb of each size, the copy to the
# window and the X server's taking of it included: the median of one
# repetition a round.
if [[ -x $probes/velmora_scene_bench ]]; then
  screens=()
  for size in $sizes; do screens+=("--screen=$size"); done
  "$probes/velmora_scene_bench" "${screens[@]}" \
    --benchmark_filter='^Timer[123]Timer/[0-9x@]+(/iterations:[0-9]+)?(/manual_time)?$' \
    --benchmark_repetitions="$rounds" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>"$work/handlers.err" >"$work/handlers.csv" ||
    { echo "cost.sh: the scene bench failed:"; cat "$work/handlers.err"; } >&2
  echo
  for size in $sizes; do
    for handler in "Timer1Timer:one tick" "Timer2Timer:one mouth step" "Timer3Timer:one head step"; do
      name=${handler%%:*}
      # One repetition reports the run itself, more their median; a case
      # run a fixed number of times says so in its name.
      ms=$(awk -F, -v n="\"$name/$size\"" -v m="\"$name/${size}_median\"" \
        '{ sub(/\/iterations:[0-9]+/, "", $1); sub(/\/manual_time/, "", $1) }
         $1 == n || $1 == m { printf "%.3f", $3 / 1e6 }' "$work/handlers.csv")
      line "${handler#*:} ms, $size under Xvfb" "${ms:--}" "" "" "" ""
    done
  done | tee -a "$report"
fi
echo
echo "load average before: $load_before; after: $(cut -d ' ' -f 1-3 /proc/loadavg); $online cores, $core_count of them given to this run"
