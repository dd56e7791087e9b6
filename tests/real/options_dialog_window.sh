#!/bin/bash
# "velmora /c" on a real X server maps one window, the options dialog,
# centred on the screen at its size in pixels, and never the saver window;
# the dialog's picture is kept as options_dialog.png in the folder given.
# Usage: options_dialog_window.sh PROGRAM ARTEFACT_DIR

source "$(dirname "$0")/options_dialog_lib.sh"
artefacts=$2
mkdir -p "$artefacts"

# Every window mapped on the screen, from before the program starts until
# after it has ended.
map_log=$dialog_work/maps.log
stdbuf -oL xev -root -event substructure >"$map_log" 2>&1 &
dialog_pids+=($!)
sleep 0.5

start_program /c
if ! wait_for_dialog; then
  fail "no dialog titled 'Velmora options.' appeared"
  cat "$dialog_work/program.log"
  finish
fi
# Long enough for a saver window that would follow the dialog to show.
sleep 1

eval "$(xdotool getwindowgeometry --shell "$dialog_wid")"
# 4470 x 1530 twips at 96 DPI, centred on the 1280 x 1024 screen.
[ "$WIDTH" = 298 ] && [ "$HEIGHT" = 102 ] || fail "dialog is ${WIDTH}x${HEIGHT}, not 298x102"
[ "$X" = 491 ] && [ "$Y" = 461 ] || fail "dialog is at $X,$Y, not centred at 491,461"

shot=$artefacts/options_dialog.png
import -window "$dialog_wid" "$shot"
colours=$(identify -format '%k' "$shot" 2>/dev/null)
[ "${colours:-0}" -gt 8 ] || fail "the screenshot $shot holds ${colours:-no} colours"
echo "screenshot: $shot"

type_keys Escape
wait_for_end || fail "the program still runs after Esc"
sleep 0.5

# xev gives each map as "MapNotify event, ... window ROOT," and, on the
# next line, "event ROOT, window MAPPED, override ...".
mapped=$(grep -A1 '^MapNotify event' "$map_log" | grep -o 'event 0x[0-9a-f]*, window 0x[0-9a-f]*' | awk '{ print $4 }')
count=$(printf '%s\n' "$mapped" | grep -c .)
[ "$count" = 1 ] || fail "$count windows were mapped: $(echo $mapped)"
[ "$(printf '%d' "$(printf '%s\n' "$mapped" | head -n 1)")" = "$dialog_wid" ] ||
  fail "the window mapped was not the dialog ($dialog_wid): $(echo $mapped)"

finish
