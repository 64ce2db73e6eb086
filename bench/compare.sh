#!/usr/bin/env bash
# Prints the desktop build's frame, start-up, idle-CPU and memory figures against their goals, in one
# table, the window's for each of its renderers: auto (what the machine gets by default; the log says
# which) and GL. Usage: bench/compare.sh BUILD_DIR (a Release build with orvello-desktop,
# orvello-autoplay, play_bench, menu_timing and liballoc_count.so). CPU is the window process's user + system time (all its
# threads, software GL's included) over 10 s under a virtual display at 540 x 960, read from
# /proc/PID/stat; peak memory is its VmHWM; heap allocations are counted in the whole process (every
# thread and library) by bench/alloc_count.cpp, preloaded; wake-ups are the context switches of all its
# threads (/proc/PID/task/*/status). The menu's appearance is timed on the screen by menu_timing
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

# Both cooldown rows (the shop's free video, the more-stars dialog's star video) cooling, their countdowns
# running through every still screen measured.
cooling="$(( $(date +%s) - 1492000000 ))"
sed -i "s/{ *\"vars\":{/{ \"vars\":{\"INAPPTIME_show_ads\":\"$cooling\",\"INAPPTIME_star_ads\":\"$cooling\",/" \
  "$work/profile/user.json"

# Context switches of all the process's threads: each time one of them sleeps and is woken again.
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/_ctxt_switches/ {n += $2} END {print n}'; }
# The heap allocations of the whole process so far, all threads and libraries, from the preloaded counter.
lines() { if [ -f "$1" ]; then wc -l <"$1"; else echo 0; fi; }
allocations() {
  local file="$2" before
  before="$(lines "$file")"
  kill -USR2 "$1"
  for _ in $(seq 50); do
    [ "$(lines "$file")" -gt "$before" ] && break
    sleep 0.02
  done
  tail -1 "$file"
}

# cpu SETTLE_S [KEY] ARGS...: "CPU PEAK ALLOCATIONS WAKEUPS": percent of a core the window uses over 10 s
# after settling, its peak memory in MB, and its heap allocations and wake-ups a second over those 10 s;
# KEY, when not "-", is pressed first (Escape opens the pause dialog, under which nothing moves).
cpu() {
  local settle="$1" key="$2"
  shift 2
  local data="$work/run-$RANDOM"
  mkdir -p "$data"
  cp "$work/profile/user.json" "$data/"
  local counts="$data/allocations"
  ORVELLO_ALLOC_COUNT_FILE="$counts" LD_PRELOAD="$build/bench/liballoc_count.so" \
    "$app" --window 540x960 --data-dir "$data" "$@" >"$work/log" 2>&1 &
  local pid=$!
  sleep "$settle"
  if [ "$key" != "-" ]; then
    xdotool search --sync --pid "$pid" 2>/dev/null | head -1 | xargs -r -I{} xdotool windowfocus {} key "$key"
    sleep 1
  fi
  local hz a b heapA heapB wakeA wakeB
  hz="$(getconf CLK_TCK)"
  heapA="$(allocations "$pid" "$counts")"
  wakeA="$(switches "$pid")"
  a="$(awk '{print $14 + $15}' "/proc/$pid/stat")"
  sleep 10
  b="$(awk '{print $14 + $15}' "/proc/$pid/stat")"
  wakeB="$(switches "$pid")"
  heapB="$(allocations "$pid" "$counts")"
  local peak
  peak="$(awk '/VmHWM/ {print int($2 / 1024)}' "/proc/$pid/status")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v a="$a" -v b="$b" -v hz="$hz" -v peak="$peak" -v ha="$heapA" -v hb="$heapB" -v wa="$wakeA" -v wb="$wakeB" \
    'BEGIN {printf "%.2f %s %.0f %.1f\n", 100 * (b - a) / hz / 10, peak, (hb - ha) / 10, (wb - wa) / 10}'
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

declare -A menu level paused shows shop shopDialog episodes options
for r in auto gl; do
  menu[$r]="$(cpu 4 - --renderer "$r")"
  chosen="$(sed -n 's/^renderer: \([a-z]*\).*/\1/p' "$work/log" | head -1)"
  [ "$r" = auto ] && auto_is="auto ($chosen)"
  level[$r]="$(cpu 4 - --renderer "$r" --start e_nature:2)"
  paused[$r]="$(cpu 3 Escape --renderer "$r" --start e_nature:2)"
  shows[$r]="$(menu_shows "$r")"
done
# The still screens, each with a cooling row where it has one, with the renderer auto picks.
shop="$(cpu 4 - --start shop)"
shopDialog="$(cpu 5 - --start e_nature:2:shop)"
episodes="$(cpu 5 - --start episodes:stars)"
options="$(cpu 4 - --start options)"
figures="$("$build/bench/play_bench" --benchmark_format=json 2>/dev/null)"
counter() { echo "$figures" | tr ',' '\n' | grep "\"$1\"" | head -1 | sed 's/.*: *//' | awk '{printf "%.1f", $1}'; }
offscreen="$("$build/bench/engine_bench" --benchmark_filter='^BM_OffscreenFrame$' --benchmark_format=json 2>/dev/null |
  grep '"real_time"' | head -1 | sed 's/.*: *//; s/,//' | awk '{printf "%.1f", $1}')"
# The soak: about 10,000 words played headless, the resident memory printed every 1,000; shown as the
# first and the last reading and the highest, which stay close when nothing builds up.
soak="$("$build/tools/autoplay/orvello-autoplay" --endless --levels 1050 --seed 3 --data-dir "$work/soak" 2>/dev/null |
  awk '/resident/ {mb = $5; if (n++ == 0) first = mb; if (mb > top) top = mb} END {printf "%d -> %d (max %d)", first, mb, top}')"

field() { echo "$1" | awk -v i="$2" '{print $i}'; }
# still NAME FIGURES: the CPU, allocations and wake-ups rows of a still screen measured with auto alone.
still() {
  row "CPU, $1, %" "$(field "$2" 1)" "" "<= 0.2"
  row "  heap allocations a second" "$(field "$2" 3)" "" "0"
  row "  wake-ups a second (all threads)" "$(field "$2" 4)" "" "<= 2"
}
row "figure" "$auto_is" "gl" "goal"
row "CPU, nothing moving (level under pause), %" "$(field "${paused[auto]}" 1)" "$(field "${paused[gl]}" 1)" "<= 0.2"
row "  heap allocations a second" "$(field "${paused[auto]}" 3)" "$(field "${paused[gl]}" 3)" "0"
row "  wake-ups a second (all threads)" "$(field "${paused[auto]}" 4)" "$(field "${paused[gl]}" 4)" "<= 2"
still "shop, a row cooling" "$shop"
still "shop dialog over a level, a row cooling" "$shopDialog"
still "episode list, more-stars row cooling" "$episodes"
still "options over the play menu" "$options"
row "CPU, running level, %" "$(field "${level[auto]}" 1)" "$(field "${level[gl]}" 1)" "<= 10"
row "  heap allocations a second" "$(field "${level[auto]}" 3)" "$(field "${level[gl]}" 3)" "-"
row "CPU, play menu (its owl rocks), %" "$(field "${menu[auto]}" 1)" "$(field "${menu[gl]}" 1)" "<= 1"
row "  heap allocations a second" "$(field "${menu[auto]}" 3)" "$(field "${menu[gl]}" 3)" "-"
row "  wake-ups a second (all threads)" "$(field "${menu[auto]}" 4)" "$(field "${menu[gl]}" 4)" "-"
row "peak resident memory in the window, MB" "$(field "${level[auto]}" 2)" "$(field "${level[gl]}" 2)" "<= 80"
row "play menu begins to show after launch, s" "${shows[auto]% *}" "${shows[gl]% *}" "<= 0.6"
row "play menu complete after launch, s" "${shows[auto]#* }" "${shows[gl]#* }" "<= 0.6"
row "loading frame, ms" "$(counter loading_frame_ms)" "" "<= 60"
row "heap allocations per steady level frame" "$(counter allocations_per_frame)" "" "0"
row "heap allocations per word" "$(counter allocations_per_word)" "" "<= 50"
row "drawing calls per level frame" "$(counter draw_calls_per_frame)" "" "-"
row "offscreen 720 x 1280 frame, ms" "$offscreen" "" "<= 8"
row "soak, resident MB per 1,000 words" "$soak" "" "flat"
