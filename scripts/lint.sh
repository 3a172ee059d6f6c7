#!/usr/bin/env bash
# The house style and the fault checks over the tree: clang-format (layout) and
# clang-tidy (.clang-tidy's checks), both with warnings as errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PORUKATON_LINT_DIR:-$root/build-lint}
cd "$root"

mapfile -t sources < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'tools/*.cpp' 'tools/*.h')
echo "lint: clang-format over ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"

# clang-tidy reads the compile commands of a configured (not built) tree, without
# link-time optimisation, whose flags clang does not know.
cmake -S "$root" -B "$build" -DPORUKATON_LTO=OFF -DPORUKATON_ASSETS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
mapfile -t units < <(git ls-files 'src/*.cpp' | grep -v -E '_(windows|web)\.cpp$')
echo "lint: clang-tidy over ${#units[@]} files"
printf '%s\n' "${units[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null
echo "lint: 2 passed, 0 failed"
