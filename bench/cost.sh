#!/bin/bash
# What the saver costs the machine, side by side with a plain analogue clock
# redrawing its second hand once a second, in one run under one Xvfb at
# 1920 x 1080:
#   - CPU of the program and of the X server, per minute;
#   - peak resident memory;
#   - wake-ups a second (context switches of all the program's threads),
#     as the mean over the run and as the median second (a second in which
#     nothing animates);
#   - the time from exec to its first frame on screen.
# Each program runs for the duration in turn, ROUNDS times; every figure
# printed is the median of the rounds. An ordinary minute has no chime, so
# the saver also runs through the strokes of twelve o'clock (its clock set
# to 11:59:57 with libfaketime), for its peak memory and CPU then.
# Last, if the bench is built, one clock tick, mouth step and head step on
# the offscreen platform at 1920 x 1080 and 3840 x 2160.
#
#   bench/cost.sh [-d SECONDS] [-r ROUNDS] [-b BUILD_DIR] [-n] [-v]
#     -d  how long each program runs per round (default 60)
#     -r  rounds (default 3)
#     -b  the build folder holding velmora and bench/ (default build)
#     -n  no sound server (by default a private PulseAudio server with a
#         null sink runs, as on a desktop)
#     -v  also print each round's figures and wake-ups by thread
set -euo pipefail

seconds=60
rounds=3
here=$(cd "$(dirname "$0")" && pwd)
build="$here/../build"
with_sound=1
verbose=0
while getopts "d:r:b:nv" option; do
  case $option in
    d) seconds=$OPTARG ;;
    r) rounds=$OPTARG ;;
    b) build=$OPTARG ;;
    n) with_sound=0 ;;
    v) verbose=1 ;;
    *) sed -n '/^#   bench/,/^set -euo/p' "$0" | sed '$d'; exit 2 ;;
  esac
done
build=$(cd "$build" && pwd)
velmora_program=$build/velmora
probes=$build/bench
for tool in "$velmora_program" "$probes/velmora_cost_probe" "$probes/velmora_first_frame"; do
  [[ -x $tool ]] || { echo "cost.sh: $tool is not built" >&2; exit 1; }
done
# The work folder, a home of its own and the servers, stopped however the
# run ends, come from the real tests' harness.
. "$here/../tests/real/harness.sh"
work=$harness_work
require_commands xclock
faketime_library=$(dpkg -L libfaketime 2>/dev/null | grep '/libfaketime.so.1$' || true)

# One X server for the whole run; -br gives a black root, so a window that
# only fills itself with black shows nothing yet.
x_server_options=(-br)
start_x_server 1920x1080
sound_server=no
if ((with_sound)) && command -v pulseaudio >/dev/null; then
  start_sound_server
  sound_server=yes
fi

velmora=("$velmora_program" /s)
xclock=(xclock -update 1 -geometry 1920x1080+0+0)
# The strokes of twelve start 3 s in and end about 12 s later.
chime_seconds=$((seconds < 30 ? seconds : 30))
at_eleven_59=(env LD_PRELOAD="$faketime_library" FAKETIME='@2026-12-22 11:59:57'
  FAKETIME_DONT_FAKE_MONOTONIC=1 "${velmora[@]}")

failed() {
  echo "cost.sh: $1 failed:" >&2
  cat "$work/$1.err" >&2
  exit 1
}

# probe NAME ROUND SECONDS COMMAND...: one timed run, its key=value lines kept.
probe() {
  local name=$1 round=$2 duration=$3
  shift 3
  "$probes/velmora_cost_probe" --seconds "$duration" --xserver "$x_server_pid" \
    -- "$@" >"$work/$name.round.$round" 2>>"$work/$name.err" || failed "$name"
  if ((verbose)); then
    echo "== $name, round $round ($(date +%T))"
    cat "$work/$name.round.$round"
  fi
}

# first_frame NAME ROUND COMMAND...: the median of five starts.
first_frame() {
  local name=$1 round=$2
  shift 2
  "$probes/velmora_first_frame" --runs 5 -- "$@" >>"$work/$name.round.$round" \
    2>>"$work/$name.err" || failed "$name"
  ((verbose)) && grep '^median_ms' "$work/$name.round.$round" || true
}

for round in $(seq "$rounds"); do
  probe velmora "$round" "$seconds" "${velmora[@]}"
  first_frame velmora "$round" "${velmora[@]}"
  probe xclock "$round" "$seconds" "${xclock[@]}"
  first_frame xclock "$round" "${xclock[@]}"
  if [[ -n $faketime_library ]]; then
    probe chime "$round" "$chime_seconds" "${at_eleven_59[@]}"
  fi
done

# median NAME KEY [SCALE]: the median over the rounds of one figure, times
# SCALE.
median() {
  cat "$work/$1".round.* | sed -n "s/^$2=//p" | sort -g |
    awk -v k="${3:-1}" '{ v[NR] = $1 * k }
      END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# per_minute NAME SECONDS: process + X server CPU seconds per minute.
per_minute() {
  for file in "$work/$1".round.*; do
    awk -F= -v s="$2" '/^(cpu_s|xserver_cpu_s)=/ { t += $2 } END { print t * 60 / s }' "$file"
  done | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

line() { printf "%-38s %10s %10s %8s   %s\n" "$@"; }
row() {  # label velmora xclock format target
  local ratio
  ratio=$(awk -v a="$2" -v b="$3" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
  line "$1" "$(printf "$4" "$2")" "$(printf "$4" "$3")" "$ratio" "$5"
}

per_min=$(awk -v s="$seconds" 'BEGIN { print 60 / s }')
echo "Velmora /s and xclock -update 1 under Xvfb 1920x1080, $seconds s each," \
  "median of $rounds rounds$([[ $sound_server == yes ]] && echo ", PulseAudio null sink running")"
line "figure" "velmora" "xclock" "ratio" "target"
row "process CPU s per minute" "$(median velmora cpu_s "$per_min")" \
  "$(median xclock cpu_s "$per_min")" "%.3f" ""
row "X server CPU s per minute" "$(median velmora xserver_cpu_s "$per_min")" \
  "$(median xclock xserver_cpu_s "$per_min")" "%.3f" ""
row "process + X server CPU s per minute" "$(per_minute velmora "$seconds")" \
  "$(per_minute xclock "$seconds")" "%.3f" "ratio <= 1.5"
row "peak RSS MiB" "$(median velmora peak_rss_kb 0.0009765625)" \
  "$(median xclock peak_rss_kb 0.0009765625)" "%.1f" "velmora <= 60"
row "wake-ups/s, median second" "$(median velmora wakeups_median)" \
  "$(median xclock wakeups_median)" "%.1f" "velmora = 1 at rest"
row "wake-ups/s, mean" "$(median velmora wakeups_mean)" "$(median xclock wakeups_mean)" "%.2f" ""
row "exec to first frame ms" "$(median velmora median_ms)" "$(median xclock median_ms)" "%.0f" "velmora <= 150"
if [[ -n $faketime_library ]]; then
  line "through the strokes of 12, $chime_seconds s:" "" "" "" ""
  line "  process + X server CPU s" "$(per_minute chime 60 | awk '{ printf "%.3f", $1 }')" "" "" ""
  line "  peak RSS MiB" "$(median chime peak_rss_kb 0.0009765625 | awk '{ printf "%.1f", $1 }')" "" "" "velmora <= 60"
fi

# The handlers themselves, on the offscreen platform (no X server): the
# median of one repetition a round.
if [[ -x $probes/velmora_scene_bench ]]; then
  "$probes/velmora_scene_bench" --benchmark_filter='^Timer[123]Timer/[0-9x]+$' \
    --benchmark_repetitions="$rounds" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null >"$work/handlers.csv" || true
  for size in 1920x1080 3840x2160; do
    for handler in "Timer1Timer:one tick" "Timer2Timer:one mouth step" "Timer3Timer:one head step"; do
      name=${handler%%:*}
      # One repetition reports the run itself, more their median.
      ms=$(awk -F, -v n="\"$name/$size\"" -v m="\"$name/${size}_median\"" \
        '$1 == n || $1 == m { printf "%.3f", $3 / 1e6 }' "$work/handlers.csv")
      target=
      [[ $name == Timer1Timer && $size == 3840x2160 ]] && target="<= 0.5"
      line "${handler#*:} ms, $size offscreen" "${ms:--}" "" "" "$target"
    done
  done
fi
for name in velmora chime; do
  if [[ -s $work/$name.err ]]; then
    # The lock file written under the faked clock is dated ahead; Qt's
    # remark about it is no fault.
    grep -v 'modification time in the future' "$work/$name.err" | sort -u | head -20 |
      sed "1i $name said:" || true
  fi
done
