#!/usr/bin/env bash
# The saver as the hack of a real XScreenSaver daemon on two monitors
# (1920 x 1080 and 1280 x 1024): the daemon starts one copy per monitor,
# each lays the scene out for its own monitor (the hand markers of 10:35:20
# in place on both); at an hour change exactly one copy plays the stroke
# (one stream reaches the sound server, and the stroke is heard); and in
# 20 s the daemon starts no copy again.
# Creates and removes a throwaway user: runs only as root.
# Usage: xscreensaver_monitors.sh VELMORA STAND_IN_HOST SCENE_PLACES MARKER_PLACE_CHECK
set -uo pipefail
VELMORA=$1 STAND_IN_HOST=$2 SCENE_PLACES=$3 MARKER_PLACE_CHECK=$4
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/saver_x_session.sh"
source "$(dirname "$0")/hack_session.sh"
source "$(dirname "$0")/two_monitors.sh"
source "$(dirname "$0")/xscreensaver_daemon.sh"
require_commands parec sox

start_two_monitors
xss_sound_server
clock="$harness_work/clock"
xss_user_settings "[settings]" "4=0"
xss_settings "$(faked_clock_command "$clock") $xss_bin/velmora --root"
xss_start_daemon

# xss_unblank: ends the hacks the daemon runs now, as a user would.
xss_unblank() {
  local pid
  xss_command -deactivate
  for pid in "$@"; do
    for _ in $(seq 50); do
      process_alive "$pid" || break
      sleep 0.1
    done
    process_alive "$pid" && die "the hack $pid still runs after the daemon unblanked"
  done
}

# Each copy its own monitor's scene, the clock standing at 10:35:20.
echo "2026-12-22 10:35:20" >"$clock"
xss_command -activate
xss_wait_for_forks 2
markers_in_place 1920 1080 10:35:20 0 0 || fail "monitor A does not show the scene laid out for it"
markers_in_place 1280 1024 10:35:20 1920 0 || fail "monitor B does not show the scene laid out for it"
xss_unblank "${hack_pids[@]}"

# The stroke of one o'clock, three seconds after the copies start.
echo "@2026-12-22 00:59:57" >"$clock"
as_xss_user timeout 12 parec --device=test_sink.monitor --rate=44100 --channels=1 \
  --format=s16le --latency-msec=10 >"$harness_work/recording.raw" 2>"$harness_work/parec.err" &
recorder=$!
harness_track "$recorder"
show_on_failure "$harness_work/parec.err"
sleep 0.5
# The null sink feeds its monitor from the start once it has been resumed.
as_xss_user pactl suspend-sink test_sink 1
as_xss_user pactl suspend-sink test_sink 0
forks_before=$(xss_forked_pids | wc -l)
# The first round's copies were ended by the daemon itself, which it may
# log as a cycle: only what it logs once its display process has gone
# counts.
for _ in $(seq 50); do
  grep -q 'xscreensaver-gfx exited' "$xss_log" && break
  sleep 0.1
done
log_lines_before=$(wc -l <"$xss_log")
xss_command -activate
xss_wait_for_forks $((forks_before + 2))
copies=("${hack_pids[@]:$forks_before}")

# Which processes send sound, sampled for 20 s from the copies' start.
streams="$harness_work/streams.txt"
: >"$streams"
for _ in $(seq 66); do
  as_xss_user pactl list sink-inputs 2>/dev/null |
    sed -n 's/.*application\.process\.id = "\([0-9]*\)".*/\1/p' >>"$streams"
  sleep 0.3
done
wait "$recorder" 2>/dev/null

senders=$(sort -u "$streams" | tr '\n' ' ')
echo "copies ${copies[*]}, sound from: ${senders:-nobody}"
[ "$(sort -u "$streams" | wc -l)" = 1 ] || fail "not exactly one copy sent sound: ${senders:-none}"
for pid in $senders; do
  [[ " ${copies[*]} " == *" $pid "* ]] || fail "sound came from $pid, not from a copy of the saver"
done
peak=$(sox -t raw -r 44100 -e signed -b 16 -c 1 "$harness_work/recording.raw" -n stat 2>&1 |
  awk '/^Maximum amplitude/ { print $3 }')
echo "recording peak ${peak:-none}"
awk -v p="${peak:-0}" 'BEGIN { exit !(p > 0.05) }' || fail "the stroke of one o'clock was not heard"

restarts=$(( $(xss_forked_pids | wc -l) - forks_before - 2 ))
[ "$restarts" = 0 ] || fail "the daemon started $restarts copies again within 20 s"
tail -n +"$((log_lines_before + 1))" "$xss_log" | grep -E 'exited abnormally|crashed|cycling' &&
  fail "the daemon saw a copy end by itself"
for pid in "${copies[@]}"; do
  process_alive "$pid" || fail "the copy $pid ended by itself"
done
xss_unblank "${copies[@]}"
finish "one copy per monitor, each its own scene, one stroke, no restarts"
