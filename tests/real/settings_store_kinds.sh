#!/bin/bash
# Whatever lies at the settings file's path (a file, links good and bad, a
# FIFO, a device node, a folder, damaged text), the built program never
# hangs on it: "/s" shows the saver and ends on a key, "/c" shows the
# dialog, and its Ok leaves the path the same kind of thing, holding
# either the switches the dialog showed or exactly the bytes it held; in
# the second case a message box says the switches were not saved.
# The fixtures are made in the script's own folder. Usage:
# settings_store_kinds.sh PROGRAM

VELMORA=${1:?usage: $0 PROGRAM}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/saver_x_session.sh"
source "$(dirname "$0")/options_dialog_lib.sh"
require_commands mkfifo mknod stat cmp head yes
start_x_server 1024x768
folder=$(dirname "$settings_file")

# What lies at the path, as a write could change it.
kind_at() {
  local prefix=
  if [ -L "$1" ]; then
    prefix="link to "
    [ -e "$1" ] || { echo "${prefix}nothing"; return; }
  elif [ ! -e "$1" ]; then
    echo nothing
    return
  fi
  echo "$prefix$(stat -L -c %F "$1")"
}

# The milliseconds since the epoch, to say how long a step took.
now_ms() { date +%s%3N; }

# A run of the saver: shown, ended by a key.
saver_ends_on_a_key() {
  local name=$1 started
  started=$(now_ms)
  start_saver saver /s
  if ! wait_for_window '^Form1$' "$saver"; then
    fail "$name: no saver window appeared"
    stop_processes "$saver"
    return
  fi
  echo "$name: saver shown after $(($(now_ms) - started)) ms"
  sleep 0.5
  xdotool key a
  wait_for_exit "$saver" 10 && [ "$exit_status" = 0 ] ||
    fail "$name: the saver did not end on a key: $exit_status"
}

# A run of the dialog, left by Ok (Enter); then the path and its bytes.
dialog_ok_keeps_the_path() {
  local name=$1 expected=$2 kind_before started
  kind_before=$(kind_at "$settings_file")
  rm -f "$harness_work/before.ini"
  [ -f "$settings_file" ] && cp "$settings_file" "$harness_work/before.ini"
  started=$(now_ms)
  start_program /c
  if ! wait_for_dialog; then
    fail "$name: no dialog appeared"
    stop_processes "$program_pid"
    return
  fi
  echo "$name: dialog shown after $(($(now_ms) - started)) ms"
  type_keys Return
  if [ "$expected" = unchanged ]; then
    told_not_saved_then_cancel "$name"
  else
    wait_for_exit "$program_pid" 10 && [ "$exit_status" = 0 ] ||
      fail "$name: Ok did not end the program: $exit_status"
  fi

  local kind_after
  kind_after=$(kind_at "$settings_file")
  [ "$kind_before" = nothing ] && kind_before="regular file"
  [ "$kind_after" = "$kind_before" ] || fail "$name: '$kind_before' became '$kind_after'"
  if [ "$expected" = unchanged ]; then
    if [ -f "$harness_work/before.ini" ]; then
      cmp -s "$harness_work/before.ini" "$settings_file" || fail "$name: the bytes changed"
    fi
  else
    local stored
    stored=$(stored_switches)
    [ "$stored" = "$expected" ] || fail "$name: Ok stored '$stored', not '$expected'"
  fi
  if find "$folder" \( -name 'velmora.ini.*' -o -name '.velmora.ini.??????' \) \
    ! -name '*.real' ! -name '*.fifo' ! -name '*.device' |
    grep -q .; then
    fail "$name: temporary files left: $(ls -a "$folder")"
  fi
}

all_on="1=1 2=1 3=1 4=1 5=1"
stored_text=$'[settings]\n1=0\n2=0\n3=2\n4=0\n5=x'
as_stored="1=0 2=0 3=2 4=0 5=1"

# NAME|EXPECTED AFTER OK|commands that make the path
cases=(
  "nothing there|$all_on|:"
  "a regular file|$as_stored|printf '%s\n' \"\$stored_text\" >\"\$settings_file\""
  "a link to a regular file|$as_stored|printf '%s\n' \"\$stored_text\" >\"\$settings_file.real\"; ln -s \"\$settings_file.real\" \"\$settings_file\""
  "a dangling link|unchanged|ln -s \"\$settings_file.gone\" \"\$settings_file\""
  "a link to a FIFO|unchanged|mkfifo \"\$settings_file.fifo\"; ln -s \"\$settings_file.fifo\" \"\$settings_file\""
  "a FIFO|unchanged|mkfifo \"\$settings_file\""
  "a link to a character device|unchanged|mknod \"\$settings_file.device\" c 1 3; ln -s \"\$settings_file.device\" \"\$settings_file\""
  "a folder|unchanged|mkdir \"\$settings_file\""
  "10 MB of junk after the section|$as_stored|{ printf '%s\n' \"\$stored_text\"; yes \$'\\x01\\xfe junk ][ [ no key \\x00' | head -c 10000000; } >\"\$settings_file\""
  "a cut header after the section|1=0 2=0 3=0 4=0 5=0|printf '[settings]\n1=0\n2=0\n3=0\n4=0\n5=0\n[unclosed\n' >\"\$settings_file\""
  "a stray bracket inside the section|1=0 2=2 3=1 4=0 5=1|printf '[settings]\n1=0\n2=2\n[\n3=0\n[settings]\n4=0\n' >\"\$settings_file\""
)

for row in "${cases[@]}"; do
  IFS='|' read -r name expected make <<<"$row"
  rm -rf "$folder"
  mkdir -p "$folder"
  eval "$make" || { fail "$name: the fixture could not be made"; continue; }
  saver_ends_on_a_key "$name"
  dialog_ok_keeps_the_path "$name" "$expected"
done
finish "every kind of settings path: no hang, the path kept, the bytes whole"
