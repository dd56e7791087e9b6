#!/usr/bin/env bash
# The five switches in XScreenSaver's own settings, as a user sets them:
# velmora-xscreensaver adds Velmora to the user's ~/.xscreensaver;
# xscreensaver-settings, reading the hack's settings description, opens
# its Settings dialog for Velmora with five boxes, all checked, and once
# each is cleared with the space bar and saved, the daemon runs the hack
# with the five switches off on its command line. At the stroke of three
# no sound comes from it, although the settings file says the strokes are
# on. With that line's first argument turned by hand into
# "--hour-strokes", against a settings file that says off, the stroke is
# heard.
#
# Everything runs in a mount namespace of the script's own, where the
# folders XScreenSaver reads hacks and their descriptions from are copies
# with the program's beside Debian's, so nothing on the machine is
# changed. Creates and removes a throwaway user: runs only as root.
# Usage: xscreensaver_switches.sh VELMORA STAND_IN_HOST SCENE_PLACES MARKER_PLACE_CHECK
set -uo pipefail
if [ "$(id -u)" != 0 ]; then
  echo "SKIP: the daemon runs hacks only for a user this script would have to create"
  exit 77
fi
if [ -z "${VELMORA_PRIVATE_MOUNTS:-}" ]; then
  exec unshare --mount --propagation private env VELMORA_PRIVATE_MOUNTS=1 bash "$0" "$@"
fi
VELMORA=$1 STAND_IN_HOST=$2 SCENE_PLACES=$3 MARKER_PLACE_CHECK=$4
desktop="$(cd "$(dirname "$0")/../../desktop" && pwd)"
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/xscreensaver_daemon.sh"
require_commands xscreensaver-settings xdotool xwininfo parec pactl sox

# The daemon's hack folder and xscreensaver-settings' description folder,
# each a copy with Velmora's added: the hack a link to a copy of the
# program that runs on the clock of the file "clock".
hack_dir=/usr/libexec/xscreensaver config_dir=/usr/share/xscreensaver/config
for folder in "$hack_dir" "$config_dir"; do
  copy="$harness_work/mounts$folder"
  mkdir -p "$copy"
  cp -a "$folder/." "$copy/"
  mount --bind "$copy" "$folder" || die "cannot put a copy over $folder"
done
clock="$harness_work/clock"
echo "2026-12-22 10:35:20" >"$clock"
# An installed package's link, if any, makes way.
rm -f "$hack_dir/velmora"
printf '#!/bin/sh\nexec %s %s "$@"\n' "$(faked_clock_command "$clock")" "$xss_bin/velmora" \
  >"$hack_dir/velmora"
chmod 755 "$hack_dir/velmora"
cp "$desktop/velmora.xml" "$config_dir/velmora.xml"
install -m 755 "$desktop/velmora-xscreensaver" "$xss_bin/velmora-xscreensaver"

start_x_server 1280x800
xss_sound_server
cat >"$xss_home/.xscreensaver" <<'SETTINGS'
timeout:	0:30:00
cycle:		0:00:00
lock:		False
fade:		False
unfade:		False
splash:		False
dpmsEnabled:	False
mode:		one
selected:	0
SETTINGS
chown "$xss_user:" "$xss_home/.xscreensaver"
as_xss_user "$xss_bin/velmora-xscreensaver" add >"$harness_work/add.log" 2>&1 ||
  die "velmora-xscreensaver add failed: $(cat "$harness_work/add.log")"
xss_user_settings "[settings]" "1=1" "4=0"
xss_start_daemon

# The Settings dialog: the window of that name that is not the main one.
as_xss_user xscreensaver-settings >"$harness_work/settings.log" 2>&1 &
settings_pid=$!
harness_track "$settings_pid"
show_on_failure "$harness_work/settings.log"
main=
for _ in $(seq 100); do
  main=$(xdotool search --onlyvisible --name '^XScreenSaver: Velmora Settings$' 2>/dev/null | head -n 1)
  [ -n "$main" ] && break
  sleep 0.1
done
[ -n "$main" ] || die "xscreensaver-settings shows no window for Velmora"
# window_size ID: sets width and height.
window_size() {
  eval "$(xwininfo -id "$1" | awk '/Width:/ { print "width=" $2 } /Height:/ { print "height=" $2 }')"
}
window_size "$main"
# "Settings..." sits under the right-hand pane, three quarters across.
xdotool mousemove --window "$main" $((width * 983 / 1280)) $((height - 116)) click 1
dialog=
for _ in $(seq 50); do
  for id in $(xdotool search --onlyvisible --name '^XScreenSaver: Velmora Settings$' 2>/dev/null); do
    [ "$id" != "$main" ] && dialog=$id
  done
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || die "the Settings button opened no dialog for Velmora"
# With no window manager it opens beside the screen.
xdotool windowmove --sync "$dialog" 100 50
sleep 0.5
xdotool windowfocus --sync "$dialog"
# The focus starts on the first box; each is cleared in turn.
xdotool key space Tab space Tab space Tab space Tab space
sleep 0.3
window_size "$dialog"
xdotool mousemove --window "$dialog" $((width - 57)) $((height - 20)) click 1
all_off="--no-hour-strokes --no-half-hour-chime --no-quarter-chime --no-head-animation --no-mouth-animation"
for _ in $(seq 50); do
  grep -q -- '--no-mouth-animation' "$xss_home/.xscreensaver" && break
  sleep 0.1
done
grep -q -- '--no-mouth-animation' "$xss_home/.xscreensaver" ||
  die "Save in the Settings dialog wrote no switch: $(grep -A 3 '^programs:' "$xss_home/.xscreensaver")"
sleep 0.2
grep -A 3 '^programs:' "$xss_home/.xscreensaver"
# Closed with its Close button, it ends its preview too; a kill would
# leave the preview running.
window_size "$main"
xdotool mousemove --window "$main" $((width - 49)) $((height - 23)) click 1
wait_for_exit "$settings_pid" 10 || fail "xscreensaver-settings did not close"

# hack_sound_at_three: activates the daemon three seconds before three
# o'clock, and sets hack to the copy it starts, senders to the processes
# that sent sound to the server in the nine seconds after, and peak to the
# loudest sample recorded.
hack_sound_at_three() {
  local forks_before streams="$harness_work/streams.txt" recorder
  # Of copies side by side only one plays: none may be left from before.
  for _ in $(seq 50); do
    [ -z "$(xss_saver_pids)" ] && break
    sleep 0.1
  done
  if [ -n "$(xss_saver_pids)" ]; then
    ps -o pid,ppid,etime,args -u "$xss_user"
    die "copies of the saver still run: $(xss_saver_pids)"
  fi
  echo "@2026-12-22 14:59:57" >"$clock"
  as_xss_user timeout 12 parec --device=test_sink.monitor --rate=44100 --channels=1 \
    --format=s16le --latency-msec=10 >"$harness_work/recording.raw" 2>"$harness_work/parec.err" &
  recorder=$!
  harness_track "$recorder"
  show_on_failure "$harness_work/parec.err"
  sleep 0.5
  as_xss_user pactl suspend-sink test_sink 1
  as_xss_user pactl suspend-sink test_sink 0
  forks_before=$(xss_forked_pids | wc -l)
  xss_command -activate
  xss_wait_for_forks $((forks_before + 1))
  hack=${hack_pids[$forks_before]}
  : >"$streams"
  for _ in $(seq 30); do
    as_xss_user pactl list sink-inputs 2>/dev/null |
      sed -n 's/.*application\.process\.id = "\([0-9]*\)".*/\1/p' >>"$streams"
    sleep 0.3
  done
  wait "$recorder" 2>/dev/null
  senders=$(sort -u "$streams" | tr '\n' ' ')
  peak=$(sox -t raw -r 44100 -e signed -b 16 -c 1 "$harness_work/recording.raw" -n stat 2>&1 |
    awk '/^Maximum amplitude/ { print $3 }')
  process_alive "$hack" || fail "the hack ended by itself"
  xss_command -deactivate
  for _ in $(seq 50); do
    process_alive "$hack" || break
    sleep 0.1
  done
}

hack_sound_at_three
echo "all off in XScreenSaver, strokes on in the file: hack $hack, sound from ${senders:-nobody}, peak ${peak:-none}"
# The command as the daemon read it: the entry's lines joined.
grep -q "forked \"velmora --root $all_off\" in pid $hack " "$xss_log" ||
  fail "the daemon did not run the hack with the dialog's five switches off"
[ -z "$senders" ] || fail "sound came from ${senders} with the strokes switched off in XScreenSaver"
awk -v p="${peak:-1}" 'BEGIN { exit !(p < 0.01) }' || fail "a stroke was heard: peak ${peak:-none}"

# The other way round, from a hand-written line.
sed -i 's/--no-hour-strokes/--hour-strokes/' "$xss_home/.xscreensaver"
xss_user_settings "[settings]" "1=0" "4=0"
sleep 1.1
hack_sound_at_three
echo "strokes on in the line, off in the file: hack $hack, sound from ${senders:-nobody}, peak ${peak:-none}"
grep -q "forked \"velmora --root ${all_off/--no-hour/--hour}\" in pid $hack " "$xss_log" ||
  fail "the daemon did not run the hack with --hour-strokes"
[ "$senders" = "$hack " ] || fail "the sound came from ${senders:-nobody}, not from the hack $hack alone"
awk -v p="${peak:-0}" 'BEGIN { exit !(p > 0.05) }' || fail "the stroke of three was not heard"
finish "XScreenSaver's Settings dialog switches the five off, a hand-written argument the strokes on"
