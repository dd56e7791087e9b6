#!/usr/bin/env bash
# Makes every picture in docs/ again from the built program, so that none
# shows the scene, the dialog or the art as they were:
#   screenshot.png             velmora /s on a 1024 x 768 X server at 10:35:20
#   options_dialog.png         velmora /c, every switch on
#   crisp_4k.png               a crop of the face at 3840 x 2160: the 640-pixel
#                              background stretched (left), the 4x set (right)
#   xscreensaver_preview.png   xscreensaver-settings, "Only One Screen Saver",
#                              Velmora chosen and its preview running
#   contact_sheet.png          the asset tool's sheet of every picture
#   windows_saver.png          Velmora.scr /s under Wine at 10:35:20
#   windows_options_dialog.png Velmora.scr /c under Wine, in a Wine desktop
# The clock stands still at 10:35:20 (libfaketime, preloaded), and the head
# animation is off, so that every run gives the same pictures.
#
# Usage: scripts/make-docs-pictures.sh [--build DIR] [--scr FILE]
#   --build DIR  the Linux build, with its tools and tests (default: build,
#                as scripts/setup.sh --tests makes it)
#   --scr FILE   the Windows screen saver (default: build-windows/Velmora.scr,
#                as scripts/build-windows.sh makes it); without it the two
#                Windows pictures are left as they are
#
# It needs, besides the build: Xvfb, ImageMagick, xdotool, xwininfo,
# libfaketime and XScreenSaver (installed here when missing, as the
# set-up scripts do), Wine for the Windows pictures, and user namespaces
# (util-linux's unshare), in which xscreensaver-settings finds
# desktop/velmora.xml among the hack descriptions without installing
# anything. Every X server, settings file, Wine prefix and lock it uses is
# its own, in a temporary folder; it never touches the caller's display,
# sound server or settings.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$(pwd)

build=build
scr="build-windows/Velmora.scr"
while (($#)); do
  case "$1" in
    --build) build=${2:?--build needs a folder}; shift 2 ;;
    --scr) scr=${2:?--scr needs a file}; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--scr FILE]" >&2; exit 2 ;;
  esac
done
build=$(realpath "$build")
velmora=$build/velmora
asset_tool=$build/tools/velmora_asset_tool
for tool in "$velmora" "$asset_tool" "$build/tests/sharpness_check" \
    "$build/tests/scene_places" "$build/tests/marker_place_check"; do
  [ -x "$tool" ] || { echo "$tool is missing: build with the tools and tests first" >&2; exit 1; }
done
windows=no
if [ -f "$scr" ]; then
  windows=yes
  scr=$(realpath "$scr")
fi

packages=(xvfb x11-utils imagemagick xdotool libfaketime xscreensaver)
[ "$windows" = no ] || packages+=(wine wine64)
. scripts/install-missing.sh
install_missing "${packages[@]}"
faketime_library=$(dpkg -L libfaketime | grep -m 1 '/libfaketime\.so\.1$')
# ImageMagick's own convert: another program of that name may come first.
convert=$(dpkg -L imagemagick-6.q16 | grep -m 1 '/bin/convert-im6\.q16$')

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-docs-pictures.XXXXXX")
pids=()
cleanup() {
  local status=$? pid
  set +e
  [ "$windows" = no ] || WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1
  for pid in ${pids[@]+"${pids[@]}"}; do kill "$pid" 2>/dev/null; done
  sleep 0.5
  for pid in ${pids[@]+"${pids[@]}"}; do kill -KILL "$pid" 2>/dev/null; done
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A home, settings, runtime folder (and so single-instance lock) and sound
# server address of the script's own: no sound server answers there.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
export TMPDIR=$work/tmp PULSE_SERVER=unix:$work/no-sound-server NO_AT_BRIDGE=1
mkdir -p "$HOME" "$TMPDIR" "$work/pictures"
mkdir -m 700 "$XDG_RUNTIME_DIR"
settings=$XDG_CONFIG_HOME/velmora/velmora.ini
pictures=$work/pictures

die() {
  echo "make-docs-pictures: $*" >&2
  exit 1
}

# start_x SIZE: an X server of SIZE (WIDTHxHEIGHT) at 24 bits on a display
# number it picks itself; exports DISPLAY, sets x_pid.
start_x() {
  local number=$work/display
  rm -f "$number"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$number" 2>"$work/xvfb.log" &
  x_pid=$!
  pids+=("$x_pid")
  for _ in $(seq 100); do
    if grep -qs '^[0-9]' "$number"; then
      DISPLAY=":$(head -n 1 "$number")"
      export DISPLAY
      xdpyinfo >/dev/null 2>&1 && return 0
    fi
    sleep 0.1
  done
  cat "$work/xvfb.log" >&2
  die "the X server did not start"
}

# stop PID...: ends the processes and waits for those that are children.
stop() {
  local pid
  for pid in "$@"; do kill "$pid" 2>/dev/null || true; done
  for pid in "$@"; do wait "$pid" 2>/dev/null || true; done
}

# window TITLE: the id of the first visible window whose title matches the
# regular expression, waiting up to twenty seconds.
window() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  die "no window \"$1\" showed"
}

# hands_in_place SHOT WIDTH HEIGHT: true when every ball of 10:35:20 lies
# in the screenshot where the scene's own layout puts it.
hands_in_place() {
  local places
  places=$("$build/tests/scene_places" --every "$2" "$3" 10:35:20)
  # shellcheck disable=SC2086 # the places are separate arguments
  QT_QPA_PLATFORM=offscreen "$build/tests/marker_place_check" "$1" $places >/dev/null 2>&1
}

# saver_shot SIZE PNG: velmora /s at the standing clock of 10:35:20 (UTC)
# on an X server of SIZE, the head animation off; the whole screen once the
# hands of 10:35:20 show.
saver_shot() {
  local size=$1 shot=$2 saver
  start_x "$size"
  mkdir -p "$(dirname "$settings")"
  printf '%s\n' "[settings]" "4=0" >"$settings"
  env TZ=UTC LD_PRELOAD="$faketime_library" FAKETIME="2026-12-22 10:35:20" \
    FAKETIME_DONT_FAKE_MONOTONIC=1 "$velmora" /s >"$work/saver.log" 2>&1 &
  saver=$!
  pids+=("$saver")
  window '^Form1$' >/dev/null
  for _ in $(seq 40); do
    sleep 0.5
    import -window root "$shot"
    hands_in_place "$shot" "${size%x*}" "${size#*x}" && break
  done
  hands_in_place "$shot" "${size%x*}" "${size#*x}" || die "the hands of 10:35:20 never showed at $size"
  stop "$saver" "$x_pid"
  rm -f "$settings"
}

echo "screenshot.png: velmora /s at 1024 x 768"
saver_shot 1024x768 "$pictures/screenshot.png"

echo "crisp_4k.png: velmora /s at 3840 x 2160"
saver_shot 3840x2160 "$work/4k.png"
# sharpness_check crops the figure and the rim's top from the shot, and the
# same from the 640-pixel background stretched as the saver drew it before
# it had larger sets; the face is the part of both shown side by side.
mkdir -p "$work/crops"
QT_QPA_PLATFORM=offscreen "$build/tests/sharpness_check" "$work/4k.png" --crops "$work/crops" \
  >/dev/null || die "sharpness_check failed: the 4x set draws no sharper than the stretched picture"
face=400x300+318+24
# Without the date and time chunks the same pixels give the same file.
"$convert" "$work/crops/stretched.png" "$work/crops/shot.png" -crop "$face" +repage +append \
  -define png:exclude-chunks=date,time "$pictures/crisp_4k.png"

echo "options_dialog.png: velmora /c"
start_x 1024x768
"$velmora" /c >"$work/dialog.log" 2>&1 &
dialog=$!
pids+=("$dialog")
dialog_window=$(window '^Velmora options\.$')
sleep 0.5
import -window "$dialog_window" "$pictures/options_dialog.png"
stop "$dialog" "$x_pid"

echo "xscreensaver_preview.png: xscreensaver-settings with its preview"
# The hack's clock stands still too: the settings run it through a command
# of its name that preloads libfaketime, first on the PATH.
mkdir -p "$work/bin" "$work/config"
cat >"$work/bin/velmora" <<EOF
#!/bin/sh
exec env TZ=UTC LD_PRELOAD="$faketime_library" FAKETIME="2026-12-22 10:35:20" \\
  FAKETIME_DONT_FAKE_MONOTONIC=1 "$velmora" "\$@"
EOF
chmod +x "$work/bin/velmora"
mkdir -p "$(dirname "$settings")"
printf '%s\n' "[settings]" "4=0" >"$settings"
# The programs: line goes last: its closing backslash carries it on.
printf '%s\n' "mode: one" "selected: 0" "lock: False" "splash: False" \
  "fade: False" "programs: $work/bin/velmora --root \\n\\" >"$HOME/.xscreensaver"
# The descriptions the settings read, this tree's velmora.xml among them.
cp -a /usr/share/xscreensaver/config/. "$work/config/"
cp desktop/velmora.xml "$work/config/"
# In a namespace of its own the folder of descriptions is the copy; within
# it, a second user namespace makes the settings and the daemon an ordinary
# user, since they show no preview and run no hack as root.
cat >"$work/settings.sh" <<EOF
#!/bin/sh
mount --bind "$work/config" /usr/share/xscreensaver/config || exit 1
exec unshare --user --map-user=1000 --map-group=1000 sh -c '
  xscreensaver -no-splash >"$work/daemon.log" 2>&1 &
  echo \$! >"$work/daemon.pid"
  sleep 1
  exec xscreensaver-settings'
EOF
chmod +x "$work/settings.sh"
start_x 1280x800
PATH="$work/bin:$PATH" unshare --user --map-root-user --mount "$work/settings.sh" \
  >"$work/settings.log" 2>&1 &
settings_app=$!
pids+=("$settings_app")
settings_window=$(window '^XScreenSaver: Velmora Settings$')
# Without a window manager the window takes the screen's width; asked for
# less, it takes the least it needs, and the preview is laid out anew.
xdotool windowsize "$settings_window" 1000 560
# The preview runs this build's program (through the command above).
hack=
for _ in $(seq 100); do
  for pid in $(pgrep -f -- '--window-id' || true); do
    [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$velmora" ] && hack=$pid
  done
  [ -n "$hack" ] && break
  sleep 0.1
done
[ -n "$hack" ] || { cat "$work/settings.log" >&2; die "the settings' preview did not run $velmora"; }
sleep 2
import -window "$settings_window" "$pictures/xscreensaver_preview.png"
[ -s "$work/daemon.pid" ] && pids+=("$(cat "$work/daemon.pid")")
stop "$settings_app" "$x_pid"
rm -f "$settings" "$HOME/.xscreensaver"

echo "contact_sheet.png: the asset tool (it renders on every core)"
QT_QPA_PLATFORM=offscreen "$asset_tool" "$work/assets" --sheet "$pictures/contact_sheet.png" \
  >"$work/asset_tool.log" 2>&1 || { cat "$work/asset_tool.log" >&2; die "the asset tool failed"; }

if [ "$windows" = yes ]; then
  echo "windows_saver.png, windows_options_dialog.png: $scr under Wine"
  export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  start_x 1024x768
  wineboot --init >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; die "wineboot failed"; }
  wineserver -w
  key='HKCU\Software\Velmora\settings'
  wine reg add "$key" /v 4 /t REG_SZ /d 0 /f >/dev/null 2>&1 || die "cannot write the registry"
  # The prefix's server starts again with the saver, under the same clock.
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w
  env TZ=UTC LD_PRELOAD="$faketime_library" FAKETIME="2026-12-22 10:35:20" \
    FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1 wine "$scr" /s >"$work/wine_saver.log" 2>&1 &
  saver=$!
  pids+=("$saver")
  window '^Form1$' >/dev/null
  for _ in $(seq 40); do
    sleep 0.5
    import -window root "$pictures/windows_saver.png"
    hands_in_place "$pictures/windows_saver.png" 1024 768 && break
  done
  hands_in_place "$pictures/windows_saver.png" 1024 768 ||
    die "the hands of 10:35:20 never showed under Wine"
  stop "$saver"
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w
  # Every switch on, as in the Linux dialog's picture; Wine draws the
  # caption only inside a desktop of its own.
  wine reg delete "$key" /f >/dev/null 2>&1 || true
  wine explorer /desktop=velmora,360x160 "$scr" /c >"$work/wine_dialog.log" 2>&1 &
  dialog=$!
  pids+=("$dialog")
  window '^Velmora options\.$' >/dev/null
  desktop=$(window '^velmora - Wine desktop$')
  sleep 1
  import -window "$desktop" "$pictures/windows_options_dialog.png"
  stop "$dialog"
  wineserver -k >/dev/null 2>&1 || true
  stop "$x_pid"
else
  echo "windows_saver.png, windows_options_dialog.png: left as they are; no $scr" \
    "(scripts/build-windows.sh builds it)"
fi

cp "$pictures"/*.png docs/
echo "Made: $(cd "$pictures" && echo *.png) in $source/docs"
