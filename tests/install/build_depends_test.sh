#!/bin/sh
# build_depends_test.sh ROOT: the Debian package's Build-Depends are what ./orvello play installs to
# build the game, less build-essential (which Debian never lists) and the GL drivers (only the window
# needs them; the package recommends them).
set -eu
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sed -n '/^PLAY_PACKAGES=(/,/^)/p' "$root/orvello" | sed 's/#.*//; s/PLAY_PACKAGES=(//; s/)//' | tr ' ' '\n' |
  grep -v -x -e '' -e build-essential -e libegl-mesa0 -e libgl1-mesa-dri | sort > "$work/play"
sed -n '/^Build-Depends:/,/^[A-Z]/p' "$root/debian/control" | sed '$d; s/^Build-Depends://' | tr ',' '\n' |
  sed 's/([^)]*)//; s/ //g' | grep -v -x -e '' -e debhelper-compat | sort > "$work/control"
if ! diff "$work/play" "$work/control" > "$work/diff"; then
  echo "./orvello's PLAY_PACKAGES (<) and debian/control's Build-Depends (>) differ:"
  cat "$work/diff"
  exit 1
fi
