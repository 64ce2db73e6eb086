#!/bin/sh
# same_bytes.sh MADE BUILT: every file under MADE has the bytes of the file of the same name under BUILT,
# and MADE/interface holds every layout BUILT/interface does.
set -eu
made="$1" built="$2"
cd "$made"
count=0
for f in $(find . -type f | sort); do
  cmp "$f" "$built/$f"
  count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "nothing was made in $made" >&2; exit 1; }
diff -r "$made/interface" "$built/interface"
echo "$count files match"
