#!/usr/bin/env bash
# "cmake --install" into a folder of the test's own puts exactly the
# desktop's files in the GNU folders: the program, its sound module, its
# hack link (which leads to the program), the hack's settings description,
# both menu entries, the command that adds the hack to ~/.xscreensaver,
# the icons, the manual pages, copyright and changelog;
# and each of them is valid of its kind.
# Usage: install_layout.sh BUILD_DIR
set -uo pipefail
BUILD=$1
source "$(dirname "$0")/harness.sh"
require_commands cmake desktop-file-validate xmllint groff

prefix="$harness_work/prefix"
cmake --install "$BUILD" --prefix "$prefix" >"$harness_work/install.log" 2>&1 ||
  { cat "$harness_work/install.log"; die "cmake --install failed"; }

expected="bin/velmora
bin/velmora-xscreensaver
lib/velmora/modules/velmora-dialog.so
lib/velmora/modules/velmora-sound.so
libexec/xscreensaver/velmora
share/applications/screensavers/velmora.desktop
share/applications/velmora.desktop
share/doc/velmora/changelog.gz
share/doc/velmora/copyright
share/icons/hicolor/16x16/apps/velmora.png
share/icons/hicolor/256x256/apps/velmora.png
share/icons/hicolor/32x32/apps/velmora.png
share/icons/hicolor/48x48/apps/velmora.png
share/man/man1/velmora-xscreensaver.1.gz
share/man/man6/velmora.6.gz
share/xscreensaver/config/velmora.xml"
installed=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$expected" ] ||
  fail "installed files differ from the layout: $(diff <(echo "$expected") <(echo "$installed"))"

hack="$prefix/libexec/xscreensaver/velmora"
[ -L "$hack" ] || fail "the hack is not a link"
[ "$(realpath "$hack")" = "$(realpath "$prefix/bin/velmora")" ] || fail "the hack link leads elsewhere"

for entry in "$prefix/share/applications/velmora.desktop" \
             "$prefix/share/applications/screensavers/velmora.desktop"; do
  # A hint that Screensaver is no main category is all Debian's own get.
  desktop-file-validate "$entry" 2>&1 | grep -v 'hint: ' && fail "$(basename "$entry") is not valid"
done
grep -qx 'Name=Velmora settings' "$prefix/share/applications/velmora.desktop" ||
  fail "the settings entry is not called \"Velmora settings\""

xmllint --noout "$prefix/share/xscreensaver/config/velmora.xml" ||
  fail "the hack's settings description is no well-formed XML"
grep -q '<screensaver name="velmora"' "$prefix/share/xscreensaver/config/velmora.xml" ||
  fail "the settings description does not name the hack velmora"
# Against what xscreensaver-settings reads, as Debian's own descriptions
# show it.
dtd="$(dirname "$0")/../xscreensaver/settings_description.dtd"
debian=(/usr/share/xscreensaver/config/*.xml)
[ -e "${debian[0]}" ] || fail "Debian's hack descriptions are not installed (package xscreensaver-data)"
xmllint --noout --dtdvalid "$dtd" "${debian[@]}" >"$harness_work/debian.txt" 2>&1 ||
  fail "Debian's own descriptions break the model of what the daemon reads: $(head "$harness_work/debian.txt")"
xmllint --noout --dtdvalid "$dtd" "$prefix/share/xscreensaver/config/velmora.xml" ||
  fail "the hack's settings description holds what xscreensaver-settings does not read"

for png in "$prefix"/share/icons/hicolor/*/apps/velmora.png; do
  side=$(basename "$(dirname "$(dirname "$png")")")
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
    fail "$side icon is no PNG"
  # The header's width and height, big-endian, from byte 16 on.
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
  [ "${width}x$height" = "$side" ] || fail "the $side icon is ${width}x$height pixels"
done

for page in man6/velmora.6.gz man1/velmora-xscreensaver.1.gz; do
  warnings=$(zcat "$prefix/share/man/$page" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "the manual page $page has faults: $warnings"
done
[ -x "$prefix/bin/velmora-xscreensaver" ] || fail "velmora-xscreensaver cannot be run"
zcat "$prefix/share/doc/velmora/changelog.gz" | head -n 1 | grep -q '^velmora (' ||
  fail "the changelog does not begin with the package's entry"
finish "the desktop's files in their GNU folders"
