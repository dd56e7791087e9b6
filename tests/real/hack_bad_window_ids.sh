#!/usr/bin/env bash
# A window id that is not a number, or names no window (any longer), in the
# argument or in XSCREENSAVER_WINDOW: one line on standard error that names
# the problem, status 1, no crash, and nothing shown on the screen.
# Usage: hack_bad_window_ids.sh VELMORA STAND_IN_HOST SCENE_PLACES MARKER_PLACE_CHECK
set -uo pipefail
VELMORA=$1 STAND_IN_HOST=$2
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/saver_x_session.sh"

start_x_server 1024x768
watch_maps
# A window that existed: its id names nothing once its owner has ended.
start_tracked gone "$STAND_IN_HOST" 300 200
gone=$tracked_pid
for _ in $(seq 50); do
  gone_id=$(head -n 1 "$harness_work/gone.out")
  [ -n "$gone_id" ] && break
  sleep 0.1
done
[ -n "$gone_id" ] || die "the stand-in host window did not start"
stop_processes "$gone"
maps_before=$(maps_seen)

# variable | arguments | what the line must say
cases=(
  "|--window-id zzz|the argument \"zzz\" is not a window id"
  "|-root -window-id|-window-id needs a window id after it"
  "zzz|-root|XSCREENSAVER_WINDOW \"zzz\" is not a window id"
  "|--window-id $gone_id|there is no window $gone_id to draw in"
  "$gone_id|-root|there is no window $gone_id to draw in"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r variable arguments expected <<<"$entry"
  # shellcheck disable=SC2086
  start_tracked bad env XSCREENSAVER_WINDOW="$variable" "$VELMORA" $arguments
  wait_for_exit "$tracked_pid" 10 || { fail "\"$entry\" still runs"; continue; }
  lines=$(wc -l <"$harness_work/bad.err")
  [ "$exit_status" = 1 ] || fail "\"$entry\": status $exit_status, not 1"
  [ "$lines" = 1 ] || fail "\"$entry\": $lines lines on standard error, not one"
  grep -qF "velmora: $expected" "$harness_work/bad.err" ||
    fail "\"$entry\": standard error says \"$(cat "$harness_work/bad.err")\""
done
sleep 0.3
[ "$(maps_seen)" = "$maps_before" ] || fail "a bad window id still showed a window"
finish "one line, status 1, nothing shown"
