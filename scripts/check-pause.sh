#!/usr/bin/env bash
# Plays the real game in a virtual X display, driven with xdotool, and checks the
# pause menu and the settings file as a player meets them:
#
#   scripts/check-pause.sh [BUILD_DIR]     (default: build; the game and its assets built)
#
#   1. Esc opens the menu over the dimmed game (screenshot: the board-green panel,
#      the game around it darker than before);
#   2. the game stands still while the menu is open: the replay recorded through a
#      pause of 2 s holds no passes for it, and the key that closed the menu (Z on
#      "Resume") never reaches the game as a shot;
#   3. music volume 0 is silence and 10 is sound in the audio captured through
#      SDL's disk driver (the title plays only its music);
#   4. shot given to A in the controls: A shoots, Z does not (the replay's buttons);
#   5. the settings file holds the changes, and the next start reads it back
#      (silent title music, A starts the game); --scale 2 makes a 2x window for that
#      run without changing the file; "Quit", confirmed, ends the game with exit code 0.
# Screenshots, captured sound, replays and logs stay in BUILD_DIR/check-pause.
set -euo pipefail
export LC_ALL=C.UTF-8

source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
source "$repo/scripts/lib/virtual-display.sh"
source "$repo/scripts/lib/report.sh"
build=$(cd "${1:-$repo/build}" && pwd)
game=$build/porukaton
assets=$build/assets
if [ ! -x "$game" ] || [ ! -d "$assets" ]; then
  echo "check-pause: build the game and its assets into $build first" >&2
  exit 1
fi
bash "$repo/scripts/install-deps.sh" --pause-check
work=$build/check-pause
rm -rf "$work"
mkdir -p "$work/config"
export XDG_CONFIG_HOME=$work/config
export XDG_DATA_HOME=$work/data  # the runs it plays are kept there
settings=$work/config/porukaton/settings.ini

trap stop_virtual_display EXIT
# Room for the window of --scale 2.
start_virtual_display "${PORUKATON_CHECK_DISPLAY:-79}" "$work/xvfb.log" 1280x1024x24

# start NAME ARGS...: starts the game in its asset folder, its sound captured into NAME.raw.
start() {
  local name=$1
  shift
  (
    cd "$assets"
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$name.raw" exec "$game" "$@"
  ) >"$work/$name.log" 2>&1 &
  game_pid=$!
  wait_for_window "$game_pid" 15 --class porukaton
  if [ -z "$window" ]; then
    echo "check-pause: the game opened no window; its output:" >&2
    cat "$work/$name.log" >&2
    exit 1
  fi
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" || true
  sleep 1
}
# finish: closes the window and waits for the game; its exit code in $code.
finish() {
  xdotool key alt+F4 2>/dev/null || true
  wait_exit
}
# wait_exit: waits for the game to end by itself; its exit code in $code.
wait_exit() {
  wait_for_exit "$game_pid" 10
  code=${exit_code:-none}
  game_pid=""
}
# A window that closes while import waits for it would hold import up for good.
shot() { timeout 10 import -window "$window" "$work/$1.png"; }
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }
# music KEY: opens the menu, presses KEY (Left or Right) ten times on the music volume, closes it.
music() {
  xdotool key Escape Down Down  # past Restart to the music
  for _ in $(seq 10); do xdotool key "$1"; done
  xdotool key Escape
}
# The size of the captured sound so far, in bytes.
audio_at() { stat -c %s "$work/$1.raw" 2>/dev/null || echo 0; }
# rms NAME FROM TO: the loudness of the captured sound between two byte offsets.
rms() { gui rms "$work/$1.raw" "$2" "$3"; }

# ---- run A: the menu, the still game, held keys -------------------------------------

start a --no-settings --record "$work/paused.replay"
hold z 0.15 # the title starts a year
sleep 1.5
shot play
hold Right 0.5
now() { date +%s.%N; }
released=$(now)
xdotool key Escape
opened=$(now)
sleep 0.5
shot menu
# The panel: board-green pixels in the middle; the game around it darker.
green=$(convert "$work/menu.png" -crop 300x200+170+140 +repage -fuzz 4% -fill black +opaque 'rgb(44,74,62)' \
  -fill white -opaque 'rgb(44,74,62)' -colorspace Gray -format '%[fx:round(mean*w*h)]' info:)
before=$(convert "$work/play.png" -crop 80x480+0+0 +repage -colorspace Gray -format '%[fx:mean]' info:)
after=$(convert "$work/menu.png" -crop 80x480+0+0 +repage -colorspace Gray -format '%[fx:mean]' info:)
if gui menu-over-dimmed "$green" "$before" "$after"; then
  pass "Esc opened the menu: $green board-green pixels in its middle, the game's left edge from $before to $after bright ($work/menu.png)"
else
  fail "no menu over a dimmed game: $green board-green pixels, left edge $before -> $after ($work/menu.png)"
fi
sleep 2.5
# Z on "Resume" closes the menu; held on, it must not shoot.
closed=$(now)
xdotool keydown z
sleep 0.7
xdotool keyup z
sleep 0.3
pressed=$(now)
hold Left 0.5
sleep 0.2
finish
[ "$code" = "0" ] || fail "run A ended with exit code $code"
gui spans "$work/paused.replay" >"$work/paused.runs"
# The passes between releasing Right and pressing Left: the game's 60 a second
# while the menu was closed, none while it was open.
still=$(gui still "$work/paused.runs" "$released" "$opened" "$closed" "$pressed")
if [ "${still%% *}" = "ok" ]; then
  pass "the game stood still in the menu: ${still#ok } (Z closed it)"
else
  fail "the game ran in the menu or Z leaked: $still ($work/paused.runs)"
fi

# ---- run B: volumes, rebinding, the settings file ------------------------------------

start b --record "$work/rebound.replay"
from=$(audio_at b)
sleep 1.5
loud=$(rms b "$from" "$(audio_at b)")
music Left
sleep 0.5
from=$(audio_at b)
sleep 1.5
quiet=$(rms b "$from" "$(audio_at b)")
music Right
sleep 0.5
from=$(audio_at b)
sleep 1.5
again=$(rms b "$from" "$(audio_at b)")
if gui music-volumes "$loud" "$quiet" "$again"; then
  pass "title music rms $loud at volume 10, $quiet at volume 0, $again at 10 again"
else
  fail "music volume: rms $loud at 10, $quiet at 0, $again at 10 again ($work/b.raw)"
fi
# Controls: Up twice from Resume, Return; shot's row: Return, then A.
xdotool key Escape Up Up Return Return a
sleep 0.3
shot controls
xdotool key Escape
sleep 0.3
hold a 0.15 # starts the year
sleep 1.5
hold z 0.6
sleep 0.4
hold a 0.6
sleep 0.3
# Music to 0 for the next start.
music Left
finish
[ "$code" = "0" ] || fail "run B ended with exit code $code"
gui spans "$work/rebound.replay" >"$work/rebound.runs"
shots=$(gui spans-held "$work/rebound.runs" 10)
if [ "$shots" = "2" ]; then
  pass "shot given to A: the replay holds 2 shot runs (A on the title, A in play), none from Z ($work/controls.png)"
else
  fail "shot given to A: $shots shot runs in $work/rebound.runs, expected 2"
fi
if grep -qx 'key_shot = A' "$settings" && grep -qx 'key_cancel = X' "$settings" &&
  grep -qx 'music_volume = 0' "$settings" && grep -qx 'window_scale = 1' "$settings"; then
  pass "the settings file holds the changes: $(grep -E '^(music_volume|key_shot) ' "$settings" | tr '\n' ' ')"
else
  fail "the settings file $settings lacks the changes: $(tr '\n' '|' <"$settings" 2>/dev/null)"
fi

# ---- run C: read back at the next start, --scale for one run, Quit ----------------------

cp "$settings" "$work/settings-before-c.ini"
start c --scale 2
size=$(xdotool getwindowgeometry "$window" | gui geometry)
from=$(audio_at c)
sleep 1.5
silent=$(rms c "$from" "$(audio_at c)")
shot title-c
hold a 0.15
sleep 1.5
shot play-c
changed=$(compare -metric AE -fuzz 10% "$work/title-c.png" "$work/play-c.png" null: 2>&1 || true)
xdotool key Escape Up Return Return # Up from Resume is Quit, which asks once
wait_exit
if [ "$silent" = "0" ] && gui most-changed "$changed" 1280 960; then
  pass "read back at the next start: title music rms $silent, A started the year ($changed pixels changed)"
else
  fail "not read back: title music rms $silent, $changed pixels changed after A"
fi
if [ "$size" = "1280x960" ] && cmp -s "$settings" "$work/settings-before-c.ini"; then
  pass "--scale 2 gave a $size window and left the settings file as it was"
else
  fail "--scale 2: window $size; settings file changed: $(diff "$work/settings-before-c.ini" "$settings" | tr '\n' '|')"
fi
if [ "$code" = "0" ]; then
  pass "\"Quit\" ended the game with exit code 0"
else
  fail "\"Quit\" ended the game with exit code $code"
fi

report pause 8
