#!/usr/bin/env bash
# Plays the real game in a virtual X display against the board server on 127.0.0.1,
# driven with xdotool, and checks the board as a player meets it:
#
#   scripts/check-board.sh [BUILD_DIR]     (default: build; the game, porukaton-sim,
#                                           porukaton-board and the assets built)
#
#   1. opting in: --board URL and the pause menu's page "Board / ランキング", the name
#      typed on the keyboard; the board's token kept in the settings file (mode 0600);
#   2. a cleared year (recorded by the autoplayer, kept as the game keeps its runs)
#      sent from the page reaches the board and is ranked;
#   3. the table shown on the page;
#   4. an entry watched in the theatre, its replay fetched from the board.
# Screenshots and logs stay in BUILD_DIR/check-board.
set -euo pipefail
export LC_ALL=C.UTF-8

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
game=$build/porukaton
sim=$build/porukaton-sim
server=$build/src/board/porukaton-board
assets=$build/assets
if [ ! -x "$game" ] || [ ! -x "$sim" ] || [ ! -x "$server" ] || [ ! -d "$assets" ]; then
  echo "check-board: build the game, porukaton-sim, porukaton-board and the assets into $build first" >&2
  exit 1
fi
bash "$repo/scripts/install-deps.sh" --pause-check  # the same tools as scripts/check-pause.sh
check=(python3 "$repo/scripts/gui_check.py")
work=$build/check-board
rm -rf "$work"
mkdir -p "$work/config" "$work/data/porukaton/replays" "$work/board"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
settings=$work/config/porukaton/settings.ini

# shellcheck source=scripts/lib/report.sh
source "$repo/scripts/lib/report.sh"
# shellcheck source=scripts/lib/virtual-display.sh
source "$repo/scripts/lib/virtual-display.sh"
board_pid=""
cleanup() {
  if [ -n "$board_pid" ]; then kill "$board_pid" 2>/dev/null || true; fi
  stop_virtual_display
}
trap cleanup EXIT

# The board on 127.0.0.1, on a port of its own choosing.
"$server" --listen 127.0.0.1:0 --data "$work/board" 2>"$work/board.log" &
board_pid=$!
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/board.log" | head -n 1)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "check-board: the board did not start" >&2; cat "$work/board.log" >&2; exit 1; }
url=http://127.0.0.1:$port
table() { python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1], timeout=5).read().decode())' "$url/api/v1/boards/clear"; }

# A cleared year kept as the game keeps its runs: the autoplayer's, with the header.
"$sim" --autoplay=clear --seed 3 --frames 20000 --assets "$assets" --record "$work/clear-plain.replay" >/dev/null
"$sim" --verify "$work/clear-plain.replay" --assets "$assets" >"$work/clear-verdict.json" || true
"${check[@]}" with-header "$work/clear-plain.replay" "$work/clear-verdict.json" \
  "$work/data/porukaton/replays/20261219-120000.replay"

start_virtual_display "${PORUKATON_CHECK_DISPLAY:-110}" "$work/xvfb.log"
(cd "$assets" && SDL_AUDIODRIVER=dummy exec "$game" --board "$url") >"$work/game.log" 2>&1 &
game_pid=$!
wait_for_window "$game_pid" 15 --class porukaton
[ -n "$window" ] || { echo "check-board: no window" >&2; cat "$work/game.log" >&2; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" || true
sleep 1
# Bounded: import waits for good on a window that has gone.
shot() { timeout 10 import -window "$window" "$work/$1.png"; }
keys() { xdotool key --delay 120 "$@"; sleep 0.5; }

# ---- 1. opting in ------------------------------------------------------------------------
keys Escape Up Up Up Return  # the board's row, above the controls and quit
shot board-page
keys Return                  # take part: not joined yet, the name first
xdotool type --delay 120 'Tester'
sleep 0.5
shot board-keyboard
keys Return                  # done: the name goes to the board
token=""
for _ in $(seq 50); do
  token=$(sed -n 's/^board_token = //p' "$settings" 2>/dev/null || true)
  [ -n "$token" ] && break
  sleep 0.1
done
mode=$(stat -c %a "$settings" 2>/dev/null || echo none)
if [ -n "$token" ] && grep -q '^board = yes' "$settings" && grep -q '^board_name = Tester' "$settings" &&
  [ "$mode" = 600 ] && ! grep -q '^board_url' "$settings"; then
  pass "joined on the page: the token kept in the settings file (mode $mode), --board's address not"
else
  fail "joining: mode $mode, settings: $(cat "$settings" 2>&1)"
fi

# ---- 2. a cleared year reaches the board ---------------------------------------------------
keys Down Down Return        # from the name's row: send my best kept clear
ranked=""
for _ in $(seq 50); do
  ranked=$(table 2>/dev/null | grep -o '"player":"Tester"' || true)
  [ -n "$ranked" ] && break
  sleep 0.2
done
sleep 0.5
shot board-sent
if [ -n "$ranked" ]; then
  pass "the cleared year is on the board: $(table)"
else
  fail "the board's table: $(table 2>&1); the game: $(cat "$work/game.log")"
fi

# ---- 3. the table --------------------------------------------------------------------------
keys Down Return             # Clear: the table's first page
sleep 1
shot board-table
changed=$(compare -metric AE "$work/board-sent.png" "$work/board-table.png" null: 2>&1 || true)
if [ "${changed%%.*}" -gt 2000 ] 2>/dev/null; then
  pass "the table is drawn on the page ($changed pixels changed)"
else
  fail "the page did not change when the table came ($changed)"
fi

# ---- 4. an entry watched in the theatre ----------------------------------------------------
keys Down Down Down Down Down Return  # past Assisted, Around me, Leave and Back to the first entry
fetched=""
for _ in $(seq 50); do
  fetched=$(find "$work/data/porukaton/board-replays" -name '*.replay' 2>/dev/null | head -n 1)
  [ -n "$fetched" ] && break
  sleep 0.2
done
sleep 3
wait_for_window "$game_pid" 15 --class porukaton
shot board-theatre
if [ -n "$fetched" ] && cmp -s <(grep -v '^end ' "$fetched") \
  <(grep -v '^end ' "$work/data/porukaton/replays/20261219-120000.replay") && kill -0 "$game_pid"; then
  pass "the entry's replay is fetched from the board and plays in the theatre"
else
  fail "watching the entry: fetched '${fetched:-nothing}'; the game: $(cat "$work/game.log")"
fi
xdotool key alt+F4 2>/dev/null || true
wait_for_exit "$game_pid" 10
game_pid=""

echo "check-board: screenshots in $work"
report check-board
