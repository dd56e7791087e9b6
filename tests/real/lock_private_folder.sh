#!/usr/bin/env bash
# Where a user's saver keeps its single-copy lock when the runtime folder
# it would use was made first by another user: without XDG_RUNTIME_DIR,
# with the shared temporary folder's runtime-USER already another user's;
# with XDG_RUNTIME_DIR naming a folder another user made. Either way the
# lock lies in the user's own $HOME/.cache/velmora (owned by the user,
# mode 0700), nothing is written in the other user's folder, and a second
# "/s" ends at once while the first runs. With no folder of the user's own
# to be had at all, the saver still runs, twice over: better two savers
# than none.
# Runs the saver as a throwaway user it creates and removes: needs root.
# Usage: lock_private_folder.sh VELMORA
set -uo pipefail
VELMORA=$1
source "$(dirname "$0")/harness.sh"
if [ "$(id -u)" != 0 ]; then
  echo "SKIP: the folders of another user can be made only as root"
  exit 77
fi
require_commands useradd userdel setpriv xdotool

lock_user="velmora-lock-$$"
lock_home="$harness_work/lock-home"
other_user=nobody

remove_lock_user() {
  local status=$? pids
  set +e
  pids=$(ps -o pid= -u "$lock_user" 2>/dev/null)
  # shellcheck disable=SC2086
  [ -z "$pids" ] || stop_processes $pids
  userdel -r "$lock_user" 2>/dev/null || userdel -f -r "$lock_user" 2>/dev/null
  (exit "$status")
  harness_cleanup
}
trap remove_lock_user EXIT

chmod 711 "$harness_work"
useradd -m -d "$lock_home" -s /bin/bash "$lock_user" || die "cannot create the user $lock_user"
# The build folder may be closed to other users: the user runs a copy.
mkdir -m 755 "$harness_work/bin"
install -m 755 "$VELMORA" "$harness_work/bin/velmora"
# A temporary folder shared as /tmp is, inside the test's own folder.
shared_tmp="$harness_work/shared-tmp"
mkdir -m 1777 "$shared_tmp"
start_x_server 800x600

# as_lock_user ENVIRONMENT... -- COMMAND...: COMMAND as the user, with
# nothing of this script's environment but DISPLAY and what is given.
as_lock_user() {
  local environment=()
  while [ "$1" != -- ]; do
    environment+=("$1")
    shift
  done
  shift
  setpriv --reuid "$lock_user" --regid "$lock_user" --init-groups \
    env -i PATH=/usr/bin:/bin USER="$lock_user" LOGNAME="$lock_user" DISPLAY="$DISPLAY" \
    TMPDIR="$shared_tmp" "${environment[@]}" "$@"
}

# other_users_folder PATH: a folder another user made first, open to all
# as such a folder is made to catch others' files.
other_users_folder() {
  mkdir -m 777 "$1" && chmod 777 "$1" && chown "$other_user" "$1" ||
    die "cannot make $1 for $other_user"
}

# two_copies NAME ENVIRONMENT...: the first "/s" of the user, drawn on the
# screen, and then a second; sets second_ended to yes if the second ended
# by itself within five seconds (with status 0 and without a word, or a
# failure is recorded), else to no. Both are stopped again.
two_copies() {
  local name=$1 first
  shift
  start_tracked "$name-first" as_lock_user "$@" -- "$harness_work/bin/velmora" /s
  first=$tracked_pid
  wait_for_window '^Form1$' "$first" || die "$name: the first copy showed no saver window"
  start_tracked "$name-second" as_lock_user "$@" -- "$harness_work/bin/velmora" /s
  if wait_for_exit "$tracked_pid" 5; then
    [ "$exit_status" = 0 ] || fail "$name: the second copy ended with status $exit_status"
    [ ! -s "$harness_work/$name-second.out" ] && [ ! -s "$harness_work/$name-second.err" ] ||
      fail "$name: the second copy did not end without a word"
    second_ended=yes
  else
    second_ended=no
  fi
  process_alive "$first" || fail "$name: the first copy ended by itself"
  stop_processes "$first" "$tracked_pid"
}

# lock_in_own_cache NAME: the lock file lies in the user's cache, in a
# folder the user owns that only they may enter.
lock_in_own_cache() {
  local folder="$lock_home/.cache/velmora" facts
  facts=$(stat -c '%U %a' "$folder" 2>/dev/null) || facts="missing"
  [ "$facts" = "$lock_user 700" ] ||
    fail "$1: $folder is \"$facts\", not the user's own with mode 700"
  facts=$(stat -c '%U %a %F' "$folder/velmora.lock" 2>/dev/null) || facts="missing"
  [ "$facts" = "$lock_user 600 regular file" ] ||
    fail "$1: the lock file in $folder is \"$facts\", not the user's, mode 600"
}

# nothing_written NAME FOLDER: the other user's folder is as it was made.
nothing_written() {
  [ -z "$(ls -A "$2")" ] || fail "$1: the user's saver wrote into $2: $(ls -A "$2")"
}

planted="$shared_tmp/runtime-$lock_user"
other_users_folder "$planted"
two_copies "no XDG_RUNTIME_DIR" HOME="$lock_home"
[ "$second_ended" = yes ] ||
  fail "no XDG_RUNTIME_DIR, $planted made first by $other_user: a second /s still runs beside the first"
lock_in_own_cache "no XDG_RUNTIME_DIR"
nothing_written "no XDG_RUNTIME_DIR" "$planted"
rm -rf "$lock_home/.cache/velmora"

foreign_runtime="$harness_work/foreign-runtime"
other_users_folder "$foreign_runtime"
two_copies "XDG_RUNTIME_DIR of $other_user" HOME="$lock_home" XDG_RUNTIME_DIR="$foreign_runtime"
[ "$second_ended" = yes ] ||
  fail "XDG_RUNTIME_DIR made by $other_user: a second /s still runs beside the first"
lock_in_own_cache "XDG_RUNTIME_DIR of $other_user"
nothing_written "XDG_RUNTIME_DIR of $other_user" "$foreign_runtime"
nothing_written "XDG_RUNTIME_DIR of $other_user" "$planted"

# No folder of the user's own: the home is another user's and closed.
closed_home="$harness_work/closed-home"
mkdir -m 755 "$closed_home"
chown "$other_user" "$closed_home"
two_copies "no private folder" HOME="$closed_home"
[ "$second_ended" = no ] ||
  fail "with no private folder to lock in, the second /s ended instead of running"
nothing_written "no private folder" "$planted"
nothing_written "no private folder" "$closed_home"
finish "the lock lay in the user's own cache, never in another user's folder"
