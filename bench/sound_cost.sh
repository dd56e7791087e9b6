#!/bin/bash
# What the sound player costs: the wake-ups a second of a program playing
# the saver's sounds through the sound module, before the first sound,
# while the half-hour chime plays, at rest, through the twelve strokes of an
# hour and at rest after them, and its resident memory before and after the
# module is loaded (bench/sound_cost.cpp). Twice: with a private PulseAudio
# server whose only sink is a null sink, and with no server at all.
#
#   bench/sound_cost.sh [-b BUILD_DIR] [-r REST_SECONDS]
#     -b  the build folder (default build)
#     -r  how long each phase at rest lasts (default 10)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$here/../build
rest=10
while getopts "b:r:" option; do
  case $option in
    b) build=$OPTARG ;;
    r) rest=$OPTARG ;;
    *) sed -n 2,11p "$0" >&2; exit 2 ;;
  esac
done
build=$(cd "$build" && pwd)
bench=$build/velmora_sound_cost
[[ -x $bench ]] || { echo "sound_cost.sh: $bench is not built" >&2; exit 1; }
# The work folder, a home of its own and the server, stopped however the
# run ends, come from the real tests' harness.
. "$here/../tests/real/harness.sh"

start_sound_server
echo "== a private PulseAudio server with a null sink"
"$bench" --rest "$rest" "$here/../assets"
stop_processes "$(cat "$XDG_RUNTIME_DIR/pulse/pid")"

echo
echo "== no sound server"
export PULSE_SERVER=unix:$harness_work/no-server
"$bench" --rest "$rest" "$here/../assets"
