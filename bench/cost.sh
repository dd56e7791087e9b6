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
# printed is the median of the rounds.
#
#   bench/cost.sh [-d SECONDS] [-r ROUNDS] [-b BUILD_DIR] [-n] [-v]
#     -d  how long each program runs per round (default 60)
#     -r  rounds (default 3)
#     -b  the build folder holding velmora and the bench probes (default build)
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
for command in Xvfb xclock; do
  command -v $command >/dev/null || { echo "cost.sh: $command is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
pulse_pid=
finish() {
  [[ -n $pulse_pid ]] && kill "$pulse_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

# One X server for the whole run; -br gives a black root, so a window that
# only fills itself with black shows nothing yet.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -br -nolisten tcp \
  3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
[[ -s $work/display ]] || { echo "cost.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")
unset QT_QPA_PLATFORM

mkdir -m 700 "$work/run" "$work/home"
export XDG_RUNTIME_DIR=$work/run HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
if ((with_sound)) && command -v pulseaudio >/dev/null; then
  pulseaudio --system=false --exit-idle-time=-1 --disallow-exit -n \
    --load="module-null-sink sink_name=bench_sink rate=44100 channels=2" \
    --load=module-native-protocol-unix \
    --log-target=file:"$work/pulse.log" 2>/dev/null &
  pulse_pid=$!
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
  pactl set-default-sink bench_sink
fi

velmora=("$velmora_program" /s)
xclock=(xclock -update 1 -geometry 1920x1080+0+0)

# probe NAME ROUND COMMAND...: one timed run, its key=value lines kept.
probe() {
  local name=$1 round=$2
  shift 2
  "$probes/velmora_cost_probe" --seconds "$seconds" --xserver "$xvfb_pid" \
    -- "$@" >"$work/$name.round.$round" 2>>"$work/$name.err" &&
    "$probes/velmora_first_frame" --runs 5 -- "$@" >>"$work/$name.round.$round" \
      2>>"$work/$name.err" ||
    { echo "cost.sh: $name failed:" >&2; cat "$work/$name.err" >&2; exit 1; }
  if ((verbose)); then
    echo "== $name, round $round ($(date +%T))"
    grep -v '^run_ms' "$work/$name.round.$round"
  fi
}

for round in $(seq "$rounds"); do
  probe velmora "$round" "${velmora[@]}"
  probe xclock "$round" "${xclock[@]}"
done

# median NAME KEY: the median over the rounds of one figure.
median() {
  cat "$work/$1".round.* | sed -n "s/^$2=//p" | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# per_minute NAME: process + X server CPU seconds per minute, by round.
per_minute() {
  for file in "$work/$1".round.*; do
    awk -F= -v s="$seconds" '/^(cpu_s|xserver_cpu_s)=/ { t += $2 } END { print t * 60 / s }' "$file"
  done | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

row() {  # label velmora xclock format target
  local ratio
  ratio=$(awk -v a="$2" -v b="$3" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
  printf "%-34s %10s %10s %8s   %s\n" "$1" "$(printf "$4" "$2")" "$(printf "$4" "$3")" "$ratio" "$5"
}

echo "Velmora /s and xclock -update 1 under Xvfb 1920x1080, $seconds s each," \
  "median of $rounds rounds$( ((with_sound)) && [[ -n $pulse_pid ]] && echo ", PulseAudio null sink running")"
printf "%-34s %10s %10s %8s   %s\n" "figure" "velmora" "xclock" "ratio" "target"
row "process CPU s per minute" "$(median velmora cpu_s | awk -v s="$seconds" '{ print $1 * 60 / s }')" \
  "$(median xclock cpu_s | awk -v s="$seconds" '{ print $1 * 60 / s }')" "%.3f" ""
row "X server CPU s per minute" "$(median velmora xserver_cpu_s | awk -v s="$seconds" '{ print $1 * 60 / s }')" \
  "$(median xclock xserver_cpu_s | awk -v s="$seconds" '{ print $1 * 60 / s }')" "%.3f" ""
row "process + X server CPU s/minute" "$(per_minute velmora)" "$(per_minute xclock)" "%.3f" "ratio <= 1.5"
row "peak RSS MB" "$(median velmora peak_rss_kb | awk '{ print $1 / 1024 }')" \
  "$(median xclock peak_rss_kb | awk '{ print $1 / 1024 }')" "%.1f" "velmora <= 60"
row "wake-ups/s, median second" "$(median velmora wakeups_median)" "$(median xclock wakeups_median)" "%.1f" "velmora = 1 at rest"
row "wake-ups/s, mean" "$(median velmora wakeups_mean)" "$(median xclock wakeups_mean)" "%.2f" ""
row "exec to first frame ms" "$(median velmora median_ms)" "$(median xclock median_ms)" "%.0f" "velmora <= 150"
if [[ -s $work/velmora.err ]]; then
  echo "velmora said:"; sort -u "$work/velmora.err" | head -20
fi
