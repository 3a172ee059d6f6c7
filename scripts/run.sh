#!/usr/bin/env bash
# Builds the game, its headless runner and its pictures and sounds (installing what
# they need) and starts the game. Options go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PORUKATON_BUILD_DIR:-$root/build}

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPORUKATON_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target porukaton porukaton-sim porukaton_assets

# The game reads its pictures and sounds relative to its working directory.
cd "$build/assets"
exec "$build/porukaton" "$@"
