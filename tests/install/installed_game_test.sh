#!/bin/sh
# installed_game_test.sh BUILD_DIR: the game installed into a fresh prefix holds its program and its asset
# root alone (no build leftovers), and the program, started from / with no --assets, finds that root and
# draws its first screens (SDL's offscreen driver, so no display is needed).
set -u
p="$(mktemp -d)"
trap 'rm -rf "$p"' EXIT
cmake --install "$1" --prefix "$p" > /dev/null || exit 1
if [ "$(ls "$p/share/orvello/assets")" != 720x1280 ]; then
  echo "more than the asset root installed in share/orvello/assets:"
  ls "$p/share/orvello/assets"
  exit 1
fi
cd / && SDL_VIDEODRIVER=offscreen "$p/bin/orvello" --data-dir "$p/data" --frames 30 --screenshot "$p/shot.png" || exit 1
test -s "$p/shot.png"
