# Refuses an include that points up the layers, SDL outside the SDL kit, a file under
# platform/ that includes the shell, the host or the game, and a folder that holds more
# than a quarter of src/'s lines.
# Run as: cmake -DSOURCE_DIR=<src> -P layering_check.cmake
# With -DTESTS_DIR=<tests> -DTEST_PROGRAMS=<build>/test_programs.cmake it also refuses a
# test file that is in no test program's list, and a test (or a header of tests/ it
# includes) that includes a folder above the layers its program tests.
#
#   platform            the kit interface and what every kit shares (key codes, the
#                       frame loop's contract, the portable random numbers)
#   platform/system     file access and the one atomic writer, stop signals, messages,
#                       the picture header check
#   platform/raster     the software rasteriser and the letterbox (no SDL)
#   platform/portable   the input latch, the pacing arithmetic, the pass clock (no SDL)
#   platform/headless   the headless kit
#   platform/net        the network (platform/network.h) on the machine's library
#   replay              replay files and the kit that records or plays them
#   shell               what the player meets around the game that is not the game:
#                       the pause menu as data, the settings file, the key bindings,
#                       the kept replays, the records and the replay theatre
#   platform/sdl        the SDL kit: window, device events as plain data, pictures,
#                       text, sound, pacing
#   core                the kit handle, the buttons, scene requests, shared font and sounds
#   play, screens       the game's modules (neither sees the other)
#   app                 the program: start-up, the frame loop, the scene table
#   ghost               a recorded year played beside the live one, the split, which run
#   host                one run of the real game composed (program, shell, kits), its passes
#   main, sim           the game's and the runner's entry points
#   board               the board server: it plays submitted runs with the runner's
#                       verifier; nothing uses it
set(layers platform platform/system platform/raster platform/portable platform/headless platform/net replay
  platform/sdl shell core play screens app ghost host main sim board)
set(allowed_platform platform)
set(allowed_platform/system platform platform/system)
set(allowed_platform/raster platform platform/raster)
set(allowed_platform/portable platform platform/portable)
set(allowed_platform/headless platform platform/system platform/headless)
set(allowed_platform/net platform platform/net)
set(allowed_replay platform platform/system replay)
set(allowed_shell platform platform/system replay shell)
set(allowed_platform/sdl platform platform/system platform/raster platform/portable platform/sdl)
set(allowed_core platform core)
set(allowed_play platform core play)
set(allowed_screens platform core screens)
set(allowed_app platform core play screens app)
set(allowed_ghost platform platform/system platform/headless shell replay core play screens app ghost)
set(allowed_host platform platform/system platform/raster platform/portable platform/headless platform/net
  shell platform/sdl replay core play screens app ghost host)
set(allowed_main platform platform/system platform/raster platform/portable platform/headless platform/net
  shell platform/sdl replay core play screens app ghost host main)
set(allowed_sim platform platform/system platform/headless shell replay core play screens app ghost sim)
set(allowed_board platform platform/system platform/headless shell replay core play screens app ghost sim board)

# Nothing under platform/ includes what stands above the platform.
set(above_platform shell host core play screens app ghost main sim board)

set(faults "")
set(seen "")
foreach(layer ${layers})
  file(GLOB files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  list(APPEND seen ${files})
  foreach(file ${files})
    file(STRINGS "${file}" includes REGEX "^#include [\"<]")
    foreach(line ${includes})
      if(line MATCHES "^#include \"([a-z_/]+)/[a-z_]+\\.h\"")
        set(included "${CMAKE_MATCH_1}")
        list(FIND allowed_${layer} "${included}" found)
        list(FIND above_platform "${included}" above)
        if(layer MATCHES "^platform" AND NOT above EQUAL -1)
          string(APPEND faults "${file}: platform/ serves and knows nothing above it: ${layer}/ includes ${included}/ (${line})\n")
        elseif(found EQUAL -1)
          string(APPEND faults "${file}: ${layer}/ may not include ${CMAKE_MATCH_1}/ (${line})\n")
        endif()
      elseif(line MATCHES "^#include \"")
        string(APPEND faults "${file}: an include names its folder from src/ (${line})\n")
      elseif(line MATCHES "^#include <SDL" AND NOT layer STREQUAL "platform/sdl")
        string(APPEND faults "${file}: only platform/sdl/ includes SDL (${line})\n")
      endif()
    endforeach()
  endforeach()
endforeach()

# A source file in a folder that is not a layer would escape the check.
file(GLOB_RECURSE all_files "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
foreach(file ${all_files})
  list(FIND seen "${file}" found)
  if(found EQUAL -1)
    string(APPEND faults "${file}: not in a layer's folder\n")
  endif()
endforeach()

# No folder holds more than a quarter of src/'s lines.
function(count_lines files result)
  set(count 0)
  foreach(file ${files})
    file(READ "${file}" text)
    string(REGEX MATCHALL "\n" newlines "${text}")
    list(LENGTH newlines n)
    math(EXPR count "${count} + ${n}")
  endforeach()
  set(${result} ${count} PARENT_SCOPE)
endfunction()
count_lines("${all_files}" total_lines)
foreach(layer ${layers})
  file(GLOB files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  count_lines("${files}" lines)
  math(EXPR quadrupled "${lines} * 4")
  if(quadrupled GREATER total_lines)
    set(largest "")
    set(largest_lines 0)
    foreach(file ${files})
      count_lines("${file}" n)
      if(n GREATER largest_lines)
        set(largest "${file}")
        set(largest_lines ${n})
      endif()
    endforeach()
    string(APPEND faults "${SOURCE_DIR}/${layer}/: holds ${lines} of src/'s ${total_lines} lines, more than a quarter (largest: ${largest}, ${largest_lines} lines)\n")
  endif()
endforeach()

# The test programs: each tests some layers and links their libraries; what a test
# includes from src/ must lie at or below them (the layers they may use, and what
# those may use in turn).
function(layers_below tops result)
  set(below ${tops})
  set(grown TRUE)
  while(grown)
    set(grown FALSE)
    foreach(layer ${below})
      foreach(used ${allowed_${layer}})
        list(FIND below "${used}" found)
        if(found EQUAL -1)
          list(APPEND below "${used}")
          set(grown TRUE)
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${result} ${below} PARENT_SCOPE)
endfunction()

# The folders of src/ that `file` includes, through the headers of tests/ it includes.
function(included_folders file result)
  set(folders "")
  set(pending "${file}")
  set(read "")
  while(pending)
    list(POP_FRONT pending current)
    list(APPEND read "${current}")
    get_filename_component(here "${current}" DIRECTORY)
    file(STRINGS "${current}" includes REGEX "^#include \"")
    foreach(line ${includes})
      if(line MATCHES "^#include \"([a-z_/]+)/[a-z_]+\\.h\"")
        list(APPEND folders "${CMAKE_MATCH_1}")
      elseif(line MATCHES "^#include \"([a-z_]+\\.h)\"")
        set(local "")
        if(EXISTS "${TESTS_DIR}/${CMAKE_MATCH_1}")
          set(local "${TESTS_DIR}/${CMAKE_MATCH_1}")
        elseif(EXISTS "${here}/${CMAKE_MATCH_1}")
          set(local "${here}/${CMAKE_MATCH_1}")
        endif()
        list(FIND read "${local}" done)
        if(local AND done EQUAL -1)
          list(APPEND pending "${local}")
        endif()
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES folders)
  set(${result} "${folders}" PARENT_SCOPE)
endfunction()

if(DEFINED TEST_PROGRAMS)
  include("${TEST_PROGRAMS}")
  set(listed "")
  foreach(program ${test_programs})
    layers_below("${test_layers_${program}}" below)
    foreach(source ${test_sources_${program}})
      if(IS_ABSOLUTE "${source}")
        set(path "${source}")
      else()
        set(path "${TESTS_DIR}/${source}")
      endif()
      list(FIND listed "${path}" twice)
      if(NOT twice EQUAL -1)
        string(APPEND faults "${path}: in the lists of two test programs\n")
      endif()
      list(APPEND listed "${path}")
      included_folders("${path}" folders)
      foreach(folder ${folders})
        list(FIND below "${folder}" found)
        if(found EQUAL -1)
          string(APPEND faults "${path}: its program ${program} tests ${test_layers_${program}}, which may not use ${folder}/: move the test to the program of a layer that may\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
  file(GLOB test_files "${TESTS_DIR}/*_test.cpp")
  foreach(file ${test_files})
    list(FIND listed "${file}" found)
    if(found EQUAL -1)
      string(APPEND faults "${file}: in no test program's list (tests/CMakeLists.txt): add it to the list of its layer\n")
    endif()
  endforeach()
endif()

if(faults)
  message(FATAL_ERROR "Against the layers:\n${faults}")
endif()
message(STATUS "layers: every include points down")
