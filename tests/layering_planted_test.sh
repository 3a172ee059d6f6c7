#!/usr/bin/env bash
# The layering check must refuse each kind of fault: one include planted at a time in a
# copy of the source tree, and the check run over that copy; then, for the test
# programs, one test planted at a time in a folder of tests beside a list of programs.
#
#   layering_planted_test.sh SOURCE_DIR CHECK_SCRIPT
set -euo pipefail
src=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# folder of the planted file | the line planted | what it breaks
cases=(
  'core|#include "app/program.h"|the game including a layer above it'
  'play|#include "screens/title_screen.h"|play and screens seeing each other'
  'app|#include "platform/sdl/sdl_kit.h"|the game reaching a kit'
  'shell|#include "platform/sdl/sdl_kit.h"|the shell including the SDL kit that draws it'
  'platform|#include "platform/system/file_access.h"|the kit interface including a service below the kits'
  'platform/system|#include "shell/settings_file.h"|the file layer including the shell'
  'platform/headless|#include "replay/replay_kit.h"|the headless kit including the replays'
  'replay|#include "core/core.h"|the replays including the game'
  'sim|#include "platform/sdl/sdl_kit.h"|the runner including the SDL kit'
  'sim|#include "board/board_api.h"|the runner including the board above it'
  'board|#include "main/launch.h"|the board including the game'"'"'s entry'
  'ghost|#include "platform/sdl/sdl_kit.h"|the ghost including the SDL kit'
  'shell|#include "ghost/ghost.h"|the shell including the ghost above it'
  'shell|#include <SDL.h>|SDL outside the SDL kit'
  'core|#include "kit.h"|an include that does not name its folder'
  'extra|#include "platform/kit.h"|a source file outside every layer'
  'platform/raster|#include "shell/settings_file.h"|the rasteriser including the shell'
  'platform/headless|#include "host/host_run.h"|a kit including the host'
  'platform/sdl|#include "host/host_run.h"|the SDL kit including the host that runs it'
  'platform/sdl|#include "shell/pause_menu.h"|the SDL kit including the shell it serves'
  'platform/sdl|#include "app/program.h"|the SDL kit including the game'
  'platform/portable|#include "core/core.h"|the pass clock'"'"'s folder including the game'
  'host|@quarter|one folder holding more than a quarter of src/'
)

"${CMAKE:-cmake}" -DSOURCE_DIR="$src" -P "$check" >/dev/null || {
  echo "FAIL: the check refuses the tree as it is"
  exit 1
}

passed=0
failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r folder line what <<<"$entry"
  rm -rf "$work/src"
  cp -r "$src" "$work/src"
  mkdir -p "$work/src/$folder"
  if [ "$line" = "@quarter" ]; then
    # As many comment lines as src/ holds already: the folder then holds over half.
    total=$(find "$src" \( -name '*.h' -o -name '*.cpp' \) -exec cat {} + | wc -l)
    seq "$total" | sed 's|.*|// planted|' >"$work/src/$folder/planted.cpp"
  else
    printf '%s\n' "$line" >"$work/src/$folder/planted.cpp"
  fi
  if "${CMAKE:-cmake}" -DSOURCE_DIR="$work/src" -P "$check" >"$work/out" 2>&1; then
    echo "FAIL: not refused: $what ($folder/planted.cpp: $line)"
    failed=$((failed + 1))
  elif ! grep -q "planted.cpp" "$work/out"; then
    echo "FAIL: refused, but not for the planted file: $what"
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
done
# The test programs: a test file in no list, a test including above its program's
# layers, directly or through a header of its own folder.
# program's layers | the test's line | the header's line | what it breaks
test_cases=(
  '||@unlisted|a test file in no test program'"'"'s list'
  'platform/system|#include "app/program.h"||a test of the files including the game'
  'replay|#include "planted_support.h"|#include "host/host_run.h"|a test of the replays including the host through a header'
  'app platform/headless|#include "platform/sdl/sdl_kit.h"||a test of the game including the SDL kit'
  'host|#include "sim/trace.h"||a test of the host including the runner'
)
rm -rf "$work/src"
for entry in "${test_cases[@]}"; do
  IFS='|' read -r layers line header what <<<"$entry"
  rm -rf "$work/tests"
  mkdir -p "$work/tests"
  printf '%s\n' "$line" >"$work/tests/planted_test.cpp"
  if [ "$header" = "@unlisted" ]; then
    printf '' >"$work/programs.cmake"
  else
    printf '%s\n' "$header" >"$work/tests/planted_support.h"
    printf 'list(APPEND test_programs planted_tests)\nset(test_layers_planted_tests %s)\nset(test_sources_planted_tests planted_test.cpp)\n' \
      "$layers" >"$work/programs.cmake"
  fi
  if "${CMAKE:-cmake}" -DSOURCE_DIR="$src" -DTESTS_DIR="$work/tests" -DTEST_PROGRAMS="$work/programs.cmake" \
    -P "$check" >"$work/out" 2>&1; then
    echo "FAIL: not refused: $what"
    failed=$((failed + 1))
  elif ! grep -q "planted_test.cpp" "$work/out"; then
    echo "FAIL: refused, but not for the planted test: $what"
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
