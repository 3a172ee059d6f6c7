#!/usr/bin/env bash
# Plays the real game in a virtual X display, driven with xdotool, and checks the
# assists as a player meets them:
#
#   scripts/check-assists.sh [BUILD_DIR]     (default: build; the game and its assets built)
#
#   1. the pause menu shows the assists' rows (screenshot);
#   2. game speed: at 50 % and at 100 % the passes between two presses of Right 5 s
#      apart (the replay's passes) give the passes a second: 30 and 60;
#   3. at 50 % a recorded clear plays back to its end, the clear screen, and the
#      game quits there as the replay says (the same passes), in twice the time;
#   4. toggled fire: one tap of Z starts the year and keeps the shot held in the
#      replay until the next tap;
#   5. high contrast: the same moment of play with the normal and the high-contrast
#      pictures, side by side (screenshot).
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
mkdir -p "$work/config/porukaton"
export XDG_CONFIG_HOME=$work/config
settings=$work/config/porukaton/settings.ini

passed=0
failed=0
pass() { echo "PASS: $*"; passed=$((passed + 1)); }
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

source "$repo/scripts/lib/virtual-display.sh"
start_virtual_display "${PORUKATON_CHECK_DISPLAY:-100}" "$work/xvfb.log"
trap stop_virtual_display EXIT

# settings SPEED TOGGLED CONTRAST: writes the settings file.
settings() {
  printf '[porukaton]\nversion = 1\ngame_speed = %s\ntoggled_fire = %s\nhigh_contrast = %s\n' "$1" "$2" "$3" \
    >"$settings"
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
# replay_runs FILE: the replay's runs "PASS COUNT KEYS PAD", PASS the first pass of each.
replay_runs() {
  awk 'BEGIN { pass = 1 } /^[0-9]+ [0-9a-f][0-9a-f] [0-9a-f][0-9a-f]$/ { print pass, $0; pass += $1 }' "$1"
}
# key_releases FILE BIT: the passes at which the key of that bit (hex) is let go.
key_releases() {
  replay_runs "$1" | python3 -c '
import sys
bit, was = int(sys.argv[1], 16), False
for line in sys.stdin:
    first, count, keys, pad = line.split()
    down = int(keys, 16) & bit != 0
    if was and not down:
        print(first)
    was = down'  "$2"
}
# shot_held FILE: the longest stretch of passes with the shot held, and the last pass it is held.
shot_held() {
  replay_runs "$1" | python3 -c '
import sys
run = best = last = 0
for line in sys.stdin:
    first, count, keys, pad = (int(x, 16) if i > 1 else int(x) for i, x in enumerate(line.split()))
    if keys & 0x10:
        run += count
        best = max(best, run)
        last = first + count - 1
    else:
        run = 0
print(best, last)'
}

# ---- 1. the menu ---------------------------------------------------------------------
settings 70 yes no
start menu
xdotool key Escape
sleep 0.5
for _ in 1 2 3 4 5; do xdotool key Down; done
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
  mapfile -t starts < <(key_releases "$work/speed-$speed.replay" 04)
  if [ "${#starts[@]}" -ne 2 ]; then
    fail "$speed %: expected two presses of Right in the replay, found ${#starts[@]}"
    continue
  fi
  rate=$(awk -v a="${starts[0]}" -v b="${starts[1]}" -v t0="$first" -v t1="$second" \
    'BEGIN { printf "%.1f", (b - a) / (t1 - t0) }')
  want=$((60 * speed / 100))
  if awk -v r="$rate" -v w="$want" 'BEGIN { exit !(r > w - 2.5 && r < w + 2.5) }'; then
    pass "$speed %: $rate passes a second ($((starts[1] - starts[0])) passes between the presses; $want wanted)"
  else
    fail "$speed %: $rate passes a second, $want wanted"
  fi
done

# ---- 3. a recorded clear at 50 % -----------------------------------------------------
"$sim" --autoplay=clear --seed 3 --frames 20000 --assets "$assets" --record "$work/clear.replay" >/dev/null
total=$(replay_runs "$work/clear.replay" | awk '{ n = $1 + $2 - 1 } END { print n }')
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
seconds=$(awk -v a="$began" -v b="$ended" 'BEGIN { printf "%.1f", b - a }')
if [ "$code" = 0 ] && awk -v s="$seconds" -v n="$total" 'BEGIN { exit !(s > n / 30 - 1 && s < n / 30 + 15) }'; then
  pass "50 %: the clear's $total passes played back in $seconds s (at 30 a second $(awk -v n="$total" 'BEGIN { printf "%.1f", n / 30 }') s) and the game quit on the clear screen as recorded ($work/clear-50-last.png)"
else
  fail "50 %: the clear's $total passes took $seconds s, exit code $code"
fi

# ---- 4. toggled fire -----------------------------------------------------------------
settings 100 yes no
start toggled --record "$work/toggled.replay"
hold z 0.1 # one tap: the title starts a year and the shot stays held
sleep 3
shot toggled
hold z 0.1 # the next tap stops it
sleep 1
finish
read -r held last_shot < <(shot_held "$work/toggled.replay")
all=$(replay_runs "$work/toggled.replay" | awk '{ n = $1 + $2 - 1 } END { print n }')
if [ "$held" -gt 150 ] && [ "$last_shot" -lt "$((all - 30))" ]; then
  pass "toggled fire: two taps of 0.1 s held the shot for $held passes in the replay, then let go ($work/toggled.png)"
else
  fail "toggled fire: the shot held for $held passes, last at pass $last_shot of $all"
fi

# ---- 5. high contrast ----------------------------------------------------------------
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
if awk -v n="$normal" -v d="$dark" 'BEGIN { exit !(d < n / 2) }'; then
  pass "high contrast: the field's mean brightness $normal -> $dark; both sets side by side in $work/contrast-side-by-side.png"
else
  fail "high contrast: the field's mean brightness $normal -> $dark ($work/contrast-side-by-side.png)"
fi

echo "check-assists: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
