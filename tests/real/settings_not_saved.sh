#!/bin/bash
# Ok when the settings cannot be written: the built program tells the user
# in a message box over the dialog, which stays open; the settings file
# keeps every byte it had and nothing is left beside it. Esc then ends the
# program with status 0. The ways to fail, each made inside the script's
# own folder: a full disk (a small tmpfs, as root) and a folder that may
# not be written (made read-only: a read-only mount of it as root, its mode
# otherwise).
# Usage: settings_not_saved.sh PROGRAM

set -o pipefail
VELMORA=${1:?usage: $0 PROGRAM}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/options_dialog_lib.sh"
require_commands xprop cmp mount umount findmnt
folder=$(dirname "$settings_file")
old_text=$'[settings]\n1=0\n2=2\n3=0\n4=1\n5=0'

# The mounts are let go before the harness removes the folder that holds
# them.
mounted=()
unmount_all() {
  local status=$? point
  for point in "${mounted[@]}"; do
    umount -l "$point" 2>/dev/null
  done
  (exit "$status")
  harness_cleanup
}
trap unmount_all EXIT

start_x_server 1024x768

# Ok on a dialog over the file as it is, then what the user was told, the
# bytes and the folder.
ok_is_not_saved() {
  local name=$1
  cp "$settings_file" "$harness_work/before.ini"
  local names_before
  names_before=$(ls -A "$folder" | grep -vx "\.velmora\.ini\.lock")
  start_program /c
  if ! wait_for_dialog; then
    fail "$name: no dialog appeared"
    return
  fi
  type_keys space Return
  told_not_saved_then_cancel "$name"
  cmp -s "$harness_work/before.ini" "$settings_file" ||
    fail "$name: the settings file changed: $(stored_switches)"
  [ "$(ls -A "$folder" | grep -vx "\.velmora\.ini\.lock")" = "$names_before" ] ||
    fail "$name: files made or left beside the settings: $(ls -A "$folder" | tr '\n' ' ')"
  echo "ran: $name"
}

if [ "$(id -u)" = 0 ] && mkdir -p "$folder" &&
  mount -t tmpfs -o size=64k,mode=0700 tmpfs "$folder"; then
  mounted+=("$folder")
  write_settings "$old_text"
  # The lock file is made while there is room: what fails is the new text.
  yes 'filler' | head -c 1M >"$folder/filler" 2>/dev/null
  ok_is_not_saved "a full disk"
  umount "$folder" && mounted=()
else
  echo "skipped: a full disk (needs root and a tmpfs)"
fi

rm -rf "$folder"
write_settings "$old_text"
if [ "$(id -u)" = 0 ]; then
  mount --bind "$folder" "$folder" && mounted+=("$folder") &&
    mount -o remount,bind,ro "$folder" || die "the settings folder could not be made read-only"
else
  chmod 0555 "$folder"
fi
ok_is_not_saved "a folder that may not be written"
finish "Ok that cannot save says so in a message box, keeps the dialog and the file"
