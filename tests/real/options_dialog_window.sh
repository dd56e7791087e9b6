#!/bin/bash
# "velmora /c" on a real X server maps one window, the options dialog,
# centred on the screen at its size in pixels, and never the saver window,
# neither while the dialog shows nor after it is closed by Esc or by a
# close request from the window system, which also writes nothing. The
# dialog's picture is kept as options_dialog.png in the folder given.
# Usage: options_dialog_window.sh PROGRAM ARTEFACT_DIR CLOSE_REQUEST_TOOL

set -o pipefail
VELMORA=${1:?usage: $0 PROGRAM ARTEFACT_DIR CLOSE_REQUEST_TOOL}
artefacts=${2:?usage: $0 PROGRAM ARTEFACT_DIR CLOSE_REQUEST_TOOL}
close_request=${3:?usage: $0 PROGRAM ARTEFACT_DIR CLOSE_REQUEST_TOOL}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/options_dialog_lib.sh"
require_commands xprop import identify
mkdir -p "$artefacts"
dialogs=()

start_x_server 1280x1024
# Every window mapped on the screen, from before the program starts until
# after it has ended.
watch_maps

start_program /c
if ! wait_for_dialog; then
  die "no dialog titled 'Velmora options.' appeared"
fi
# Long enough for a saver window that would follow the dialog to show.
sleep 1

eval "$(xdotool getwindowgeometry --shell "$dialog_wid")"
# 4470 x 1530 twips at 96 DPI, centred on the 1280 x 1024 screen.
[ "$WIDTH" = 298 ] && [ "$HEIGHT" = 102 ] || fail "dialog is ${WIDTH}x${HEIGHT}, not 298x102"
[ "$X" = 491 ] && [ "$Y" = 461 ] || fail "dialog is at $X,$Y, not centred at 491,461"

# What a window manager would be told: a fixed size, no close, minimise or
# maximise function, no system menu or buttons, and the program's icon.
hints=$(xprop -id "$dialog_wid" WM_NORMAL_HINTS)
grep -q 'minimum size: 298 by 102' <<<"$hints" && grep -q 'maximum size: 298 by 102' <<<"$hints" ||
  fail "the dialog's size is not fixed at 298x102: $hints"
motif=$(xprop -id "$dialog_wid" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ' ')
IFS=, read -r motif_flags motif_functions motif_decorations _ <<<"$motif"
if [ -z "$motif" ] || (( (motif_flags & 1) == 0 )); then
  fail "the dialog leaves every window function to the window manager ($motif)"
elif (( motif_functions & (0x01 | 0x08 | 0x10 | 0x20) )); then
  fail "the dialog offers close, minimise or maximise ($motif)"
elif (( (motif_flags & 2) && (motif_decorations & (0x01 | 0x10 | 0x20 | 0x40)) )); then
  fail "the dialog asks for a system menu or title buttons ($motif)"
fi
# All of xprop's output is read: grep -q would stop at the first line and
# leave xprop, still printing the large icon, to die of SIGPIPE, which
# pipefail takes for a failure.
xprop -id "$dialog_wid" _NET_WM_ICON | grep 'Icon (' >/dev/null || fail "the dialog has no icon"

shot=$artefacts/options_dialog.png
import -window "$dialog_wid" "$shot"
colours=$(identify -format '%k' "$shot" 2>/dev/null)
[ "${colours:-0}" -gt 8 ] || fail "the screenshot $shot holds ${colours:-no} colours"
echo "screenshot: $shot"

dialogs+=("$dialog_wid")
type_keys Escape
wait_for_exit "$program_pid" 10 || fail "the program still runs after Esc"

write_settings "[settings]" "1=0" "3=2"
cp "$settings_file" "$harness_work/before.ini"
start_program /c
if wait_for_dialog; then
  dialogs+=("$dialog_wid")
  "$close_request" "$dialog_wid" || fail "the close request could not be sent"
  if ! wait_for_exit "$program_pid" 10; then
    fail "the program still runs after the window system closed the dialog"
  elif [ "$exit_status" != 0 ]; then
    fail "closed by the window system, the program ended with status $exit_status"
  fi
  cmp -s "$harness_work/before.ini" "$settings_file" ||
    fail "closing the dialog changed the settings: $(stored_switches)"
else
  fail "no dialog appeared on the second start"
fi
sleep 0.5

# xev gives each map as "MapNotify event, ... window ROOT," and, on the
# next line, "event ROOT, window MAPPED, override ...".
mapped=$(grep -A1 '^MapNotify event' "$harness_work/maps.log" | grep -o 'event 0x[0-9a-f]*, window 0x[0-9a-f]*' | awk '{ print $4 }')
mapped_ids=()
for id in $mapped; do mapped_ids+=("$(printf '%d' "$id")"); done
[ "${mapped_ids[*]}" = "${dialogs[*]}" ] ||
  fail "windows mapped: ${mapped_ids[*]:-none}; the dialogs were: ${dialogs[*]:-none}"

finish
