#!/usr/bin/env bash
# Builds everything (installing what it needs) and runs the whole test suite through CTest.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
build=${PORUKATON_BUILD_DIR:-$repo/build}

configure_native "$build" "$@"
cmake --build "$build" -j"$jobs"
cd "$build"
# The tests' temporary files in a folder of this build: two builds tested at once (the
# sanitizers' beside the plain one) never share a file of the same name.
rm -rf "$build/test-temp"
mkdir -p "$build/test-temp"
export TMPDIR="$build/test-temp" TEST_TMPDIR="$build/test-temp/"
ctest --output-on-failure -j"$jobs" --timeout 300
