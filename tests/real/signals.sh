#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the saver by that same signal once it has
# cleaned up, full screen ("/s") and as a hack in a stand-in window alike,
# and let go of the single-copy lock on the way: a new "/s" started at once
# runs. (The lock file itself stays: only a process holding its lock
# counts.) Prints how long each end took.
# Usage: signals.sh VELMORA STAND_IN_HOST SCENE_PLACES MARKER_PLACE_CHECK
set -uo pipefail
VELMORA=$1 STAND_IN_HOST=$2
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/saver_x_session.sh"
source "$(dirname "$0")/hack_session.sh"

start_x_server 1024x768
lock="$XDG_RUNTIME_DIR/velmora.lock"
start_host 640 400 100 100

# signal_ends SIGNAL WHAT: sends SIGNAL to the running $saver, which must
# end by that signal (the shell's status 128 + its number); prints the time
# it took.
signal_ends() {
  local start end
  start=$(date +%s%N)
  kill "-$1" "$saver"
  for _ in $(seq 1000); do
    process_alive "$saver" || break
    sleep 0.005
  done
  end=$(date +%s%N)
  wait_for_exit "$saver" 5 || die "$2 still runs after SIG$1"
  local by_signal=$((128 + $(kill -l "$1")))
  [ "$exit_status" = "$by_signal" ] ||
    fail "$2 ended with $exit_status on SIG$1, not $by_signal (by the signal)"
  echo "$2: SIG$1 ended it in $(((end - start) / 1000000)) ms"
}

for signal in TERM INT HUP; do
  xdotool mousemove 500 400
  start_saver "saver-$signal" /s
  wait_for_saver_window
  sleep 0.5
  [ -e "$lock" ] || fail "the saver holds no lock file to check"
  signal_ends "$signal" "/s"

  start_saver "again-$signal" /s
  wait_for_saver_window
  sleep 0.5
  process_alive "$saver" || die "a new /s after SIG$signal did not run"
  xdotool key a
  wait_for_exit "$saver" 5 || die "the new /s did not end on a key"

  start_saver "hack-$signal" --window-id "$host_id"
  sleep 1
  process_alive "$saver" || die "the hack ended before SIG$signal"
  signal_ends "$signal" "the hack"
done
finish "ended by each signal, the lock let go"
