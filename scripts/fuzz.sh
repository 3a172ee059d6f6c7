#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each for a bounded time from the seed corpus in
# fuzz/corpus. Any crash, sanitizer report or broken property fails the script; the
# input that did it is kept in the build folder.
#
#   scripts/fuzz.sh [SECONDS]    each harness runs SECONDS (default 60)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
build=${PORUKATON_FUZZ_BUILD_DIR:-$repo/build-fuzz}
seconds=${1:-60}

bash "$repo/scripts/install-deps.sh" --fuzz
CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPORUKATON_WERROR=ON \
  -DPORUKATON_FUZZ=ON -DPORUKATON_TESTS=OFF -DPORUKATON_BENCHMARKS=OFF -DPORUKATON_ASSETS=OFF -DPORUKATON_LTO=OFF \
  >/dev/null
harnesses=(replay_reader_fuzz:replay replay_verify_fuzz:replay input_script_fuzz:script picture_header_fuzz:picture board_request_fuzz:board)
cmake --build "$build" -j"$jobs" --target "${harnesses[@]%%:*}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for entry in "${harnesses[@]}"; do
  name=${entry%%:*}
  seeds=$repo/fuzz/corpus/${entry##*:}
  work=$build/corpus-$name
  mkdir -p "$work" "$build/crashes"
  echo "== $name: ${seconds} s from $(find "$seeds" -type f | wc -l) seeds =="
  # New inputs go to the work folder; the seeds in the repository stay as they are.
  "$build/fuzz/$name" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$build/crashes/$name-" -print_final_stats=1 "$work" "$seeds" 2>"$build/$name.log" || {
    tail -n 60 "$build/$name.log"
    echo "fuzz: $name failed; the input is in $build/crashes" >&2
    exit 1
  }
  grep -E "^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::peak_rss_mb)" "$build/$name.log" || true
  echo "crashes: 0"
done
