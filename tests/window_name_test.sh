#!/bin/sh
# The game's window is found by its name and by its class, as the README shows, on a
# virtual X server of its own (a free display number picked by Xvfb itself).
#
#   sh window_name_test.sh <porukaton> <asset folder>
set -u
game=$1
assets=$2
work=$(mktemp -d)
xvfb=""
gamepid=""
cleanup() {
    [ -n "$gamepid" ] && kill "$gamepid" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "FAIL: no virtual X server"
    exit 1
fi
DISPLAY=":$(cat "$work/display")"
export DISPLAY
export LANG=C.UTF-8 LC_ALL=C.UTF-8

(cd "$assets" && SDL_AUDIODRIVER=dummy exec "$game") >"$work/game.log" 2>&1 &
gamepid=$!
failures=0
class=$(timeout 20 xdotool search --sync --class porukaton | head -1)
if [ -z "$class" ]; then
    cat "$work/game.log"
    echo "FAIL: no window of class porukaton"
    exit 1
fi
byname=$(xdotool search --name 'ポルカトン！！' | head -1)
if [ "$byname" = "$class" ]; then
    echo "found by name and by class: window $class"
else
    echo "FAIL: xdotool search --name 'ポルカトン！！' found '${byname}', by class: $class"
    failures=1
fi
[ "$failures" -eq 0 ]
