#!/usr/bin/env bash
# tidy.sh SOURCE_DIR BUILD_DIR JOBS: runs clang-tidy (the root's .clang-tidy, every finding an error) over
# the engine, its backends, the game, the desktop program, the tools, the benchmarks and the tests, with
# BUILD_DIR's compile_commands.json, JOBS files at a time; prints each finding once and fails when there
# is one.
set -euo pipefail
src="$(cd "${1:?usage: tidy.sh SOURCE_DIR BUILD_DIR JOBS}" && pwd)"
build="$(cd "${2:?usage: tidy.sh SOURCE_DIR BUILD_DIR JOBS}" && pwd)"
jobs="${3:-1}"
db="$build/compile_commands.json"
[ -f "$db" ] || { echo "tidy: no $db; build first" >&2; exit 1; }
cd "$src"
# The Android bridge needs the JDK's headers, which the desktop build's commands do not name.
mapfile -t files < <(git -c safe.directory="$src" ls-files -- 'engine/src/*.cpp' 'engine/backend/*.cpp' 'game/*.cpp' \
  'app/*.cpp' 'tools/*.cpp' 'bench/*.cpp' 'tests/*.cpp' |
  grep -v '^game/platform/android/' | while read -r f; do grep -qF "\"file\": \"$src/$f\"" "$db" && echo "$f"; done)
[ ${#files[@]} -gt 0 ] || { echo "tidy: none of the sources is in $db" >&2; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
start=$SECONDS
# One report per file, so that parallel runs do not mix their lines.
printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} sh -c \
  'clang-tidy -p "$1" --quiet --warnings-as-errors="*" "$2" > "$3/$(echo "$2" | tr / _).log" 2>&1 || :' \
  sh "$build" {} "$out"
# A header's finding is reported by every file that includes it: print each finding (its first line,
# with the lines up to the next finding) once.
cat "$out"/*.log | awk '
  /^[^ ].*:[0-9]+:[0-9]+: (warning|error): / { flush(); key = $0; block = $0 "\n"; next }
  /^[0-9]+ (warnings?|errors?) (generated|treated as errors)/ || /^Error while processing/ { flush(); next }
  key != "" { block = block $0 "\n" }
  function flush() { if (key != "" && !(key in seen)) { seen[key] = 1; printf "%s", block; n++ } key = "" }
  END { flush(); if (n > 0) exit 1 }
' > "$out/findings" || true
if [ -s "$out/findings" ]; then
  cat "$out/findings"
  echo "tidy: $(grep -cE '^[^ ].*:[0-9]+:[0-9]+: (warning|error): ' "$out/findings") finding(s) in ${#files[@]} files ($((SECONDS - start)) s); fix each, or where it is intended say why in a NOLINT(check) comment on its line" >&2
  exit 1
fi
echo "tidy: ${#files[@]} files clean ($((SECONDS - start)) s, $jobs at a time)"
