#!/usr/bin/env bash
# Plays the real game in a virtual X display, driven with xdotool, and checks the
# assists as a player meets them:
#
#   scripts/check-assists.sh [BUILD_DIR]     (default: build; the game and its assets built)
#
#   1. the pause menu shows the assists' rows (screenshot);
#   2. game speed: at 50 % and at 100 % the passes between two presses of Right 5 s
#      apart (the replay's passes) give the passes a second: 30 and 60;
#   3. toggled fire: one tap of Z starts the year and keeps the shot held in the
#      replay until the next tap;
#   4. high contrast: the same moment of play with the normal and the high-contrast
#      pictures, side by side (screenshot);
#   5. at 50 % a recorded clear plays back to its end, the clear screen, and the
#      game quits there as the replay says (the same passes), in twice the time.
# The clear at 50 % (close to three minutes) plays in a virtual display of its own, with
# a settings file of its own, from the start, while 1 to 4 run in the first display.
# Screenshots, replays and logs stay in BUILD_DIR/check-assists.
set -euo pipefail
export LC_ALL=C.UTF-8

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
game=$build/porukaton
sim=$build/porukaton-sim
assets=$build/assets
if [ ! -x "$game" ] || [ ! -x "$sim" ] || [ ! -d "$assets" ]; then
  echo "check-assists: build the game, porukaton-sim and the assets into $build first" >&2
  exit 1
fi
bash "$repo/scripts/install-deps.sh" --pause-check
work=$build/check-assists
rm -rf "$work"
mkdir -p "$work/config/porukaton" "$work/config-clear/porukaton"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data  # the runs it plays are kept there

passed=0
failed=0
pass() { echo "PASS: $*"; passed=$((passed + 1)); }
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

source "$repo/scripts/lib/virtual-display.sh"
# The clear's display first, then the first display (where DISPLAY stays).
start_virtual_display "${PORUKATON_CHECK_DISPLAY:-100}" "$work/xvfb-clear.log"
clear_display=$DISPLAY
clear_xvfb=$xvfb_pid
clear_job=""
start_virtual_display "${PORUKATON_CHECK_DISPLAY:-100}" "$work/xvfb.log"
cleanup() {
  if [ -n "$clear_job" ]; then kill "$clear_job" 2>/dev/null || true; fi
  kill "$clear_xvfb" 2>/dev/null || true  # the game playing there ends with its display
  stop_virtual_display
}
trap cleanup EXIT

# settings SPEED TOGGLED CONTRAST: writes the settings file (of XDG_CONFIG_HOME).
settings() {
  printf '[porukaton]\nversion = 1\ngame_speed = %s\ntoggled_fire = %s\nhigh_contrast = %s\n' "$1" "$2" "$3" \
    >"$XDG_CONFIG_HOME/porukaton/settings.ini"
}
# start NAME ARGS...: starts the game in its asset folder.
start() {
  local name=$1
  shift
  (cd "$assets" && SDL_AUDIODRIVER=dummy exec "$game" "$@") >"$work/$name.log" 2>&1 &
  game_pid=$!
  window=""
  for _ in $(seq 60); do
    window=$(xdotool search --class porukaton 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.25
  done
  if [ -z "$window" ]; then
    echo "check-assists: the game opened no window; its output:" >&2
    cat "$work/$name.log" >&2
    exit 1
  fi
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" || true
  sleep 1
}
# wait_exit SECONDS: waits for the game to end by itself; its exit code in $code.
wait_exit() {
  code=none
  for _ in $(seq $(($1 * 4))); do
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
  wait_exit 10
}
# A window that closes while import waits for it would hold import up for good.
shot() { timeout 5 import -window "$window" "$work/$1.png"; }
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }
# ---- 5. a recorded clear at 50 %, played from the start in the clear's display -------
"$sim" --autoplay=clear --seed 3 --frames 20000 --assets "$assets" --record "$work/clear.replay" >/dev/null
total=$(gui last-pass "$work/clear.replay")
# play_clear_at_half: plays it back at 50 % to its end, a screenshot each second (the last
# one kept); "BEGAN ENDED CODE" in clear-50.times.
play_clear_at_half() {
  export DISPLAY=$clear_display XDG_CONFIG_HOME=$work/config-clear XDG_DATA_HOME=$work/data-clear
  settings 50 no no
  began=$(date +%s.%N)
  start clear-50 --replay "$work/clear.replay"
  while kill -0 "$game_pid" 2>/dev/null; do
    if shot clear-50-now 2>/dev/null; then
      mv "$work/clear-50-now.png" "$work/clear-50-last.png"
    fi
    sleep 1
  done
  wait_exit 5
  ended=$(date +%s.%N)
  echo "$began $ended $code" >"$work/clear-50.times"
}
play_clear_at_half &
clear_job=$!

# ---- 1. the menu ---------------------------------------------------------------------
settings 70 yes no
start menu
xdotool key Escape
sleep 0.5
for _ in 1 2 3 4 5 6 7 8; do xdotool key Down; done  # the game speed
sleep 0.5
shot menu
finish
pass "the pause menu with its assists: $work/menu.png"

# ---- 2. passes a second at 50 % and at 100 % -----------------------------------------
for speed in 50 100; do
  settings "$speed" no no
  start "speed-$speed" --record "$work/speed-$speed.replay"
  # The moments the key is let go, and the passes the replay lets it go at.
  hold Right 0.1
  first=$(date +%s.%N)
  sleep 4.9
  hold Right 0.1
  second=$(date +%s.%N)
  sleep 0.5
  finish
  mapfile -t starts < <(gui releases "$work/speed-$speed.replay" 04)
  if [ "${#starts[@]}" -ne 2 ]; then
    fail "$speed %: expected two presses of Right in the replay, found ${#starts[@]}"
    continue
  fi
  rate=$(gui per-second "${starts[0]}" "${starts[1]}" "$first" "$second")
  want=$((60 * speed / 100))
  if gui rate-near "$rate" "$want"; then
    pass "$speed %: $rate passes a second ($((starts[1] - starts[0])) passes between the presses; $want wanted)"
  else
    fail "$speed %: $rate passes a second, $want wanted"
  fi
done

# ---- 3. toggled fire -----------------------------------------------------------------
settings 100 yes no
start toggled --record "$work/toggled.replay"
hold z 0.1 # one tap: the title starts a year and the shot stays held
sleep 3
shot toggled
hold z 0.1 # the next tap stops it
sleep 1
finish
read -r held last_shot < <(gui longest-held "$work/toggled.replay" 10)
all=$(gui last-pass "$work/toggled.replay")
if [ "$held" -gt 150 ] && [ "$last_shot" -lt "$((all - 30))" ]; then
  pass "toggled fire: two taps of 0.1 s held the shot for $held passes in the replay, then let go ($work/toggled.png)"
else
  fail "toggled fire: the shot held for $held passes, last at pass $last_shot of $all"
fi

# ---- 4. high contrast ----------------------------------------------------------------
for look in no yes; do
  settings 100 no "$look"
  start "contrast-$look" --replay "$work/clear.replay"
  sleep 40
  shot "contrast-$look"
  finish
done
convert "$work/contrast-no.png" "$work/contrast-yes.png" +append "$work/contrast-side-by-side.png"
# The field (left of the board): the darkened one well under half as bright.
field() { convert "$work/$1.png" -crop 380x440+36+20 +repage -colorspace Gray -format '%[fx:mean]' info:; }
normal=$(field contrast-no)
dark=$(field contrast-yes)
if gui darker "$dark" "$normal"; then
  pass "high contrast: the field's mean brightness $normal -> $dark; both sets side by side in $work/contrast-side-by-side.png"
else
  fail "high contrast: the field's mean brightness $normal -> $dark ($work/contrast-side-by-side.png)"
fi

# ---- 5. the clear at 50 %, when it has ended ---------------------------------------
wait "$clear_job" || true
clear_job=""
read -r began ended code <"$work/clear-50.times" || { began=0 ended=0 code="none (no window)"; }
seconds=$(gui seconds "$began" "$ended")
if [ "$code" = 0 ] && gui played-in "$seconds" "$total" 30; then
  pass "50 %: the clear's $total passes played back in $seconds s (at 30 a second $(gui play-time "$total" 30) s) and the game quit on the clear screen as recorded ($work/clear-50-last.png)"
else
  fail "50 %: the clear's $total passes took $seconds s, exit code $code"
fi

echo "check-assists: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
