#!/usr/bin/env bash
# The Debian package CPack builds from the build folder: lintian finds
# nothing to report, and of a hardened build notes no missing hardening
# and no .comment section, which hardening-check and readelf confirm;
# installed with dpkg, /usr/bin/velmora /p ends with
# status 0, and a real XScreenSaver daemon told only "velmora --root" finds
# the hack through its installed link and shows its scene; removed with
# dpkg, none of its files is left.
# Installs into and removes from the system, and creates and removes a
# throwaway user: runs only as root, and only where no velmora package is
# installed already.
# Usage: package_deb.sh BUILD_DIR SCENE_PLACES MARKER_PLACE_CHECK
set -uo pipefail
BUILD=$1 SCENE_PLACES=$2 MARKER_PLACE_CHECK=$3
VELMORA=/usr/bin/velmora
source "$(dirname "$0")/harness.sh"
if [ "$(id -u)" != 0 ]; then
  echo "SKIP: installing a package needs root"
  exit 77
fi
if dpkg-query -W -f='${Status}' velmora 2>/dev/null | grep -q installed; then
  echo "SKIP: a velmora package is installed here already, and this test would remove it"
  exit 77
fi
require_commands cpack dpkg dpkg-deb lintian xscreensaver
source "$(dirname "$0")/saver_x_session.sh"
source "$(dirname "$0")/hack_session.sh"
source "$(dirname "$0")/xscreensaver_daemon.sh"

# The package goes again however the script ends, before the user does.
installed=no
package_cleanup() {
  local status=$?
  [ "$installed" = no ] || dpkg_retry -r velmora
  (exit "$status")
  xss_cleanup
}
trap package_cleanup EXIT

(cd "$BUILD" && cpack -G DEB -B "$harness_work/package") >"$harness_work/cpack.log" 2>&1 ||
  { cat "$harness_work/cpack.log"; die "cpack failed"; }
deb=$(ls "$harness_work"/package/velmora_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || die "cpack made no package"
echo "package $(basename "$deb"), $(stat -c %s "$deb") bytes"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')

report=$(lintian "$deb" 2>"$harness_work/lintian.err")
[ -z "$report" ] || fail "lintian reports: $report"

# Hardened as Debian builds, and stripped of the compiler's notes: lintian
# notes neither, and hardening-check agrees (a sanitizer's build is not
# hardened, and says so).
if [ "${VELMORA_HARDENED:-}" = yes ]; then
  notes=$(lintian --display-info "$deb" 2>>"$harness_work/lintian.err" |
    grep -E 'hardening-|binary-has-unneeded-section')
  [ -z "$notes" ] || fail "lintian notes: $notes"
  unpacked="$harness_work/unpacked"
  dpkg-deb -x "$deb" "$unpacked" || die "cannot unpack the package"
  bash "$(dirname "$0")/hardened.sh" "$unpacked/usr/bin/velmora" \
    "$unpacked/usr/lib/velmora/modules/velmora-sound.so" || fail "the packaged program is not hardened"
  for binary in usr/bin/velmora usr/lib/velmora/modules/velmora-sound.so \
                usr/lib/velmora/modules/velmora-dialog.so; do
    readelf -S "$unpacked/$binary" | grep -q '\.comment' && fail "$binary keeps its .comment section"
  done
else
  echo "not a hardened build: the package's hardening is not checked"
fi

# dpkg_retry ARGUMENTS...: dpkg, waiting while another one holds its lock.
dpkg_retry() {
  for _ in $(seq 120); do
    dpkg "$@" >"$harness_work/dpkg.log" 2>&1 && return 0
    grep -q 'lock' "$harness_work/dpkg.log" || { cat "$harness_work/dpkg.log"; return 1; }
    sleep 5
  done
  return 1
}

installed=yes
dpkg_retry -i "$deb" || die "dpkg -i failed"

start_x_server 1280x800
/usr/bin/velmora /p >"$harness_work/preview.log" 2>&1
status=$?
[ "$status" = 0 ] || fail "/usr/bin/velmora /p ended with $status: $(cat "$harness_work/preview.log")"

echo "2026-12-22 10:35:20" >"$harness_work/clock"
xss_user_settings "[settings]" "4=0"
xss_settings "$(faked_clock_command "$harness_work/clock") velmora --root"
xss_start_daemon
xss_command -activate
xss_wait_for_forks 1
hack=${hack_pids[0]}
sleep 0.5
program=$(readlink "/proc/$hack/exe") || program="gone"
[ "$program" = /usr/bin/velmora ] || fail "the daemon ran $program, not the installed program"
markers_in_place 1280 800 10:35:20 0 0 || fail "the installed hack does not show its scene"
xss_command -deactivate
for _ in $(seq 50); do
  process_alive "$hack" || break
  sleep 0.1
done
process_alive "$hack" && fail "the hack still runs after the daemon unblanked"
xss_remove_user

dpkg_retry -r velmora || die "dpkg -r failed"
installed=no
left=
for file in $files; do
  [ -e "$file" ] || [ -L "$file" ] && left="$left $file"
done
[ -z "$left" ] || fail "dpkg -r left files behind:$left"
finish "lintian-clean, installed, found by the daemon, removed without a trace"
