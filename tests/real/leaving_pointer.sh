#!/usr/bin/env bash
# A pointer moved by one pixel, in x alone or in y alone, ends the saver;
# clicks and the wheel do not, and the saver still ends on a move after
# them. Usage: leaving_pointer.sh path/to/velmora
VELMORA=${1:?usage: $0 path/to/velmora}
source "$(dirname "$0")/saver_x_session.sh"

start_x

# start_still_saver: the saver, shown and settled under a pointer that
# stands still.
start_still_saver() {
  xdotool mousemove 400 300
  start_saver saver /s
  saver_window >/dev/null
  sleep 1
  alive "$saver" || fail "the saver ended by itself under a still pointer"
}

for move in "1 0" "0 1" "-1 0" "0 -1"; do
  start_still_saver
  xdotool mousemove_relative -- $move
  wait_exit "$saver" 10
  [[ "$status" == 0 ]] || fail "a move by ($move) left the saver $status"
done

start_still_saver
for input in "click 1" "click 2" "click 3" "click 4" "click 5" "mousedown 1" "mouseup 1" \
             "click --repeat 2 1"; do
  xdotool $input
  sleep 0.5
  alive "$saver" || fail "\"xdotool $input\" ended the saver"
done
xdotool mousemove_relative 1 0
wait_exit "$saver" 10
[[ "$status" == 0 ]] || fail "a move after the clicks left the saver $status"
echo "PASS: one pixel ends the saver, clicks and the wheel do not"
