#!/usr/bin/env bash
# The same game on every platform. The autoplayer's clear, timeout and overshoot years
# are recorded as replays by the Linux runner; the Linux runner, the runner built for the
# browser (under Node) and the runner built for Windows (under Wine) each play them back
# with a trace of every pass, and the three traces of each replay must be identical.
#
#   scripts/check-traces.sh     (after scripts/test.sh, build-web.sh and build-windows.sh)
#
# Environment: PORUKATON_NATIVE_BUILD (default: build), PORUKATON_WEB_BUILD (default:
# build-web), PORUKATON_WINDOWS_BUILD (default: build-windows).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
source "$repo/scripts/lib/report.sh"
native=${PORUKATON_NATIVE_BUILD:-$repo/build}
web=${PORUKATON_WEB_BUILD:-$repo/build-web}
windows=${PORUKATON_WINDOWS_BUILD:-$repo/build-windows}
linux_sim=$native/porukaton-sim
node_sim=$web/sim/porukaton-sim.js
windows_sim=$windows/game/porukaton-sim.exe
assets=$native/assets
for f in "$linux_sim" "$node_sim" "$windows_sim" "$assets/イラスト"; do
  [ -e "$f" ] || { echo "check-traces: no $f (build the three runners first)" >&2; exit 1; }
done

work=$(mktemp -d)
export WINEPREFIX=$windows/wine-prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

for mode in clear timeout overshoot; do
  # The overshoot year never ends: 30,000 passes of it.
  "$linux_sim" --autoplay="$mode" --seed 2 --frames 30000 --assets "$assets" \
    --record "$work/$mode.replay" >/dev/null
  "$linux_sim" --input "$work/$mode.replay" --assets "$assets" --trace "$work/$mode.linux" >/dev/null
  # Emscripten 3.1.6's output predates Node's own fetch.
  node --no-experimental-fetch "$node_sim" --input "$work/$mode.replay" --assets "$assets" \
    --trace "$work/$mode.node" >/dev/null
  wine "$windows_sim" --input "$work/$mode.replay" --assets "$assets" \
    --trace "$work/$mode.wine" >/dev/null 2>"$work/$mode.wine.log" || {
    cat "$work/$mode.wine.log" >&2
  }
  passes=$(wc -l <"$work/$mode.linux")
  for other in node wine; do
    if [ -s "$work/$mode.$other" ] && cmp -s "$work/$mode.linux" "$work/$mode.$other"; then
      pass "$mode: the $other runner's trace is the Linux runner's, all $passes passes"
    else
      line=$(cmp "$work/$mode.linux" "$work/$mode.$other" 2>&1 | sed -n 's/.* line \([0-9]*\).*/\1/p')
      fail "$mode: the $other runner's trace parts from the Linux runner's at pass ${line:-1}"
    fi
  done
done
report traces 6
