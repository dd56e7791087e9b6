#!/usr/bin/env bash
# Every real key press ends the saver with status 0, whatever the key.
# Usage: leaving_key.sh path/to/velmora
set -euo pipefail
VELMORA=${1:?usage: $0 path/to/velmora}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/saver_x_session.sh"

start_x_server 1024x768
xdotool mousemove 500 400
for key in a shift Escape Return F1 space Tab ctrl+q; do
  start_saver saver /s
  wait_for_saver_window
  sleep 1
  process_alive "$saver" || die "the saver ended before the key $key"
  xdotool key "$key"
  wait_for_exit "$saver" 10 && [[ "$exit_status" == 0 ]] ||
    die "the key $key left the saver $exit_status"
done
finish "every key ends the saver"
