#!/usr/bin/env bash
# Prints the desktop build's frame, start-up, idle-CPU and memory figures against their goals, in one
# table, the window's for each of its renderers: auto (what the machine gets by default; the log says
# which) and GL. Usage: bench/compare.sh BUILD_DIR (a Release build with orvello-desktop,
# orvello-autoplay, play_bench and menu_timing). CPU is the window process's user + system time (all its
# threads, software GL's included) over 10 s under a virtual display at 540 x 960, read from
# /proc/PID/stat; peak memory is its VmHWM. The menu's appearance is timed on the screen by menu_timing
# (a grid of pixels, polled every millisecond), median of three launches.
set -euo pipefail
# The window runs under a virtual display of its own size (the script runs itself again under one).
if [ -z "${ORVELLO_COMPARE_DISPLAY:-}" ]; then
  ORVELLO_COMPARE_DISPLAY=1 exec xvfb-run -a -s '-screen 0 540x960x24' "$0" "$@"
fi
build="$1"
app="$build/app/orvello-desktop"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A profile past the tutorials, with today's daily bonus taken, so the screens show nothing unasked for.
"$build/tools/autoplay/orvello-autoplay" --levels 1 --data-dir "$work/profile" >/dev/null
sed -i 's/"DAILY_BONUS_LAST_DATE":"[0-9]*"/"DAILY_BONUS_LAST_DATE":"999999"/' "$work/profile/user.json"

# cpu SETTLE_S [KEY] ARGS...: percent of a core the window uses over 10 s after settling; KEY, when not
# "-", is pressed first (Escape opens the pause dialog, under which nothing moves).
cpu() {
  local settle="$1" key="$2"
  shift 2
  local data="$work/run-$RANDOM"
  mkdir -p "$data"
  cp "$work/profile/user.json" "$data/"
  "$app" --window 540x960 --data-dir "$data" "$@" >"$work/log" 2>&1 &
  local pid=$!
  sleep "$settle"
  if [ "$key" != "-" ]; then
    xdotool search --sync --pid "$pid" 2>/dev/null | head -1 | xargs -r -I{} xdotool windowfocus {} key "$key"
    sleep 1
  fi
  local hz a b
  hz="$(getconf CLK_TCK)"
  a="$(awk '{print $14 + $15}' "/proc/$pid/stat")"
  sleep 10
  b="$(awk '{print $14 + $15}' "/proc/$pid/stat")"
  local peak
  peak="$(awk '/VmHWM/ {print int($2 / 1024)}' "/proc/$pid/status")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$(awk -v a="$a" -v b="$b" -v hz="$hz" 'BEGIN {printf "%.1f", 100 * (b - a) / hz / 10}') $peak"
}

row() { printf '%-44s %14s %14s %10s\n' "$1" "$2" "$3" "$4"; }

# A grid of pixels over the menu, but for the rocking owl's (270, 300).
pixels="$(for y in 60 150 300 440 540 650 780 900; do for x in 40 150 270 400 500; do
  [ "$x,$y" = 270,300 ] || printf '%s:' "$x,$y"; done; done)"
pixels="${pixels%:}"

# menu_shows RENDERER: "BEGINS COMPLETE", seconds from launch, medians of three launches.
menu_shows() {
  local runs=() i data
  for i in 1 2 3; do
    data="$work/menu-$RANDOM"
    mkdir -p "$data"
    cp "$work/profile/user.json" "$data/"
    runs+=("$("$build/bench/menu_timing" "$pixels" "$app" --window 540x960 --data-dir "$data" --renderer "$1" 2>/dev/null)")
  done
  printf '%s\n' "${runs[@]}" | awk '{print $2}' | sort -n | sed -n 2p | tr '\n' ' '
  printf '%s\n' "${runs[@]}" | awk '{print $4}' | sort -n | sed -n 2p
}

declare -A menu level paused shows
for r in auto gl; do
  menu[$r]="$(cpu 4 - --renderer "$r")"
  chosen="$(sed -n 's/^renderer: \([a-z]*\).*/\1/p' "$work/log" | head -1)"
  [ "$r" = auto ] && auto_is="auto ($chosen)"
  level[$r]="$(cpu 4 - --renderer "$r" --start e_nature:2)"
  paused[$r]="$(cpu 3 Escape --renderer "$r" --start e_nature:2)"
  shows[$r]="$(menu_shows "$r")"
done
figures="$("$build/bench/play_bench" --benchmark_format=json 2>/dev/null)"
counter() { echo "$figures" | tr ',' '\n' | grep "\"$1\"" | head -1 | sed 's/.*: *//' | awk '{printf "%.1f", $1}'; }
offscreen="$("$build/bench/engine_bench" --benchmark_filter='^BM_OffscreenFrame$' --benchmark_format=json 2>/dev/null |
  grep '"real_time"' | head -1 | sed 's/.*: *//; s/,//' | awk '{printf "%.1f", $1}')"
# The soak: about 10,000 words played headless, the resident memory printed every 1,000; shown as the
# first and the last reading and the highest, which stay close when nothing builds up.
soak="$("$build/tools/autoplay/orvello-autoplay" --endless --levels 1050 --seed 3 --data-dir "$work/soak" 2>/dev/null |
  awk '/resident/ {mb = $5; if (n++ == 0) first = mb; if (mb > top) top = mb} END {printf "%d -> %d (max %d)", first, mb, top}')"

row "figure" "$auto_is" "gl" "goal"
row "CPU, nothing moving (level under pause), %" "${paused[auto]% *}" "${paused[gl]% *}" "<= 1"
row "CPU, running level, %" "${level[auto]% *}" "${level[gl]% *}" "<= 10"
row "CPU, play menu (its owl rocks), %" "${menu[auto]% *}" "${menu[gl]% *}" "<= 10"
row "peak resident memory in the window, MB" "${level[auto]#* }" "${level[gl]#* }" "<= 80"
row "play menu begins to show after launch, s" "${shows[auto]% *}" "${shows[gl]% *}" "<= 0.6"
row "play menu complete after launch, s" "${shows[auto]#* }" "${shows[gl]#* }" "<= 0.6"
row "loading frame, ms" "$(counter loading_frame_ms)" "" "<= 60"
row "heap allocations per steady level frame" "$(counter allocations_per_frame)" "" "0"
row "heap allocations per word" "$(counter allocations_per_word)" "" "-"
row "drawing calls per level frame" "$(counter draw_calls_per_frame)" "" "-"
row "offscreen 720 x 1280 frame, ms" "$offscreen" "" "<= 8"
row "soak, resident MB per 1,000 words" "$soak" "" "flat"
