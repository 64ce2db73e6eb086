#!/usr/bin/env bash
# format.sh SOURCE_DIR: fails, naming the files, when a tracked .cpp or .h is not as clang-format
# (with the root's .clang-format) would write it.
set -euo pipefail
src="$(cd "${1:?usage: format.sh SOURCE_DIR}" && pwd)"
cd "$src"
# Tracked files only: build trees and fetched packages are not ours to format. A listing only, so a
# checkout owned by another user (CI runs as root) is fine to read.
mapfile -t files < <(git -c safe.directory="$src" ls-files -- '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || { echo "format: no tracked .cpp or .h files under $src (not a git checkout?)" >&2; exit 1; }
# One run over all files; each place it would change is reported as FILE:LINE:COL: error: ...
status=0
report="$(clang-format --dry-run --Werror "${files[@]}" 2>&1)" || status=$?
mapfile -t unformatted < <(printf '%s\n' "$report" | sed -nE 's/^(.*):[0-9]+:[0-9]+: (warning|error): .*/\1/p' | sort -u)
if [ "$status" -ne 0 ] && [ ${#unformatted[@]} -eq 0 ]; then
  printf '%s\n' "$report" >&2
  echo "format: clang-format failed" >&2
  exit 1
fi
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "format: ${#unformatted[@]} file(s) are not as clang-format writes them:" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  echo "format: fix each with: clang-format -i FILE (from $src), e.g." >&2
  echo "  clang-format -i ${unformatted[*]}" >&2
  exit 1
fi
echo "format: ${#files[@]} files as clang-format writes them"
