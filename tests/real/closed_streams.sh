#!/usr/bin/env bash
# Launchers close the saver's standard streams before they start it (as
# xautolock closes its output and error). With standard input, output or
# error closed, output and error both, and all three, on one monitor and
# on two: "/s" shows
# its scene on the primary monitor and covers the other, and ends on a key
# and on SIGTERM; hacks in stand-in windows show their scenes and end on
# SIGTERM. The end comes by the signal, as with open streams.
# Usage: closed_streams.sh VELMORA STAND_IN_HOST SCENE_PLACES MARKER_PLACE_CHECK
set -uo pipefail
VELMORA=$1 STAND_IN_HOST=$2
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/saver_x_session.sh"
source "$(dirname "$0")/hack_session.sh"
source "$(dirname "$0")/two_monitors.sh"

# start_closed CLOSED ARGUMENTS...: starts the program with the standard
# streams CLOSED names (0, 1, 2, 12 or all) closed; sets saver.
start_closed() {
  local closed=$1
  shift
  case $closed in
    0) "$VELMORA" "$@" <&- >/dev/null 2>&1 & ;;
    1) "$VELMORA" "$@" >&- 2>/dev/null </dev/null & ;;
    2) "$VELMORA" "$@" 2>&- >/dev/null </dev/null & ;;
    12) "$VELMORA" "$@" >&- 2>&- </dev/null & ;;
    all) "$VELMORA" "$@" <&- >&- 2>&- & ;;
  esac
  saver=$!
  harness_track "$saver"
}

# shows_drawing AREA: waits up to ten seconds for something other than
# black in that area of the screen (WxH+X+Y; the root window is black).
shows_drawing() {
  for _ in $(seq 40); do
    screenshot "$harness_work/shot.xwd"
    [ "$(imagemagick convert "$harness_work/shot.xwd" -crop "$1" -format '%[max]' info:)" != 0 ] &&
      return 0
    sleep 0.25
  done
  return 1
}

# ends_by CAUSE WHAT: ends the running $saver by a key ("key") or by
# SIGTERM ("TERM"), and checks how it ended: status 0 on a key, by the
# signal (143) on SIGTERM.
ends_by() {
  local expected
  if [ "$1" = key ]; then
    xdotool key a
    expected=0
  else
    kill -TERM "$saver"
    expected=143
  fi
  wait_for_exit "$saver" 5 || die "$2 still runs after the $1"
  [ "$exit_status" = "$expected" ] || fail "$2 ended with $exit_status on the $1, not $expected"
}

# saver_runs MONITORS PRIMARY_AREA: with its streams open, "/s" shows the
# scene in PRIMARY_AREA and writes nothing (a warning is what lands in the
# X connection when the streams are closed); then for each way of closing
# the streams, it shows the scene and ends on a key, then on SIGTERM.
saver_runs() {
  local closed ending
  xdotool mousemove 10 10
  start_saver "open-$1" /s
  shows_drawing "$2" || die "/s on $1 showed no scene on the primary monitor"
  sleep 0.5
  ends_by key "/s on $1"
  [ -s "$harness_work/open-$1.err" ] && fail "/s on $1 wrote on standard error"
  for closed in 0 1 2 12 all; do
    for ending in key TERM; do
      xdotool mousemove 10 10
      start_closed "$closed" /s
      shows_drawing "$2" ||
        die "/s with $closed closed on $1 showed no scene on the primary monitor"
      sleep 0.3
      ends_by "$ending" "/s with $closed closed on $1"
    done
  done
}

# hacks_run MONITORS: for each way of closing the streams, one hack in each
# stand-in window of hosts shows its scene in its area of areas and ends on
# SIGTERM.
hacks_run() {
  local monitors=$1 closed i
  shift
  for closed in 0 1 2 12 all; do
    local hacks=()
    for i in "${!hosts[@]}"; do
      start_closed "$closed" --window-id "${hosts[$i]}"
      hacks+=("$saver")
    done
    for i in "${!hosts[@]}"; do
      shows_drawing "${areas[$i]}" ||
        die "the hack with $closed closed on $monitors drew nothing in ${areas[$i]}"
    done
    for saver in "${hacks[@]}"; do
      ends_by TERM "a hack with $closed closed on $monitors"
    done
  done
}

start_x_server 1024x768
saver_runs one-monitor 1024x768+0+0
start_host 640 400 100 100
hosts=("$host_id") areas=(640x400+100+100)
hacks_run "one monitor"
stop_processes "$host_pid" "$x_server_pid"

start_two_monitors
saver_runs two-monitors 1920x1080+0+0
start_host 800 600 100 100
hosts=("$host_id") areas=(800x600+100+100)
start_host 640 480 2100 100
hosts+=("$host_id") areas+=(640x480+2100+100)
hacks_run "two monitors"
finish "the scene shows and the program ends with any standard stream closed"
