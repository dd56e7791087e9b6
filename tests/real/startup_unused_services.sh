#!/usr/bin/env bash
# What the saver does not need at start it leaves alone: where the user has
# no session bus it starts none (a bus launcher first on the PATH is never
# run, in the saver or in the options dialog), until its first sound it
# maps no sound server's client library, and the saver and the hack map no
# Qt library at all: Qt is the options dialog's alone.
# Usage: startup_unused_services.sh path/to/velmora path/to/stand_in_host
set -euo pipefail
VELMORA=${1:?usage: $0 path/to/velmora path/to/stand_in_host}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/saver_x_session.sh"

start_x_server 1024x768
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$harness_work/bin"
cat >"$harness_work/bin/dbus-launch" <<LAUNCHER
#!/bin/sh
echo "\$*" >>"$harness_work/launched"
exit 1
LAUNCHER
chmod +x "$harness_work/bin/dbus-launch"
export PATH="$harness_work/bin:$PATH"

# A minute without a chime: the saver's clock starts at 10:20:00.
start_saver_at "@$(date +%Y-%m-%d) 10:20:00" saver /s
wait_for_saver_window
sleep 1
sound_libraries=$(grep -oE 'lib(Qt6Multimedia|pulse)[^/]*\.so[.0-9]*' "/proc/$saver/maps" | sort -u) || true
[[ -z "$sound_libraries" ]] || fail "the saver mapped sound libraries before any sound: $sound_libraries"
qt_libraries() { grep -oE 'libQt6[A-Za-z]*\.so[.0-9]*' "/proc/$1/maps" | sort -u || true; }
[[ -z "$(qt_libraries "$saver")" ]] || fail "the saver mapped Qt: $(qt_libraries "$saver")"
stop_processes "$saver"

source "$(dirname "$0")/hack_session.sh"
STAND_IN_HOST=${2:?usage: $0 path/to/velmora path/to/stand_in_host}
start_host 640 400 100 100
start_saver hack --window-id "$host_id"
sleep 1.5
process_alive "$saver" || die "the hack ended"
[[ -z "$(qt_libraries "$saver")" ]] || fail "the hack mapped Qt: $(qt_libraries "$saver")"
stop_processes "$saver"

# Qt comes with the options dialog alone: the check above can see it.
start_saver dialog /c
wait_for_window 'Velmora options' "$saver" || die "the options dialog did not show"
sleep 1
[[ -n "$(qt_libraries "$saver")" ]] || fail "the dialog runs without Qt mapped: the check sees nothing"
stop_processes "$saver"

[[ ! -e "$harness_work/launched" ]] ||
  die "a session bus launcher ran: $(cat "$harness_work/launched")"
finish "no session bus is started where there is none"
