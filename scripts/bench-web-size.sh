#!/usr/bin/env bash
# What building the browser's program for size costs in speed: the game and the
# heaviest-frame benchmark (bench/play_bench.cpp: 999 enemies, 30,000 bullets, 200 shots,
# 30 items, one update and one draw pass) compiled with Emscripten at -O3 (CMake's
# Release) and at -Os (MinSizeRel); prints the .wasm's size, plain and gzipped, and the
# benchmark's median time under Node for each, the two run in turns in one run.
#
#   scripts/bench-web-size.sh [ROUNDS]     (after scripts/build-web.sh; default 3 rounds)
#
# Google Benchmark is compiled for the browser from Debian's source package of the
# version the Linux build uses, into build-web/deps like the other libraries.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${PORUKATON_WEB_BUILD:-$repo/build-web}
deps=$out/deps
prefix=$deps/prefix
jobs=${PORUKATON_JOBS:-$(nproc)}
rounds=${1:-3}
[ -f "$prefix/lib/libSDL2.a" ] || { echo "bench-web-size: run scripts/build-web.sh first" >&2; exit 1; }

step() { printf '\n== %s (%ds)\n' "$*" "$SECONDS"; }
export NODE_PATH=/usr/share/nodejs
export EM_CACHE=$deps/emscripten-cache
# shellcheck source=lib/library-builds.sh
source "$repo/scripts/lib/library-builds.sh"
configure=(emcmake cmake)
benchmark_src=$(fetch_source libbenchmark-dev "$deps/src")
# Debian's source leaves out the version from git; 0.0.0 makes it take the project's.
build_library benchmark "$benchmark_src" -DBENCHMARK_ENABLE_TESTING=OFF \
  -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_INSTALL=ON \
  -DHAVE_STD_REGEX=ON -DRUN_HAVE_STD_REGEX=0 -DGIT_VERSION=0.0.0

# Release is the page's own build (build-web.sh's folder, with the benchmark added);
# MinSizeRel gets a folder of its own.
modes=(Release MinSizeRel)
declare -A folder=([Release]=$out/game [MinSizeRel]=$out/size-MinSizeRel)
for mode in "${modes[@]}"; do
  step "the game and the benchmark, $mode"
  emcmake cmake -S "$repo" -B "${folder[$mode]}" -DCMAKE_BUILD_TYPE="$mode" -DPORUKATON_WERROR=ON \
    -DPORUKATON_TESTS=OFF -DPORUKATON_BENCHMARKS=ON -DPORUKATON_ASSETS=OFF \
    -DPORUKATON_WEB_PREFIX="$prefix" >/dev/null
  cmake --build "${folder[$mode]}" -j "$jobs" --target porukaton porukaton-bench-play >/dev/null
done

step "measuring"
declare -A times
for round in $(seq "$rounds"); do
  for mode in "${modes[@]}"; do
    # Node's own fetch() would take the program's file name for an address.
    ms=$(cd "${folder[$mode]}/bench" && node --no-experimental-fetch porukaton-bench-play.js --benchmark_filter='BM_PlayFrameWorstCase$' \
      --benchmark_min_time=2 --benchmark_format=json 2>/dev/null |
      node -e 'let s="";process.stdin.on("data",d=>s+=d).on("end",()=>{const b=JSON.parse(s).benchmarks[0];
        const unit={ns:1e-6,us:1e-3,ms:1}[b.time_unit];console.log((b.real_time*unit).toFixed(3));});')
    times[$mode]="${times[$mode]:-} $ms"
    echo "round $round, $mode: $ms ms"
  done
done

median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
echo
printf '%-11s %12s %12s %22s\n' "build" "wasm bytes" "gzipped" "heaviest frame (median)"
for mode in "${modes[@]}"; do
  wasm=${folder[$mode]}/porukaton.wasm
  printf '%-11s %12d %12d %19s ms\n' "$mode" "$(stat -c %s "$wasm")" "$(gzip -9 -c "$wasm" | wc -c)" \
    "$(echo "${times[$mode]}" | median)"
done
