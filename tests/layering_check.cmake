# Refuses an include that points up the layers, and SDL outside the platform layer.
# Run as: cmake -DSOURCE_DIR=<src> -P layering_check.cmake
#
#   platform            the kit interface and the kits
#   replay              replay files and the kit that records or plays them
#   core                the kit handle, the buttons, scene requests, shared font and sounds
#   play, screens       the game's modules (neither sees the other)
#   app                 the program: start-up, the frame loop, the scene table
#   main, sim           the game's and the runner's entry points
set(allowed_platform platform)
set(allowed_replay platform replay)
set(allowed_core platform core)
set(allowed_play platform core play)
set(allowed_screens platform core screens)
set(allowed_app platform core play screens app)
set(allowed_main platform replay core play screens app main)
set(allowed_sim platform replay core play screens app sim)

set(faults "")
foreach(layer platform replay core play screens app main sim)
  file(GLOB files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" includes REGEX "^#include [\"<]")
    foreach(line ${includes})
      if(line MATCHES "^#include \"([a-z_]+)/")
        list(FIND allowed_${layer} "${CMAKE_MATCH_1}" found)
        if(found EQUAL -1)
          string(APPEND faults "${file}: ${layer}/ may not include ${CMAKE_MATCH_1}/ (${line})\n")
        endif()
      elseif(line MATCHES "^#include <SDL" AND NOT layer STREQUAL "platform")
        string(APPEND faults "${file}: only platform/ includes SDL (${line})\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes against the layers:\n${faults}")
endif()
message(STATUS "layers: every include points down")
