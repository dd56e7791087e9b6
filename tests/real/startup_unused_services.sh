#!/usr/bin/env bash
# What the saver does not need at start it leaves alone: where the user has
# no session bus it starts none (a bus launcher first on the PATH is never
# run, in the saver or in the options dialog), and until its first sound it
# maps neither Qt Multimedia nor the sound server's client library.
# Usage: startup_unused_services.sh path/to/velmora
set -euo pipefail
VELMORA=${1:?usage: $0 path/to/velmora}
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
stop_processes "$saver"

start_saver dialog /c
wait_for_window 'Velmora options' "$saver" || die "the options dialog did not show"
sleep 1
stop_processes "$saver"

[[ ! -e "$harness_work/launched" ]] ||
  die "a session bus launcher ran: $(cat "$harness_work/launched")"
finish "no session bus is started where there is none"
