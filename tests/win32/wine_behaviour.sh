#!/bin/bash
# Velmora.scr under Wine on an X server (Xvfb, no window manager) of the
# script's own, with a private PulseAudio null sink and one Wine prefix
# made here, in the script's work folder:
#  - "/p 1234" ends at once and maps nothing;
#  - "/s" maps one window covering the screen, top-most and kept out of the
#    task bar, with no visible pointer (the X server's cursor image through
#    XFixes), and at a faked 10:35:20 the hand markers lie where
#    tests/real/scene_hands.sh expects them on Linux;
#  - a second "/s" ends at once; a click leaves the saver running, a key
#    ends it, and so does a pointer move of one pixel;
#  - an hour change sounds three strokes a second apart at 03:00, and the
#    half-hour chime at 03:30 sounds as long as sound 102 (1.08 s);
#  - "/c" shows the options dialog: Return writes the five values under
#    HKCU\Software\Velmora\settings, Esc writes nothing, a stored "2"
#    survives Return.
#
# Usage: wine_behaviour.sh VELMORA.SCR HOST_TOOLS_DIR
# HOST_TOOLS_DIR holds the Linux build's scene_places, marker_place_check,
# recording_onsets and x_cursor_image (build/tests). With VELMORA_SCREENSHOT_DIR set, the
# screenshots of the saver and of the dialog are kept there.
set -o pipefail
scr=$(realpath "$1")
tools=$(realpath "$2")
. "$(dirname "$0")/../real/harness.sh"
. "$(dirname "$0")/wine_session.sh"
require_commands xwd xprop xwininfo parec pactl sox
for tool in scene_places marker_place_check recording_onsets x_cursor_image; do
  [ -x "$tools/$tool" ] || die "$tools/$tool is missing: build the Linux tests first"
done

start_x_server 1024x768
start_sound_server
cd "$harness_work" || exit 1
started=$(date +%s)
make_prefix

settings_key='HKCU\Software\Velmora\settings'
# The head stays still, so nothing but the dial and the hands paints.
wine reg add "$settings_key" /v 4 /t REG_SZ /d 0 /f >/dev/null 2>&1 || die "cannot write the registry"

# The mapped windows on the screen, the root left out.
visible_windows() {
  local root
  root=$(printf '%d' "$(xwininfo -root | awk '/Window id:/ { print $4 }')")
  xdotool search --onlyvisible --maxdepth 1 --name '' 2>/dev/null | grep -vcx "$root"
}

# --- /p: ends at once, maps nothing ------------------------------------------
watch_maps
maps_before=$(maps_seen)
t0=$(date +%s%N)
start_scr preview /p 1234
if wait_for_exit "$saver" 10; then
  elapsed=$(( ($(date +%s%N) - t0) / 1000000 ))
  echo "/p 1234 ended with status $exit_status after $elapsed ms"
  [ "$exit_status" = 0 ] || fail "/p ended with status $exit_status"
  (( elapsed < 5000 )) || fail "/p took $elapsed ms to end"
else
  fail "/p 1234 still runs after ten seconds"
fi
sleep 0.5
[ "$(maps_seen)" = "$maps_before" ] || fail "/p mapped a window"

# --- /s at 10:35:20: window, pointer, hands -----------------------------------
xdotool mousemove 512 384
sleep 0.2
read -r _ _ root_pointer < <("$tools/x_cursor_image") || die "cannot read the cursor image"
(( root_pointer > 0 )) || die "the X server shows no pointer at all before the saver: cannot check"

start_scr_at saver "2026-12-22 10:35:20" /s
wait_for_window '^Form1$' "$saver" || die "no saver window appeared"
saver_wid=$window_id
geometry=$(xwininfo -id "$saver_wid" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
  /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x "," y " " w "x" h}')
echo "saver window $geometry"
[ "$geometry" = "0,0 1024x768" ] || fail "the saver window covers $geometry, not the screen"
[ "$(visible_windows)" = 1 ] || fail "$(visible_windows) windows show, not one"
state=$(xprop -id "$saver_wid" _NET_WM_STATE)
[[ "$state" == *_NET_WM_STATE_ABOVE* ]] || fail "the saver window is not top-most: $state"
[[ "$state" == *_NET_WM_STATE_SKIP_TASKBAR* ]] || fail "the saver window is in the task bar: $state"

# Where the scene's own layout puts every ball.
read -r -a places <<<"$("$tools/scene_places" --every 1024 768 10:35:20)"
[ "${#places[@]}" -gt 0 ] || die "scene_places gave no balls"
found=no
for _ in $(seq 40); do
  sleep 0.25
  xwd -root -silent >shot.xwd
  imagemagick convert shot.xwd shot.png
  if QT_QPA_PLATFORM=offscreen "$tools/marker_place_check" shot.png "${places[@]}" \
      >places.txt 2>&1; then
    found=yes
    break
  fi
done
cat places.txt
[ "$found" = yes ] || fail "the hands of 10:35:20 are not where they lie on Linux"
if [ -n "${VELMORA_SCREENSHOT_DIR:-}" ]; then
  mkdir -p "$VELMORA_SCREENSHOT_DIR" && cp shot.png "$VELMORA_SCREENSHOT_DIR/windows_saver.png"
fi

read -r cursor_width cursor_height cursor_visible < <("$tools/x_cursor_image")
echo "cursor over the saver: ${cursor_width}x$cursor_height, $cursor_visible visible pixels"
[ "$cursor_visible" = 0 ] || fail "$cursor_visible pixels of the pointer show over the saver"

# A second copy ends at once, showing nothing.
maps_before=$(maps_seen)
start_tracked second wine "$scr" /s
if wait_for_exit "$tracked_pid" 10; then
  [ "$exit_status" = 0 ] || fail "the second copy ended with status $exit_status"
else
  fail "a second /s still runs beside the first"
fi
[ "$(maps_seen)" = "$maps_before" ] || fail "the second copy mapped a window"

# A click is no move; a key ends the saver.
xdotool click 1
sleep 1.5
if ! process_alive "$saver"; then
  wait_for_exit "$saver" 1
  fail "a click ended the saver (status $exit_status)"
fi
focus "$saver_wid" || fail "the saver window never took the focus"
xdotool key a
if wait_for_exit "$saver" 5; then
  [ "$exit_status" = 0 ] || fail "the saver ended with status $exit_status on a key"
else
  fail "a key did not end the saver"
fi

# --- a one-pixel move ends it ---------------------------------------------------
start_scr moving /s
wait_for_window '^Form1$' "$saver" || die "no saver window appeared for the move"
sleep 1
process_alive "$saver" || fail "the saver ended by itself"
xdotool mousemove 513 384
if wait_for_exit "$saver" 5; then
  [ "$exit_status" = 0 ] || fail "the saver ended with status $exit_status on a move"
else
  fail "a one-pixel move did not end the saver"
fi

# --- sounds -----------------------------------------------------------------------
# record NAME SECONDS TIME: runs the saver with its wall clock set to TIME
# (UTC) as it starts, and records the sink for SECONDS, from before the
# saver starts. The clock is an offset from the real one, so the saver and
# the prefix's server, started at different moments, keep the same time.
record() {
  local name=$1 seconds=$2 clock offset recorder
  offset=$(( $(date -u -d "$3" +%s) - $(date +%s) ))
  if (( offset < 0 )); then clock="$offset"; else clock="+$offset"; fi
  parec --device=test_sink.monitor --rate=44100 --channels=1 --format=s16le \
    --latency-msec=20 >"$name.raw" 2>"$name.parec.err" &
  recorder=$!
  harness_track "$recorder"
  for _ in $(seq 50); do
    [ -s "$name.raw" ] && break
    sleep 0.1
  done
  start_scr_at "$name" "$clock" /s
  sleep "$seconds"
  process_alive "$saver" || fail "the saver ended while it chimed ($name)"
  stop_processes "$saver"
  sleep 0.5
  stop_processes "$recorder"
}

record strokes 11 "2026-12-22 02:59:55"
"$tools/recording_onsets" strokes.raw >strokes.txt
mapfile -t onsets < <(awk '{ print $1 }' strokes.txt)
echo "hour strokes at ${onsets[*]} s of the recording"
if (( ${#onsets[@]} != 3 )); then
  fail "expected three strokes at 03:00, heard ${#onsets[@]}"
else
  for i in 1 2; do
    gap=$(awk -v a="${onsets[i-1]}" -v b="${onsets[i]}" 'BEGIN { printf "%.0f", (b - a) * 1000 }')
    echo "stroke $((i + 1)) came $gap ms after stroke $i"
    (( gap >= 850 && gap <= 1150 )) || fail "strokes $i and $((i + 1)) are $gap ms apart, not a second"
  done
fi

record half_hour 8 "2026-12-22 03:29:56"
"$tools/recording_onsets" half_hour.raw >half_hour.txt
sox -t raw -r 44100 -e signed -b 16 -c 1 half_hour.raw half_hour_sound.wav \
  silence 1 0.001 0.01% reverse silence 1 0.001 0.01% reverse 2>sox.err
length=$(soxi -D half_hour_sound.wav 2>/dev/null || echo 0)
echo "half-hour chime: $(wc -l <half_hour.txt) onset(s), $length s of sound"
[ "$(wc -l <half_hour.txt)" = 1 ] || fail "expected one half-hour chime, heard $(wc -l <half_hour.txt) onsets"
awk -v l="$length" 'BEGIN { exit !(l >= 1.03 && l <= 1.13) }' ||
  fail "the half-hour chime sounded $length s, not 1.08 s"

# --- /c: the options dialog ----------------------------------------------------------
# dialog NAME KEY...: opens the dialog, presses the KEYs (the last one
# ends it), waits for the end.
dialog() {
  local name=$1
  shift
  start_scr "$name" /c
  wait_for_window '^Velmora options\.$' "$saver" || { fail "no options dialog appeared ($1)"; return; }
  dialog_wid=$window_id
  if [ -n "${VELMORA_SCREENSHOT_DIR:-}" ] && [ "$name" = dialog_return ]; then
    sleep 0.5
    xwd -id "$dialog_wid" -silent >dialog.xwd && imagemagick convert dialog.xwd "$VELMORA_SCREENSHOT_DIR/windows_dialog_bare.png"
  fi
  focus "$dialog_wid" || fail "the dialog never took the focus ($name)"
  xdotool key --delay 100 "$@"
  if wait_for_exit "$saver" 5; then
    [ "$exit_status" = 0 ] || fail "the dialog ended with status $exit_status on $*"
  else
    fail "$* did not end the dialog ($name)"
  fi
}
stored() {
  wine reg query "$settings_key" 2>/dev/null | tr -d '\r' |
    awk '$2 == "REG_SZ" { printf "%s=%s ", $1, $3 }'
}

wine reg delete "$settings_key" /f >/dev/null 2>&1
dialog dialog_return Return
echo "after Return: $(stored)"
[ "$(stored)" = "1=1 2=1 3=1 4=1 5=1 " ] || fail "Return wrote '$(stored)', not five 1s"

wine reg delete "$settings_key" /f >/dev/null 2>&1
dialog dialog_escape Escape
echo "after Esc: '$(stored)'"
[ -z "$(stored)" ] || fail "Esc wrote '$(stored)'"

wine reg add "$settings_key" /v 2 /t REG_SZ /d 2 /f >/dev/null 2>&1
dialog dialog_grayed Return
echo "a stored 2, then Return: $(stored)"
[ "$(stored)" = "1=1 2=2 3=1 4=1 5=1 " ] || fail "Return after a stored 2 wrote '$(stored)'"

# A click (Space on Check1, which has the focus) checks a grayed box;
# later clicks move it between checked and clear; the dialog never grays a
# box itself. Each row: the stored text of key 1 (- for none), the Spaces,
# and what Return then stores under key 1.
while read -r before spaces after; do
  wine reg delete "$settings_key" /f >/dev/null 2>&1
  [ "$before" = - ] || wine reg add "$settings_key" /v 1 /t REG_SZ /d "$before" /f >/dev/null 2>&1
  keys=()
  for ((i = 0; i < spaces; ++i)); do keys+=(space); done
  dialog "dialog_click_${before}_$spaces" "${keys[@]}" Return
  got=$(stored | tr ' ' '\n' | grep '^1=')
  echo "key 1 stored $before, $spaces Space, then Return: $got"
  [ "$got" = "1=$after" ] || fail "key 1 stored $before and $spaces Space stored '$got', not 1=$after"
done <<'ROWS'
- 1 0
- 2 1
- 3 0
2 0 2
2 1 1
2 2 0
0 1 1
ROWS

echo "whole run: $(( $(date +%s) - started )) s"
finish "Velmora.scr under Wine: preview, saver window, pointer, hands, leaving, one copy, chimes, dialog"
