#!/usr/bin/env bash
# velmora-xscreensaver over a table of ~/.xscreensaver files: add puts the
# one line where XScreenSaver reads it as part of the programs: list (or
# adds a list where there is none, or makes the file), byte for byte
# keeping every other line; a second add changes nothing; remove takes out
# that line and gives back the file as it was. A file it changes is first
# copied to ~/.xscreensaver.bak and keeps its mode, and a link stays a
# link. Where the line has no safe place, or Velmora is listed in another
# form, it refuses and leaves the file alone.
# Usage: xscreensaver_programs_list.sh VELMORA_XSCREENSAVER
set -uo pipefail
COMMAND=$1
source "$(dirname "$0")/harness.sh"

fixtures="$harness_work/fixtures"
mkdir -p "$fixtures"
# fixture NAME PART: the text on standard input is that part of the case.
fixture() {
  cat >"$fixtures/$1.$2"
}

# The programs: list in the middle, as XScreenSaver writes it: the line
# goes before its last entry, which closes it.
fixture middle before <<'TEXT'
# XScreenSaver Preferences File
timeout:	0:10:00
mode:		one
selected:	1
programs:								      \
				maze --root				    \n\
- GL: 				superquadrics --root			    \n\
				attraction --root			    \n

pointerHysteresis:	10
TEXT
fixture middle after <<'TEXT'
# XScreenSaver Preferences File
timeout:	0:10:00
mode:		one
selected:	1
programs:								      \
				maze --root				    \n\
- GL: 				superquadrics --root			    \n\
  velmora --root \n\
				attraction --root			    \n

pointerHysteresis:	10
TEXT

# At the end of the file, closed by its last line.
fixture end before <<'TEXT'
lock:		False
programs:	\
	"Maze"	maze --root \n\
	attraction --root \n
TEXT
fixture end after <<'TEXT'
lock:		False
programs:	\
	"Maze"	maze --root \n\
  velmora --root \n\
	attraction --root \n
TEXT

# Running on to the end of the file: the line goes last.
fixture open before <<'TEXT'
mode:		one
programs:	maze --root \n\
TEXT
fixture open after <<'TEXT'
mode:		one
programs:	maze --root \n\
  velmora --root \n\
TEXT

# Closed by a blank line: the line goes last, before the blank one.
fixture blank before <<'TEXT'
programs:	\
	maze --root \n\

lock:		False
TEXT
fixture blank after <<'TEXT'
programs:	\
	maze --root \n\
  velmora --root \n\

lock:		False
TEXT

# No list: a closed list of one at the end.
fixture absent before <<'TEXT'
timeout:	0:10:00
lock:		False
TEXT
fixture absent after <<'TEXT'
timeout:	0:10:00
lock:		False
programs:	velmora --root	\n
TEXT

# No file: a file of that one line.
fixture none after <<'TEXT'
programs:	velmora --root	\n
TEXT
fixture none removed </dev/null

# The line there already: nothing to add; remove gives the file without it.
cp "$fixtures/middle.after" "$fixtures/present.before"
cp "$fixtures/middle.after" "$fixtures/present.after"
cp "$fixtures/middle.before" "$fixtures/present.removed"

# Velmora listed by XScreenSaver's own dialog, or switched off in it:
# listed all the same, and not the line remove may take out.
fixture rewritten before <<'TEXT'
programs:								      \
				velmora --root --no-mouth-animation	    \n\
				maze --root				    \n
TEXT
fixture disabled before <<'TEXT'
programs:								      \
-				/usr/bin/velmora --root			    \n\
				maze --root				    \n
TEXT

# No line of its own for the list to take the new one after.
fixture one_line before <<'TEXT'
programs:	maze --root \n
lock:		False
TEXT
# A value that runs on to the end of the file would swallow a new list.
fixture runs_on before <<'TEXT'
lock:		False
textProgram:	fortune \
TEXT
fixture two_lists before <<'TEXT'
programs:	\
	maze --root \n
programs:	\
	attraction --root \n
TEXT

# When add changes nothing, remove gives the file as it was; when add
# refuses, so does remove or it finds nothing of its own.
for name in rewritten disabled one_line runs_on two_lists; do
  cp "$fixtures/$name.before" "$fixtures/$name.after"
done
for name in middle end open blank absent disabled one_line runs_on two_lists; do
  cp "$fixtures/$name.before" "$fixtures/$name.removed"
done
cp "$fixtures/rewritten.before" "$fixtures/rewritten.removed"

# name | add's status | remove's status
cases="middle|0|0
end|0|0
open|0|0
blank|0|0
absent|0|0
none|0|0
present|0|0
rewritten|0|1
disabled|0|1
one_line|1|0
runs_on|1|0
two_lists|1|0"

# same FILE EXPECTED WHAT: fails unless FILE holds exactly EXPECTED's bytes.
same() {
  if [ -e "$2" ] && [ ! -e "$1" ]; then
    fail "$3: there is no file"
  elif [ -e "$2" ]; then
    cmp -s "$1" "$2" && return 0
    fail "$3: $(diff "$2" "$1" | head -n 20)"
  elif [ -e "$1" ]; then
    fail "$3: there is a file where there should be none"
  fi
}

# in_home NAME COMMAND...: runs COMMAND with that case's home; sets status.
in_home() {
  local name=$1
  shift
  HOME="$harness_work/$name" "$@" >>"$harness_work/$name.log" 2>&1
  status=$?
}

checked=0
while IFS='|' read -r name add_status remove_status; do
  home="$harness_work/$name"
  file="$home/.xscreensaver"
  mkdir -p "$home"
  show_on_failure "$harness_work/$name.log"
  [ -e "$fixtures/$name.before" ] && cp "$fixtures/$name.before" "$file" && chmod 600 "$file"

  in_home "$name" "$COMMAND" add
  [ "$status" = "$add_status" ] || fail "$name: add ended with $status, not $add_status"
  same "$file" "$fixtures/$name.after" "$name: add"
  if [ "$name" = none ]; then
    [ "$(stat -c %a "$file" 2>/dev/null)" = 644 ] || fail "$name: the new file is not readable as XScreenSaver's are"
  elif [ -e "$file" ]; then
    [ "$(stat -c %a "$file")" = 600 ] || fail "$name: the file's mode changed"
  fi
  if cmp -s "$fixtures/$name.before" "$fixtures/$name.after" || [ "$name" = none ]; then
    [ -e "$home/.xscreensaver.bak" ] && fail "$name: a backup was made though nothing changed"
  else
    same "$home/.xscreensaver.bak" "$fixtures/$name.before" "$name: the backup"
  fi

  in_home "$name" "$COMMAND" add
  [ "$status" = "$add_status" ] || fail "$name: a second add ended with $status"
  same "$file" "$fixtures/$name.after" "$name: a second add"

  in_home "$name" "$COMMAND" remove
  [ "$status" = "$remove_status" ] || fail "$name: remove ended with $status, not $remove_status"
  same "$file" "$fixtures/$name.removed" "$name: remove"
  # Nothing else is left in the home: no temporary file.
  left=$(cd "$home" && ls -A | grep -vx '\.xscreensaver\|\.xscreensaver\.bak')
  [ -z "$left" ] || fail "$name: left in the home: $left"
  checked=$((checked + 1))
done <<<"$cases"

# Through a link: the file it leads to is changed, and the link stays.
home="$harness_work/linked"
mkdir -p "$home/dotfiles"
cp "$fixtures/middle.before" "$home/dotfiles/xscreensaver"
ln -s dotfiles/xscreensaver "$home/.xscreensaver"
in_home linked "$COMMAND" add
[ "$status" = 0 ] || fail "linked: add ended with $status"
[ -L "$home/.xscreensaver" ] || fail "linked: the link was replaced"
same "$home/dotfiles/xscreensaver" "$fixtures/middle.after" "linked: add"
in_home linked "$COMMAND" remove
same "$home/dotfiles/xscreensaver" "$fixtures/middle.before" "linked: remove"

# A last line without its newline gets one before the new list.
home="$harness_work/unterminated"
mkdir -p "$home"
printf 'lock:\t\tFalse' >"$home/.xscreensaver"
in_home unterminated "$COMMAND" add
printf 'lock:\t\tFalse\nprograms:\tvelmora --root\t\\n\n' >"$harness_work/unterminated.after"
same "$home/.xscreensaver" "$harness_work/unterminated.after" "unterminated: add"

# Anything else is a usage error, and touches nothing.
for arguments in "" "list" "add extra"; do
  # shellcheck disable=SC2086
  in_home none "$COMMAND" $arguments
  [ "$status" = 2 ] || fail "\"$arguments\" ended with $status, not as a usage error"
done

finish "$checked files and a link: one line in, the same line out, every other byte kept"
