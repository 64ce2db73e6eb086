#!/usr/bin/env bash
# npm-tarballs.sh against a registry in a folder (curl reads file:// as it reads https://): a pinned
# tarball is unpacked, and a tarball that differs from its lock, a name that could leave node_modules/
# and an unreachable registry stop it with nothing unpacked.
set -euo pipefail
fetch="$1/tools/setup/npm-tarballs.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pkg/package/fonts" "$work/registry/@fonts/sans/-" "$work/src"
echo glyphs > "$work/pkg/package/fonts/sans.ttf"
tar -czf "$work/registry/@fonts/sans/-/sans-1.0.0.tgz" -C "$work/pkg" package
# A registry that serves other bytes under the same name and version.
mkdir -p "$work/other/@fonts/sans/-"
echo other > "$work/pkg/package/fonts/sans.ttf"
tar -czf "$work/other/@fonts/sans/-/sans-1.0.0.tgz" -C "$work/pkg" package
sha="$(sha512sum "$work/registry/@fonts/sans/-/sans-1.0.0.tgz" | cut -d' ' -f1)"
# shellcheck disable=SC2059
integrity="sha512-$(printf "$(sed 's/../\\x&/g' <<< "$sha")" | base64 -w0)"
echo '{ "name": "fixture" }' > "$work/src/package.json"
lock() { # NAME INTEGRITY: a lock as npm writes it
  printf '{\n  "packages": {\n    "": {\n      "name": "fixture"\n    },\n    "node_modules/%s": {\n      "version": "1.0.0",\n      "integrity": "%s",\n      "license": "OFL-1.1"\n    }\n  }\n}\n' "$1" "$2" > "$work/src/package-lock.json"
}
status=0
# run NAME EXPECTED_STATUS EXPECTED_MESSAGE [REGISTRY]
run() {
  local out="$work/out" rc=0
  npm_config_registry="${4:-file://$work/registry/}" "$fetch" fonts "$work/src" "$out" "$out/node_modules/@fonts/sans/fonts/sans.ttf" > "$work/log" 2>&1 || rc=$?
  if [ "$rc" != "$2" ] || ! grep -q "$3" "$work/log"; then
    echo "FAIL $1: exit $rc, expected $2 and '$3':"
    cat "$work/log"
    status=1
  elif [ "$2" != 0 ] && [ -n "$(find "$out" -name sans.ttf 2>/dev/null)" ]; then
    echo "FAIL $1: unpacked despite the refusal"
    status=1
  fi
  rm -rf "$out"
}
lock "@fonts/sans" "$integrity"
run pinned 0 "fetching fonts"
run tampered 1 "does not match the sha512" "file://$work/other"
lock "@fonts/../../sans" "$integrity"
run escaping-name 1 "without a plain name"
lock "@fonts/sans" "sha1-Zm9v"
run weak-integrity 1 "without a plain name"
lock "@fonts/sans" "$integrity"
run unreachable 1 "update-ca-certificates" "file://$work/nowhere/"
# Fetched once, the same lock fetches nothing again.
npm_config_registry="file://$work/registry/" "$fetch" fonts "$work/src" "$work/once" "$work/once/node_modules/@fonts/sans/fonts/sans.ttf" > /dev/null
rm -rf "$work/registry"
if ! "$fetch" fonts "$work/src" "$work/once" "$work/once/node_modules/@fonts/sans/fonts/sans.ttf" > "$work/log" 2>&1 ||
  [ -s "$work/log" ]; then
  echo "FAIL again: fetched a second time"
  status=1
fi
exit "$status"
