#!/usr/bin/env bash
# The real game's pictures put through the flash analysis (bench/flash_analysis.h):
# the autoplayer's cleared year (its hits and stuns included) is recorded by the
# headless runner, then played back on the real kit, unpaced, with the normal
# pictures and with the high-contrast ones. Prints the worst second of each and
# fails past three flashes in any one second.
#
#   scripts/check-flashes.sh [BUILD_DIR]   (default: build; porukaton-sim,
#                                           porukaton-flash-check and the assets built)
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
sim=$build/porukaton-sim
check=$build/bench/porukaton-flash-check
assets=$build/assets
for f in "$sim" "$check" "$assets/イラスト"; do
  [ -e "$f" ] || { echo "check-flashes: no $f (build porukaton-sim, porukaton-flash-check and the assets)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
for seed in 3 5; do
  "$sim" --autoplay=clear --seed "$seed" --frames 20000 --assets "$assets" --record "$work/clear-$seed.replay" \
    >"$work/sim.log"
  for look in normal high-contrast; do
    echo "== cleared year, seed $seed, $look pictures =="
    flag=()
    [ "$look" = high-contrast ] && flag=(--high-contrast)
    (cd "$assets" && "$check" "$work/clear-$seed.replay" "${flag[@]}") || failed=1
  done
done
exit $failed
