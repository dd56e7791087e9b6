#!/usr/bin/env bash
# The saver under MATE's screen saver, as a user of MATE chooses it: with
# the build installed, its theme entry among the screensavers folder of
# the applications, and the theme "screensavers-velmora" chosen through
# gsettings in mode "single", mate-screensaver-command --activate makes
# mate-screensaver start velmora --root inside the window it covers the
# screen with (XSCREENSAVER_WINDOW), and a screenshot shows the scene laid
# out for that window; deactivated, the daemon ends the hack.
#
# MATE looks for a theme's command in its own hack folders, among them
# XScreenSaver's, where the package puts its link: the script runs in a
# mount namespace of its own, with a copy of that folder holding the
# link, so nothing on the machine is changed. Creates and removes a
# throwaway user, whose session bus dbus-run-session gives: runs only as
# root.
# Usage: mate_screensaver.sh BUILD_DIR SCENE_PLACES MARKER_PLACE_CHECK
set -uo pipefail
if [ "$(id -u)" != 0 ]; then
  echo "SKIP: the session runs as a user this script would have to create"
  exit 77
fi
if [ -z "${VELMORA_PRIVATE_MOUNTS:-}" ]; then
  exec unshare --mount --propagation private env VELMORA_PRIVATE_MOUNTS=1 bash "$0" "$@"
fi
BUILD=$1 SCENE_PLACES=$2 MARKER_PLACE_CHECK=$3
VELMORA=$BUILD/velmora
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/saver_x_session.sh"
source "$(dirname "$0")/hack_session.sh"
source "$(dirname "$0")/xscreensaver_daemon.sh"
require_commands mate-screensaver mate-screensaver-command dbus-run-session gsettings cmake

prefix="$harness_work/prefix"
cmake --install "$BUILD" --prefix "$prefix" >"$harness_work/install.log" 2>&1 ||
  { cat "$harness_work/install.log"; die "cmake --install failed"; }
entry="$prefix/share/applications/screensavers/velmora.desktop"
[ -f "$entry" ] || die "the build installs no theme entry for MATE"
chmod -R a+rX "$prefix"

# The hack folder with the package's link, here to the installed program
# on a clock standing at 10:35:20.
hack_dir=/usr/libexec/xscreensaver
copy="$harness_work/mounts$hack_dir"
mkdir -p "$copy"
cp -a "$hack_dir/." "$copy/"
rm -f "$copy/velmora"
mount --bind "$copy" "$hack_dir" || die "cannot put a copy over $hack_dir"
echo "2026-12-22 10:35:20" >"$harness_work/clock"
# mate-screensaver hands a hack only a few variables of its own: the
# sanitizers' options of a sanitizer build come through the link.
sanitizer_options=
[ ${#xss_sanitizer_options[@]} = 0 ] || sanitizer_options=$(printf '%q ' "${xss_sanitizer_options[@]}")
printf '#!/bin/sh\nexec env %s%s %s "$@"\n' "$sanitizer_options" \
  "$(faked_clock_command "$harness_work/clock")" "$prefix/bin/velmora" >"$hack_dir/velmora"
chmod 755 "$hack_dir/velmora"

start_x_server 1280x800
session="$harness_work/session"
mkdir -m 700 "$session"
chown "$xss_user:" "$session"
cat >"$session/run.sh" <<'SESSION'
#!/bin/sh
# In the user's session: the theme chosen as a MATE user would, the daemon
# started and activated; it runs until the test leaves a file "stop".
folder=$(dirname "$0")
gsettings set org.mate.screensaver themes "['screensavers-velmora']"
gsettings set org.mate.screensaver mode single
gsettings set org.mate.screensaver lock-enabled false
gsettings get org.mate.screensaver themes >"$folder/themes.txt"
mate-screensaver --no-daemon --debug >"$folder/mate.log" 2>&1 &
daemon=$!
for _ in $(seq 100); do
  mate-screensaver-command --query >/dev/null 2>&1 && break
  sleep 0.1
done
mate-screensaver-command --activate
mate-screensaver-command --query >"$folder/active.txt" 2>&1
for _ in $(seq 600); do
  [ -e "$folder/stop" ] && break
  sleep 0.1
done
mate-screensaver-command --deactivate
sleep 2
mate-screensaver-command --query >"$folder/inactive.txt" 2>&1
mate-screensaver-command --exit
wait "$daemon"
SESSION
chmod 755 "$session/run.sh"
show_on_failure "$session/mate.log" "$harness_work/session.log"
as_xss_user env XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_CURRENT_DESKTOP=MATE \
  dbus-run-session -- "$session/run.sh" >"$harness_work/session.log" 2>&1 &
session_pid=$!
harness_track "$session_pid"

hack=
for _ in $(seq 100); do
  hack=$(xss_saver_pids | head -n 1)
  [ -n "$hack" ] && break
  sleep 0.1
done
[ -n "$hack" ] || die "mate-screensaver started no velmora: $(grep -m 3 'command' "$session/mate.log")"
grep -q "screensavers-velmora" "$session/themes.txt" 2>/dev/null || fail "the theme was not chosen"
arguments=$(tr '\0' ' ' <"/proc/$hack/cmdline")
window=$(tr '\0' '\n' <"/proc/$hack/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
echo "hack $hack: $arguments in window ${window:-none}"
[ "${arguments% }" = "$prefix/bin/velmora --root" ] || fail "the hack was not started as velmora --root"
[ -n "$window" ] || die "the hack was given no XSCREENSAVER_WINDOW"
geometry=$(xwininfo -id "$window" 2>/dev/null | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
[ "$geometry" = 1280x800 ] || fail "the daemon's window is $geometry, not the screen's 1280x800"
markers_in_place 1280 800 10:35:20 0 0 || fail "the screen does not show the scene of 10:35:20"
[ -z "${VELMORA_SCREENSHOT:-}" ] || cp "$harness_work/shot.png" "$VELMORA_SCREENSHOT"

touch "$session/stop"
wait_for_exit "$hack" 10 || fail "the hack still runs after the daemon was deactivated"
wait_for_exit "$session_pid" 20 || fail "the session did not end"
grep -q 'is active' "$session/active.txt" 2>/dev/null || fail "the daemon did not say it was active"
grep -q 'is inactive' "$session/inactive.txt" 2>/dev/null || fail "the daemon did not say it was inactive"
finish "MATE's screen saver runs the theme screensavers-velmora inside its window"
