#!/usr/bin/env bash
# Plays the real game in a virtual X display, driven with xdotool, and checks the kept
# runs as a player meets them:
#
#   scripts/check-runs.sh [BUILD_DIR]      (default: build; the game, porukaton-sim and
#                                           the assets built)
#
#   1. a game played and closed leaves a replay in the data folder that
#      `porukaton-sim --verify` proves, and the records, which count finished years
#      only, have a records file that counts no game for it;
#   2. the pause menu's records and replays pages (screenshots);
#   3. a replay chosen there plays in the theatre: paused, seeking to the same pass by
#      two roads shows the same picture; at 8x it plays on;
#   4. taking over keeps the new run as a replay of its own, which the verifier proves.
# Screenshots, replays and logs stay in BUILD_DIR/check-runs.
set -euo pipefail
export LC_ALL=C.UTF-8

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
game=$build/porukaton
sim=$build/porukaton-sim
assets=$build/assets
if [ ! -x "$game" ] || [ ! -x "$sim" ] || [ ! -d "$assets" ]; then
  echo "check-runs: build the game, porukaton-sim and the assets into $build first" >&2
  exit 1
fi
bash "$repo/scripts/install-deps.sh" --pause-check  # the same tools as scripts/check-pause.sh
work=$build/check-runs
rm -rf "$work"
mkdir -p "$work/config" "$work/data"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
replays=$work/data/porukaton/replays

passed=0
failed=0
pass() { echo "PASS: $*"; passed=$((passed + 1)); }
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

# shellcheck source=scripts/lib/virtual-display.sh
source "$repo/scripts/lib/virtual-display.sh"
start_virtual_display "${PORUKATON_CHECK_DISPLAY:-90}" "$work/xvfb.log"
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
  kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# find_window: the game's window (a new one after a replay is chosen in the menu).
find_window() {
  window=""
  for _ in $(seq 60); do
    window=$(xdotool search --class porukaton 2>/dev/null | tail -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.25
  done
  [ -n "$window" ] || { echo "check-runs: no window" >&2; cat "$work"/*.log >&2; exit 1; }
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" || true
  sleep 1
}
start() {
  local name=$1
  shift
  (cd "$assets" && SDL_AUDIODRIVER=dummy exec "$game" "$@") >"$work/$name.log" 2>&1 &
  game_pid=$!
  find_window
}
wait_exit() {
  code=none
  for _ in $(seq 40); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      code=0
      wait "$game_pid" || code=$?
      break
    fi
    sleep 0.25
  done
  game_pid=""
}
finish() {
  xdotool key alt+F4 2>/dev/null || true
  wait_exit
}
# A window that closes while import waits for it would hold import up for good.
shot() { timeout 10 import -window "$window" "$work/$1.png"; }
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }
count_replays() { find "$replays" -name '*.replay' 2>/dev/null | wc -l; }

# ---- 1. a game kept ----------------------------------------------------------------------
start first
xdotool key z
sleep 1
xdotool keydown z
for _ in 1 2 3 4 5 6; do
  hold Left 1.5
  hold Right 1.5
done
xdotool keyup z
sleep 5
finish
first=$(find "$replays" -name '*.replay' | head -n 1)
if [ "$code" = 0 ] && [ -n "$first" ]; then
  pass "a game played and closed is kept: $(basename "$first")"
else
  fail "no replay kept (exit code $code)"
fi
verdict=0
"$sim" --verify "$first" --assets "$assets" >"$work/verify-first.json" 2>&1 || verdict=$?
if [ "$verdict" = 0 ] && grep -q '"outcome":"closed"' "$work/verify-first.json"; then
  pass "the verifier proves it: $(cat "$work/verify-first.json")"
else
  fail "the verifier says $verdict: $(cat "$work/verify-first.json")"
fi
if grep -q '^games 0$' "$work/data/porukaton/records.txt" 2>/dev/null; then
  pass "the records are written and count no game for a year closed midway"
else
  fail "records: $(cat "$work/data/porukaton/records.txt" 2>&1)"
fi

# ---- 2. the pages ------------------------------------------------------------------------
start second
xdotool key Escape
sleep 0.3
for _ in 1 2 3 4 5; do xdotool key Down; done  # Records: under the window's size
xdotool key Return
sleep 0.5
shot records
xdotool key BackSpace Down Return
sleep 0.8
shot replays
# The newest kept replay: the first run (this one is not kept until a game starts).
xdotool key Down Return
# The same process goes on with the theatre, in a new window (X may give it the old one's id).
sleep 3
window=$(xdotool search --class porukaton 2>/dev/null | tail -n 1 || true)
if [ -n "$window" ] && kill -0 "$game_pid" 2>/dev/null; then
  pass "choosing a replay on the replays page opens it in the theatre"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" || true
  sleep 0.5
else
  fail "no theatre window after a replay was chosen: $(cat "$work/second.log")"
  exit 1
fi

# ---- 3. the theatre ----------------------------------------------------------------------
# Two presses within one seek would read as one: a pause between them.
xdotool key space Home
sleep 0.5
xdotool key Next
sleep 0.5
xdotool key Next
sleep 1
shot seek-a
xdotool key Home
sleep 0.5
for key in Next Next Prior Next; do
  xdotool key "$key"
  sleep 0.5
done
sleep 0.5
shot seek-b
# The game's picture, above the theatre's bar.
for road in a b; do convert "$work/seek-$road.png" -crop 640x456+0+0 +repage "$work/seek-$road-game.png"; done
difference=$(compare -metric AE "$work/seek-a-game.png" "$work/seek-b-game.png" null: 2>&1 || true)
if [ "$difference" = 0 ]; then
  pass "a seek to the same pass by two roads shows the same picture"
else
  fail "the two seeks differ in $difference pixels"
fi
xdotool key Home
sleep 0.5
xdotool key 6 space
sleep 0.3
shot fast
xdotool key space

# ---- 4. take over ------------------------------------------------------------------------
xdotool key t
sleep 0.3
xdotool keydown z
hold Right 1
xdotool keyup z
finish
if [ "$(count_replays)" = 2 ]; then
  pass "the run taken over is kept as a replay of its own"
else
  fail "$(count_replays) replays kept, not 2"
fi
newest=$(find "$replays" -name '*.replay' | sort | tail -n 1)
verdict=0
"$sim" --verify "$newest" --assets "$assets" >"$work/verify-taken.json" 2>&1 || verdict=$?
if [ "$verdict" = 0 ] && [ "$(grep '^seed ' "$newest")" = "$(grep '^seed ' "$first")" ]; then
  pass "the verifier proves the run taken over: $(cat "$work/verify-taken.json")"
else
  fail "the run taken over: verifier $verdict: $(cat "$work/verify-taken.json")"
fi

# ---- 5. restart --------------------------------------------------------------------------
# Restart (under Resume) ends the game being played and starts a new one straight in play,
# in the same window, kept as a replay of its own whose first pass presses the shot.
start third
xdotool key z
sleep 2
xdotool key Escape
sleep 0.3
xdotool key Down Return
sleep 2
shot restart
finish
restarted=$(find "$replays" -name '*.replay' -printf '%T@ %p\n' | sort -n | tail -n 1 | cut -d' ' -f2-)
first_run=$(grep -m1 -E '^[0-9]+ [0-9a-f]{2} [0-9a-f]{2}$' "$restarted" || true)
verdict=0
"$sim" --verify "$restarted" --assets "$assets" >"$work/verify-restart.json" 2>&1 || verdict=$?
if [ "$(count_replays)" = 4 ] && [ "$first_run" = "1 10 00" ] && [ "$verdict" = 0 ]; then
  pass "Restart kept the game before it and started a new one straight in play: $(cat "$work/verify-restart.json")"
else
  fail "Restart: $(count_replays) replays kept, not 4; first run '$first_run'; verifier $verdict"
fi

echo "check-runs: $passed passed, $failed failed (screenshots in $work)"
[ "$failed" -eq 0 ]
