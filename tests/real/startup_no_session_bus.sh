#!/usr/bin/env bash
# Where the user has no session bus, the saver starts none: a bus launcher
# first on the PATH is never run, in the saver or in the options dialog.
# Usage: startup_no_session_bus.sh path/to/velmora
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

start_saver saver /s
wait_for_saver_window
sleep 1
stop_processes "$saver"

start_saver dialog /c
wait_for_window 'Velmora options' "$saver" || die "the options dialog did not show"
sleep 1
stop_processes "$saver"

[[ ! -e "$harness_work/launched" ]] ||
  die "a session bus launcher ran: $(cat "$harness_work/launched")"
finish "no session bus is started where there is none"
