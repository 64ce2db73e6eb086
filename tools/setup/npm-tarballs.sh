#!/usr/bin/env bash
# npm-tarballs.sh WHAT SOURCE_DIR DIR FILE: unpacks into DIR/node_modules/ each package that
# SOURCE_DIR/package-lock.json pins, unless FILE is there and DIR holds the same lock: what npm ci
# --ignore-scripts does for a lock without nested node_modules/, with curl alone, so that neither playing
# nor the tests need npm. Each tarball comes from the registry npm would ask (npm_config_registry) and is
# checked against the lock's sha512 before it is unpacked.
set -euo pipefail
what="$1" src="$2" dir="$3" file="$4"
lock="$src/package-lock.json"
[ -f "$file" ] && cmp -s "$lock" "$dir/package-lock.json" && exit 0
registry="${npm_config_registry:-https://registry.npmjs.org/}"
registry="${registry%/}"
echo "orvello: fetching $what from $registry"
rm -rf "$dir"
mkdir -p "$dir/node_modules"
tgz="$dir/package.tgz"

# "NAME VERSION INTEGRITY" for each package the lock pins (npm writes one key per line, two spaces a level).
pinned() {
  awk '$1 ~ /^"node_modules\// { name = $1; gsub(/^"node_modules\/|":$/, "", name); version = integrity = ""; next }
       name != "" && $1 == "\"version\":" { version = $2; gsub(/[",]/, "", version) }
       name != "" && $1 == "\"integrity\":" { integrity = $2; gsub(/[",]/, "", integrity) }
       name != "" && /^    }/ { print name, version, integrity; name = "" }' "$lock"
}

while read -r name version integrity; do
  # A top-level name of the registry's characters only, so it can only name a folder in node_modules/.
  if ! [[ "$name" =~ ^(@[a-z0-9._-]+/)?[a-z0-9][a-z0-9._-]*$ && "$version" =~ ^[0-9A-Za-z.+-]+$ &&
    "$integrity" == sha512-* ]]; then
    echo "orvello: $lock pins '$name' without a plain name, version and sha512 integrity" >&2
    exit 1
  fi
  if ! curl -fsSL --connect-timeout 20 --max-time 300 -o "$tgz" "$registry/$name/-/${name#*/}-$version.tgz"; then
    echo "orvello: $what could not be fetched from $registry. Behind a proxy set HTTPS_PROXY; if the proxy" >&2
    echo "orvello: shows its own certificate, either set CURL_CA_BUNDLE=/path/to/its-ca.pem, or copy its CA to" >&2
    echo "orvello: /usr/local/share/ca-certificates/NAME.crt and run update-ca-certificates; then run ./orvello again" >&2
    exit 1
  fi
  # The integrity is the tarball's sha512 in base64; compared in hex, with coreutils alone.
  if [ "$(sha512sum "$tgz" | cut -d' ' -f1)" != "$(printf '%s' "${integrity#sha512-}" | base64 -d | od -An -v -tx1 | tr -d ' \n')" ]; then
    echo "orvello: $name $version from $registry does not match the sha512 in $lock; nothing was unpacked" >&2
    rm -rf "$dir"
    exit 1
  fi
  mkdir -p "$dir/node_modules/$name"
  tar -xzf "$tgz" -C "$dir/node_modules/$name" --strip-components=1 --no-same-owner
done < <(pinned)
rm -f "$tgz"
if [ ! -f "$file" ]; then
  echo "orvello: the packages $lock pins hold no $file" >&2
  exit 1
fi
# Written last: a fetch cut short is tried again next time.
cp "$src/package.json" "$lock" "$dir/"
