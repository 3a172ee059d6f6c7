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
#   4. taking over keeps the new run as a replay of its own, which the verifier proves;
#   5. Restart starts a new game in the same window;
#   6. the first minute: Enter starts; a killed game is offered on the title and continued;
#      the results card after a game over and after the clear (the window stays open).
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

# ---- 6. the first minute -----------------------------------------------------------------
# In a data folder of its own: Enter starts a game; a game killed mid-year is offered on the
# title and continued at its last kept pass (the same seed, the verifier proves it); a
# kept year continued a few passes before its clear (and one before its game over) shows
# the results card, which after the clear's Z waits with the window open.
export XDG_DATA_HOME=$work/data-first
replays=$XDG_DATA_HOME/porukaton/replays
mkdir -p "$replays"
# has_board_green SHOT W H X Y: the card's and the offer's board colour in that box.
has_board_green() {
  local colours
  colours=$(convert "$work/$1.png" -crop "$2x$3+$4+$5" +repage -format %c histogram:info:-)
  [[ $colours == *"#2C4A3E"* ]]
}
start killed
shot title-plain
xdotool key Return
sleep 0.5
xdotool keydown Left
sleep 4
xdotool keyup Left
kill -9 "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""
killed=$(find "$replays" -name '*.replay' | head -n 1)
start offered
shot continue-offer
offer_pixels=$(compare -metric AE "$work/title-plain.png" "$work/continue-offer.png" null: 2>&1 || true)
if [ -n "$killed" ] && grep -q '^game closed' "$killed" && [ "${offer_pixels%%.*}" -gt 2000 ] 2>/dev/null; then
  pass "Enter started a game; killed mid-year, the title offers to continue it"
else
  fail "no continue offer after a killed game ($(grep '^game' "$killed" 2>&1))"
fi
xdotool key c
sleep 0.4
shot continue-countdown
sleep 2.5
finish
continued=$(find "$replays" -name '*.replay' -newer "$killed" | head -n 1)
verdict=0
"$sim" --verify "$continued" --assets "$assets" >"$work/verify-continued.json" 2>&1 || verdict=$?
if [ -n "$continued" ] && [ "$verdict" = 0 ] && [ "$(grep '^seed ' "$continued")" = "$(grep '^seed ' "$killed")" ] &&
  grep -q "^taken-over $(sed -n 's/^passes //p' "$killed") " "$continued"; then
  pass "the year continued from its last kept pass, the same seed: $(cat "$work/verify-continued.json")"
else
  fail "continued: verifier $verdict: $(cat "$work/verify-continued.json" 2>&1)"
fi
# keep_closed_at FILE PASSES: FILE's first PASSES passes as a kept run closed midway there.
keep_closed_at() {
  python3 - "$1" "$2" "$replays/20261219-100000.replay" <<'PYTHON'
import sys
source, cut, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
seed, runs, total = None, [], 0
for line in open(source):
    words = line.split()
    if words and words[0] == "seed":
        seed = words[1]
    elif words and words[0][0].isdigit() and total < cut:
        count = min(int(words[0]), cut - total)
        runs.append("%d %s %s" % (count, words[1], words[2]))
        total += count
lines = ["porukaton-replay 2", "game-version 1.0.0", "rules 1", "date 2026-12-19T10:00:00Z", "speed 100",
         "game closed %d %d 0" % (cut, cut), "seed " + seed, "passes %d" % cut,
         "# COUNT KEYS PAD; bits: 1 down, 2 left, 4 right, 8 up, 10 shot, 20 cancel"] + runs
text = "".join(l + "\n" for l in lines)
h = 2166136261
for c in text.encode():
    h = ((h ^ c) * 16777619) & 0xFFFFFFFF
open(out, "w").write(text + "end %08x\n" % h)
PYTHON
}
"$sim" --autoplay=clear --seed 1 --record "$work/clear.replay" --assets "$assets" >/dev/null
"$sim" --autoplay=timeout --seed 2 --record "$work/timeout.replay" --assets "$assets" >/dev/null
rm -f "$replays"/*.replay
keep_closed_at "$work/timeout.replay" 7150  # 50 passes before the year's end
start before-game-over
xdotool key c
sleep 4
shot game-over-card
if has_board_green game-over-card 200 40 400 300; then
  pass "the results card stands over the game-over screen"
else
  fail "no results card after a game over"
fi
finish
rm -f "$replays"/*.replay
keep_closed_at "$work/clear.replay" 4450  # the autoplayer's 48th credit falls on the student
start before-clear
xdotool key c
sleep 3
shot clear-card
xdotool key z
sleep 1
shot clear-waiting
if has_board_green clear-card 200 40 400 300 && kill -0 "$game_pid" 2>/dev/null &&
  has_board_green clear-waiting 200 40 400 300; then
  pass "the results card after the clear; after its Z the window stays open with the card"
else
  fail "no results card after the clear, or the window closed"
fi
xdotool key r
sleep 1.5
shot another-year
if kill -0 "$game_pid" 2>/dev/null && [ "$(find "$replays" -name '*.replay' | wc -l)" = 3 ]; then
  pass "R on the card starts another year in the same window"
else
  fail "another year: $(find "$replays" -name '*.replay' | wc -l) replays kept, not 3"
fi
finish

echo "check-runs: $passed passed, $failed failed (screenshots in $work)"
[ "$failed" -eq 0 ]
