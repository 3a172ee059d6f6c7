#!/usr/bin/env bash
# Builds the game, its headless runner and its pictures and sounds (installing what
# they need) and starts the game. Options go to the game.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
build=${PORUKATON_BUILD_DIR:-$repo/build}

configure_native "$build"
cmake --build "$build" -j"$jobs" --target porukaton porukaton-sim porukaton_assets

# The game reads its pictures and sounds relative to its working directory.
cd "$build/assets"
exec "$build/porukaton" "$@"
