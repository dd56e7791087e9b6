#!/usr/bin/env bash
# A preview request ends the program at once with status 0, and no window
# is ever mapped. Usage: startup_preview.sh path/to/velmora
VELMORA=${1:?usage: $0 path/to/velmora}
source "$(dirname "$0")/saver_x_session.sh"

start_x
watch_maps
for argument in "/p" "/P 4242" "/p:1234"; do
  start_saver preview $argument
  wait_exit "$saver" 10
  [[ "$status" == 0 ]] || fail "\"$argument\" ended with $status, not 0"
  [[ ! -s "$work/preview.err" ]] || fail "\"$argument\" wrote to standard error"
done
sleep 0.5
[[ "$(maps_seen)" == 0 ]] || fail "a preview mapped $(maps_seen) window(s)"
echo "PASS: preview requests end at once and map no window"
