# shellcheck shell=bash
# Helpers of the checks that run the real game in a virtual X display (check-pause.sh,
# check-runs.sh, check-assists.sh, check-windows.sh, check-deb.sh). The script that
# sources this file sets game_pid to the game it starts in the background (or "" when
# none runs) and calls stop_virtual_display when it ends, e.g. from its EXIT trap.

# shellcheck disable=SC2034 # window and exit_code are set here for the caller to read
game_pid=""
xvfb_pid=""

# gui COMMAND ARGS...: what the checks read out of the game's replays, captured sound and
# measured figures, and their verdicts (scripts/gui_check.py lists the commands).
gui() { python3 "$(dirname "${BASH_SOURCE[0]}")/../gui_check.py" "$@"; }

# Starts Xvfb on the first free display number from $1 on, its output in the file $2,
# a screen of $3 (default 1024x768x24); sets DISPLAY and xvfb_pid. Fails when the display
# does not answer within 10 s.
start_virtual_display() {
  local display=$1
  while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
    display=$((display + 1))
  done
  Xvfb ":$display" -screen 0 "${3:-1024x768x24}" -nolisten tcp >"$2" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$display"
  for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  echo "$(basename "$0"): Xvfb did not start on $DISPLAY (its output: $2)" >&2
  return 1
}

# Waits up to $2 seconds, while the process $1 runs, for a window that `xdotool search`
# finds with the arguments after $2; sets window to its id, or to "" when none came.
wait_for_window() {
  local pid=$1 seconds=$2
  shift 2
  window=""
  for _ in $(seq $((seconds * 5))); do
    window=$(xdotool search "$@" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.2
  done
}

# Near-white pixels where the title screen draws its prompt, top-left corner (90, 280),
# in the screenshot $1 of the game's 640 x 480 picture.
title_prompt_pixels() {
  convert "$1" -crop 480x48+90+280 +repage -fx 'r>0.9 && g>0.9 && b>0.9' -format '%[fx:round(mean*w*h)]' info:
}

# Focuses the window $1 and holds the key $2 long enough for the game's frames to see it.
press_key() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1" || true
  sleep 0.5
  xdotool keydown "$2" || true
  sleep 0.3
  xdotool keyup "$2" || true
}

# Waits up to $2 seconds for the background process $1 to end; sets exit_code to its
# exit code, or to "" while it still runs.
wait_for_exit() {
  exit_code=""
  for _ in $(seq $(($2 * 5))); do
    if ! kill -0 "$1" 2>/dev/null; then
      exit_code=0
      wait "$1" || exit_code=$?
      return 0
    fi
    sleep 0.2
  done
}

# Ends the game (game_pid) if it still runs, then the display (xvfb_pid).
stop_virtual_display() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
  game_pid=""
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  xvfb_pid=""
}
