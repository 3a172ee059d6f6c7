#!/usr/bin/env bash
# Builds everything (installing what it needs) and runs the whole test suite through CTest.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
build=${PORUKATON_BUILD_DIR:-$repo/build}

configure_native "$build" "$@"
cmake --build "$build" -j"$jobs"
cd "$build"
ctest --output-on-failure -j"$jobs" --timeout 300
