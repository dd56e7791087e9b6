#!/usr/bin/env bash
# Every real key press ends the saver with status 0, whatever the key.
# Usage: leaving_key.sh path/to/velmora
VELMORA=${1:?usage: $0 path/to/velmora}
source "$(dirname "$0")/saver_x_session.sh"

start_x
xdotool mousemove 500 400
for key in a shift Escape Return F1 space Tab ctrl+q; do
  start_saver saver /s
  saver_window >/dev/null
  sleep 1
  alive "$saver" || fail "the saver ended before the key $key"
  xdotool key "$key"
  wait_exit "$saver" 10
  [[ "$status" == 0 ]] || fail "the key $key left the saver $status"
done
echo "PASS: every key ends the saver"
