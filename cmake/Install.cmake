# Installing the game on Linux: cmake --install <build> [--prefix <folder>] puts
#
#   bin/porukaton                          the launcher, which runs the game in its asset folder
#   libexec/porukaton/porukaton            the game itself
#   share/porukaton/assets/                the asset pack
#   share/applications/porukaton.desktop   the desktop's menu entry
#   share/icons/hicolor/*/apps/porukaton.png
#
# below the prefix. The launcher finds the others from where it lies, so the
# installed tree can be moved as a whole.

if(NOT UNIX OR APPLE)
  return()
endif()
include(GNUInstallDirs)

set(PORUKATON_INSTALL_GAME_DIR ${CMAKE_INSTALL_LIBEXECDIR}/porukaton)
set(PORUKATON_INSTALL_ASSET_DIR ${CMAKE_INSTALL_DATADIR}/porukaton/assets)

# The launcher's way from its own folder to a folder of the installed tree.
function(porukaton_path_from_bin dir out)
  if(IS_ABSOLUTE "${dir}" OR IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    file(RELATIVE_PATH relative "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${dir}")
    set(${out} "$here/${relative}" PARENT_SCOPE)
  endif()
endfunction()
porukaton_path_from_bin(${PORUKATON_INSTALL_GAME_DIR} game_dir)
porukaton_path_from_bin(${PORUKATON_INSTALL_ASSET_DIR} PORUKATON_LAUNCH_ASSETS)
set(PORUKATON_LAUNCH_GAME "${game_dir}/porukaton")
configure_file(${CMAKE_CURRENT_LIST_DIR}/../packaging/linux/porukaton.in
               ${CMAKE_BINARY_DIR}/packaging/porukaton @ONLY)

install(TARGETS porukaton RUNTIME DESTINATION ${PORUKATON_INSTALL_GAME_DIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/porukaton DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../packaging/linux/porukaton.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
if(DEFINED PORUKATON_ASSET_DIR AND DEFINED PORUKATON_ICON_DIR)
  install(DIRECTORY ${PORUKATON_ASSET_DIR}/ DESTINATION ${PORUKATON_INSTALL_ASSET_DIR})
  install(DIRECTORY ${PORUKATON_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
else()
  message(STATUS "The asset pack is not generated (PORUKATON_ASSETS is OFF): "
                 "cmake --install leaves out the game's pictures, sounds and icon")
endif()

# The install test: a throwaway prefix, the files in place, the desktop entry's
# command started as a menu would start it.
if(PORUKATON_TESTS)
  add_test(NAME install.prefix
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/../tests/install_test.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR})
  set_tests_properties(install.prefix PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 120
    FAIL_REGULAR_EXPRESSION "Sanitizer|runtime error")
endif()
