#!/bin/bash
# Where the built program keeps its settings, for each environment: the
# folder XDG_CONFIG_HOME names, byte for byte even when it is no UTF-8;
# ~/.config without it; and, with HOME unset as well, none at all: Ok then
# says in a message box that the switches were not saved, and nothing is
# made outside the script's folder. Run as root, that case runs in a mount
# namespace of its own in which everything but the script's folder is
# read-only, so that a program that would write /.config cannot; every
# case runs traced, and the trace shows where the program tried to write.
# Usage: settings_folder_environment.sh PROGRAM

set -o pipefail
VELMORA=${1:?usage: $0 PROGRAM}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/options_dialog_lib.sh"
require_commands strace xprop unshare mount
trace=$harness_work/files.trace
show_on_failure "$trace"
start_x_server 1024x768

# start_traced ENV_ARGUMENTS...: "/c" under env with those arguments,
# traced for every call that makes, opens or moves a file.
start_traced() {
  local traced=(strace -f -qq -o "$trace"
    -e trace=mkdir,mkdirat,open,openat,creat,rename,renameat,renameat2,link,linkat,symlink,symlinkat
    "$VELMORA" /c)
  if [ "$(id -u)" = 0 ]; then
    start_tracked program env "$@" unshare --mount --propagation private sh -c \
      'mount --bind "$0" "$0" && mount -o remount,bind,ro / && exec "$@"' "$harness_work" \
      "${traced[@]}"
  else
    start_tracked program env "$@" "${traced[@]}"
  fi
  program_pid=$tracked_pid
}

# The traced calls that would make or change a file outside the script's
# folder: a folder made, a file opened to be written or made, moved or
# linked.
written_outside() {
  grep -E '(mkdir|creat|rename|link)[a-z0-9]*\(|open(at)?\(.*O_(WRONLY|RDWR|CREAT)' "$trace" |
    grep -v "\"$harness_work/" || true
}

# ok_keeps_in NAME FILE ENV_ARGUMENTS...: the dialog shows the switches
# FILE holds, and Ok, after a click on Check1, writes them back to FILE,
# and nowhere else, with Check1's changed.
ok_keeps_in() {
  local name=$1 file=$2
  shift 2
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "[settings]" "1=0" "2=2" "3=0" "4=1" "5=0" >"$file"
  start_traced "$@"
  if ! wait_for_dialog; then
    fail "$name: no dialog appeared"
    return
  fi
  type_keys space Return
  wait_for_exit "$program_pid" 10 && [ "$exit_status" = 0 ] || fail "$name: Ok ended with $exit_status"
  local stored
  stored=$(settings_file=$file stored_switches)
  [ "$stored" = "1=1 2=2 3=0 4=1 5=0" ] || fail "$name: $file holds '$stored'"
  local outside
  outside=$(written_outside)
  [ -z "$outside" ] || fail "$name: tried files outside the script's folder: $outside"
  echo "ran: $name"
}

# Not UTF-8: \xff and \xfe never are, \xe9 alone is Latin-1's e acute.
bytes_folder=$harness_work/$'conf\xff\xfe-\xe9'
ok_keeps_in "XDG_CONFIG_HOME as bytes that are not UTF-8" "$bytes_folder/velmora/velmora.ini" \
  XDG_CONFIG_HOME="$bytes_folder"
found=$(find "$harness_work" -mindepth 1 -maxdepth 1 -name 'conf*' -printf '%f\n' | od -An -c | tr -s ' ')
[ "$found" = " c o n f 377 376 - 351 \n" ] ||
  fail "the folders named conf... in the script's folder are, byte by byte:$found"

ok_keeps_in "HOME without XDG_CONFIG_HOME" "$harness_work/other-home/.config/velmora/velmora.ini" \
  -u XDG_CONFIG_HOME HOME="$harness_work/other-home"

start_traced -u HOME -u XDG_CONFIG_HOME
if wait_for_dialog; then
  type_keys space Return
  told_not_saved_then_cancel "HOME unset"
else
  fail "HOME unset: no dialog appeared"
fi
outside=$(written_outside)
[ -z "$outside" ] || fail "HOME unset: tried files outside a home: $outside"
finish "the settings folder of each environment, and none without a home"
