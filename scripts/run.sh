#!/usr/bin/env bash
# Builds the game (installing what it needs) and starts it. Options go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PORUKATON_BUILD_DIR:-$root/build}

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPORUKATON_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target porukaton porukaton_assets

# The game reads its pictures and sounds relative to its working directory.
cd "$build/assets"
exec "$build/porukaton" "$@"
