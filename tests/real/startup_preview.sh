#!/usr/bin/env bash
# A preview request ends the program at once with status 0, and no window
# is ever mapped. Usage: startup_preview.sh path/to/velmora
set -euo pipefail
VELMORA=${1:?usage: $0 path/to/velmora}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/saver_x_session.sh"

start_x_server 1024x768
watch_maps
for argument in "/p" "/P 4242" "/p:1234"; do
  start_saver preview $argument
  wait_for_exit "$saver" 10 && [[ "$exit_status" == 0 ]] ||
    die "\"$argument\" ended with $exit_status, not 0"
  [[ ! -s "$harness_work/preview.err" ]] || die "\"$argument\" wrote to standard error"
done
sleep 0.5
[[ "$(maps_seen)" == 0 ]] || die "a preview mapped $(maps_seen) window(s)"
finish "preview requests end at once and map no window"
