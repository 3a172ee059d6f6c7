#!/usr/bin/env bash
# Tries the Windows zip as a player would, under Wine in a virtual X display:
#
#   scripts/check-windows.sh [ZIP]     (default: build-windows/porukaton-windows-x64.zip)
#
# Unzips into a folder whose path holds spaces and Japanese characters, starts
# porukaton.exe there and checks that
#   1. the title screen appears (pixels of a screenshot: a picture, and the white prompt),
#   2. the sound captured through SDL's disk driver holds the title music,
#   3. Z enters play (the screenshot changes),
#   4. Alt+F4 closes the window and the game exits with code 0,
#   5. the network on WinHTTP (porukaton-net-check.exe of the build) reaches a
#      porukaton-board on 127.0.0.1: a ticketed cleared year sent and ranked, and the
#      service's own cases (timeouts, size limits, no redirect, TLS never skipped).
# Screenshots, the captured sound and Wine's output are left in build-windows/check.
set -euo pipefail
# Wine reads the Unix file names in the locale's character set: UTF-8, for the Japanese ones.
export LC_ALL=C.UTF-8

source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
out=$(output_folder "${PORUKATON_WINDOWS_BUILD:-$repo/build-windows}")
zipfile=${1:-$out/porukaton-windows-x64.zip}
if [ ! -f "$zipfile" ]; then
  echo "check-windows: no $zipfile; make it with scripts/build-windows.sh" >&2
  exit 1
fi
zipfile=$(cd "$(dirname "$zipfile")" && pwd)/$(basename "$zipfile")

bash "$repo/scripts/install-deps.sh" --windows
source "$repo/scripts/lib/virtual-display.sh"
source "$repo/scripts/lib/report.sh"

work=$out/check
rm -rf "$work"
mkdir -p "$work"

# ---- the game, unzipped where a player might put it -----------------------------------

folder="$work/ゲーム フォルダ　テスト"
mkdir -p "$folder"
unzip -q "$zipfile" -d "$folder"
game="$folder/porukaton"
music="$game/サウンド/タイトル/OP 用　改　ミカリオ  kari.mp3"
if [ ! -f "$game/porukaton.exe" ] || [ ! -f "$music" ]; then
  echo "check-windows: the zip lacks porukaton.exe or the title music at its Japanese path" >&2
  exit 1
fi

# ---- a virtual display and a Wine profile made on it -----------------------------------

export WINEPREFIX=$out/wine-prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; stop_virtual_display' EXIT
start_virtual_display 90 "$work/xvfb.log" || exit 1

start=$SECONDS
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >"$work/wineboot.log" 2>&1
  wineserver -w
  echo "Wine profile made in $((SECONDS - start)) s"
fi

# ---- the game --------------------------------------------------------------------------

audio=$work/audio.raw # 44100 Hz, signed 16-bit, stereo: the mixer's device format
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
(
  cd "$game"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$(windows_path "$audio")" wine porukaton.exe
) >"$work/game.log" 2>&1 &
game_pid=$!

wait_for_window "$game_pid" 60 --name 'ポルカトン'
if [ -z "$window" ]; then
  fail "no window titled ポルカトン！！ appeared (Wine's output: $work/game.log)"
  cat "$work/game.log"
  report windows 4
  exit
fi
echo "window $window after $((SECONDS - start)) s: $(xdotool getwindowgeometry "$window" | tr '\n' ' ')"

# Measures of a screenshot of the 640 x 480 client area.
brightness() { convert "$1" -colorspace Gray -format '%[fx:mean]' info:; }

# 1. The title screen.
title_ok=0
for _ in $(seq 30); do
  import -window "$window" "$work/title.png" 2>/dev/null || true
  if [ -f "$work/title.png" ]; then
    light=$(brightness "$work/title.png" || echo 0)
    white=$(title_prompt_pixels "$work/title.png" || echo 0)
    if gui title-shown "$light" "$white"; then
      title_ok=1
      break
    fi
  fi
  sleep 1
done
if [ "$title_ok" -eq 1 ]; then
  pass "title screen (mean brightness $light, $white white prompt pixels) in $work/title.png"
else
  fail "no title screen (mean brightness ${light:-none}, ${white:-no} white prompt pixels) in $work/title.png"
fi

# 2. The title music: nothing else sounds on the title before a key is pressed.
sleep 2
head -c "$(stat -c %s "$audio" 2>/dev/null || echo 0)" "$audio" >"$work/title-audio.raw" 2>/dev/null || true
if gui title-music "$work/title-audio.raw"; then
  pass "title music captured in $work/title-audio.raw"
else
  fail "the captured sound holds no title music ($work/title-audio.raw)"
fi

# 3. Z enters play.
press_key "$window" z
sleep 2
import -window "$window" "$work/play.png" 2>/dev/null || true
changed=$(compare -metric AE -fuzz 10% "$work/title.png" "$work/play.png" null: 2>&1 || true)
if [ -f "$work/play.png" ] && gui most-changed "$changed" 640 480; then
  pass "play entered ($changed of 307200 pixels changed) in $work/play.png"
else
  fail "Z did not enter play (${changed:-no} pixels changed) in $work/play.png"
fi

# 4. The window's close ends the game with exit code 0.
xdotool key alt+F4 || true
wait_for_exit "$game_pid" 30
code=$exit_code
if [ "$code" = "0" ]; then
  pass "closed with Alt+F4, exit code 0, $((SECONDS - start)) s after the start"
else
  fail "the game did not end with exit code 0 after Alt+F4 (exit code ${code:-none: still running})"
fi
game_pid=""

# 5. The network through WinHTTP, against a board (the native build's) on loopback.
native=${PORUKATON_NATIVE_BUILD:-$out/native}
net_check=$out/game/porukaton-net-check.exe
if [ -f "$net_check" ] && cmake --build "$native" --target porukaton-board >"$work/board-build.log" 2>&1; then
  net_start=$SECONDS
  if bash "$repo/tools/net-check/run.sh" "$(find "$native" -name porukaton-board -type f -perm -u+x | head -n 1)" \
      wine "$net_check" >"$work/net-check.log" 2>&1; then
    pass "the network on WinHTTP: $(grep -c '^ok:' "$work/net-check.log") cases against a board on loopback" \
      "in $((SECONDS - net_start)) s ($work/net-check.log)"
  else
    fail "the network on WinHTTP ($work/net-check.log):"
    grep -a 'FAIL' "$work/net-check.log" || tail -n 20 "$work/net-check.log"
  fi
else
  fail "no $net_check or no porukaton-board in $native ($work/board-build.log)"
fi
report windows 5
