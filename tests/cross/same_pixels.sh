#!/bin/sh
# same_pixels.sh WORK ASSETS LAUNCHER HOST_SAMPLE HOST_SHOT SAMPLE SHOT: the build machine's raster_sample
# and orvello-shot (HOST_*) and this build's (run through LAUNCHER, its emulator) save the same pictures.
# Both sets stay in WORK/host and WORK/target.
set -eu
work="$1" assets="$2" launcher="$3" host_sample="$4" host_shot="$5" sample="$6" shot="$7"
rm -rf "$work"
mkdir -p "$work/host" "$work/target"
"$host_sample" "$work/host"
$launcher "$sample" "$work/target"
# Screens of the game, each from a fresh profile: the play menu in the middle of its entrance, in Russian;
# the first level while its board comes in; the shop.
while read -r name args; do
  mkdir "$work/profile-host-$name" "$work/profile-target-$name"
  # shellcheck disable=SC2086
  "$host_shot" shot "$work/host/$name.png" --assets "$assets" --data-dir "$work/profile-host-$name" $args
  # shellcheck disable=SC2086
  $launcher "$shot" shot "$work/target/$name.png" --assets "$assets" --data-dir "$work/profile-target-$name" $args
done <<LIST
menu --frames 14 --lang ru
level --frames 21 --start e_nature:0
shop --frames 40 --start shop
LIST
status=0
count=0
for f in "$work/host"/*.png; do
  name="$(basename "$f")"
  count=$((count + 1))
  cmp -s "$f" "$work/target/$name" || { echo "$name: this build drew other pixels than the build machine" >&2; status=1; }
done
[ "$count" -eq 6 ] || { echo "expected 6 pictures from the build machine, found $count" >&2; exit 1; }
[ "$status" -eq 0 ] && echo "$count pictures match"
exit "$status"
