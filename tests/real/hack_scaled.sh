#!/usr/bin/env bash
# A hack on a desktop scaled by 2 (Xft.dpi 192) in a 1280 x 720 stand-in
# window: the window's size is in device pixels, and the scene fills it
# exactly as it does unscaled (the same box around dial and figure),
# instead of being laid out twice too large with only its top-left quarter
# showing.
# Usage: hack_scaled.sh VELMORA STAND_IN_HOST SCENE_PLACES MARKER_PLACE_CHECK
set -uo pipefail
VELMORA=$1 STAND_IN_HOST=$2
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/saver_x_session.sh"
source "$(dirname "$0")/hack_session.sh"
require_commands import

start_x_server 1600x1000
write_settings "[settings]" "4=0"
start_host 1280 720 100 50

# scene_at FACTOR: the box around the scene in the window, the saver run
# at that scale factor; the screenshot is kept as shot-FACTOR.png.
scene_at() {
  start_saver_at "2026-12-22 10:35:20" "hack-$1" --window-id "$host_id"
  local hack=$saver box='' previous=''
  for _ in $(seq 40); do
    sleep 0.25
    process_alive "$hack" || die "the hack at scale $1 ended"
    import -window root "$harness_work/shot.png"
    box=$(scene_box 100 50 1280 720)
    # Settled: the same box twice running, and something drawn.
    [ "$box" = "$previous" ] && [ "${box%%x*}" -gt 100 ] && break
    previous=$box
  done
  cp "$harness_work/shot.png" "$harness_work/shot-$1.png"
  stop_processes "$hack"
  echo "$box"
}

at_scale 1
unscaled=$(scene_at 1)
at_scale 2
scaled=$(scene_at 2)
echo "scene box unscaled $unscaled, scaled $scaled"
box_form='^[0-9]+x[0-9]+\+[0-9]+\+[0-9]+$'
[[ "$unscaled" =~ $box_form && "$scaled" =~ $box_form ]] || die "no scene box to compare"
[ "$unscaled" = "$scaled" ] || fail "scaled by 2 the scene lies at $scaled, unscaled at $unscaled"
# The markers are drawn at their natural size, twice as large when scaled:
# the two pictures differ, so the scale did take effect.
differ=$(imagemagick compare -metric AE "$harness_work/shot-1.png" "$harness_work/shot-2.png" \
  null: 2>&1 | cut -d' ' -f1) || true
[ "${differ:-0}" -gt 1000 ] || fail "Xft.dpi 192 changed nothing ($differ pixels): cannot check"
finish "the scene fills the window at scale 2 as at scale 1"
