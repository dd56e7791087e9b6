#!/usr/bin/env bash
# Two copies of the saver as hacks, each inside a stand-in for the
# daemon's window, as a daemon starts one a monitor: they share the
# runtime folder, and with it the single-copy lock, and one sound server.
# Both draw; at the strokes of three o'clock only the copy started first,
# the one that holds the lock, sends sound: exactly one of the two owns a
# sink input on the server, never both, never neither.
# Usage: hack_sounds.sh VELMORA STAND_IN_HOST SCENE_PLACES MARKER_PLACE_CHECK
set -uo pipefail
VELMORA=$1 STAND_IN_HOST=$2
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/saver_x_session.sh"
source "$(dirname "$0")/hack_session.sh"
require_commands import pactl

start_x_server 1400x600
write_settings "[settings]" "4=0"
start_sound_server
start_host 640 480 0 0
first_host=$host_id
start_host 640 480 700 0
second_host=$host_id

# Each clock runs from 02:59:57 on, so each copy strikes three about three
# seconds after it starts. The second starts once the first has drawn,
# and so has long taken the lock.
start_saver_at "@2026-12-22 02:59:57" first --window-id "$first_host"
first=$saver
wait_until_drawn 0 0 640 480 "$first" || die "the first copy drew nothing in its window"
start_saver_at "@2026-12-22 02:59:57" second --window-id "$second_host"
second=$saver
wait_until_drawn 700 0 640 480 "$second" || die "the second copy drew nothing in its window"

# Which processes own a sink input, sampled for ten seconds: through both
# copies' strokes.
streams="$harness_work/streams.txt"
: >"$streams"
for _ in $(seq 50); do
  pactl list sink-inputs 2>/dev/null |
    sed -n 's/.*application\.process\.id = "\([0-9]*\)".*/\1/p' >>"$streams"
  sleep 0.2
done
senders=$(sort -u "$streams" | tr '\n' ' ')
echo "first copy $first, second copy $second, sound from: ${senders:-nobody}"

case "$(sort -u "$streams" | wc -l)" in
  0) fail "neither copy sent sound at three o'clock" ;;
  1) [ "${senders% }" = "$first" ] ||
       fail "the sound came from $senders, not from the first copy ($first), which holds the lock" ;;
  *) fail "more than one process sent sound: $senders" ;;
esac
for pid in "$first" "$second"; do
  process_alive "$pid" || fail "the copy $pid ended by itself"
done
finish "two copies drew, the one holding the lock alone sent sound"
