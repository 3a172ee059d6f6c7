# Installing the game on Linux: cmake --install <build> [--prefix <folder>] puts
#
#   bin/porukaton                          the launcher, which runs the game in its asset folder
#   libexec/porukaton/porukaton            the game itself
#   share/porukaton/assets/                the asset pack
#   share/applications/porukaton.desktop   the desktop's menu entry
#   share/icons/hicolor/*/apps/porukaton.png
#   share/metainfo/<id>.metainfo.xml       the game's entry in software centres
#   share/man/man6/porukaton.6             the manual page
#
# below the prefix. The launcher finds the others from where it lies, so the
# installed tree can be moved as a whole. The Debian package (debian/rules)
# puts the launcher in games/ and the asset pack in share/games/porukaton.

if(NOT UNIX OR APPLE)
  return()
endif()
include(GNUInstallDirs)

set(PORUKATON_INSTALL_GAME_DIR ${CMAKE_INSTALL_LIBEXECDIR}/porukaton)
set(PORUKATON_INSTALL_ASSET_DIR ${CMAKE_INSTALL_DATADIR}/porukaton/assets
    CACHE STRING "Folder of the installed asset pack, below the prefix unless absolute")
# The game's id in software centres, and the folder URL (ending in /) where the
# screenshots in docs/ are published; without it the metadata lists none.
set(PORUKATON_APPSTREAM_ID io.github.porukaton.porukaton)
set(PORUKATON_SCREENSHOT_URL "" CACHE STRING "Folder URL of the published screenshots (docs/*.png)")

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

# The screenshots of the README, with their captions, for the AppStream metadata.
set(PORUKATON_METAINFO_SCREENSHOTS "")
if(PORUKATON_SCREENSHOT_URL)
  string(REPLACE "&" "&amp;" url "${PORUKATON_SCREENSHOT_URL}")
  set(shots
      "title|The title screen|タイトル画面"
      "play|A year in play: enemies, eraser bullets, a credit falling|プレイ中：敵と消しゴム弾、落ちてくる単位"
      "clear|The clear screen|進級画面"
      "game-over|The game-over screen|ゲームオーバー画面")
  set(type " type=\"default\"")
  set(xml "  <screenshots>\n")
  foreach(shot IN LISTS shots)
    string(REPLACE "|" ";" parts "${shot}")
    list(GET parts 0 name)
    list(GET parts 1 english)
    list(GET parts 2 japanese)
    string(APPEND xml "    <screenshot${type}>\n"
           "      <caption>${english}</caption>\n"
           "      <caption xml:lang=\"ja\">${japanese}</caption>\n"
           "      <image type=\"source\" width=\"640\" height=\"480\">${url}${name}.png</image>\n"
           "    </screenshot>\n")
    set(type "")
  endforeach()
  string(APPEND xml "  </screenshots>\n")
  set(PORUKATON_METAINFO_SCREENSHOTS "${xml}")
endif()
set(metainfo ${CMAKE_BINARY_DIR}/packaging/${PORUKATON_APPSTREAM_ID}.metainfo.xml)
configure_file(${CMAKE_CURRENT_LIST_DIR}/../packaging/linux/porukaton.metainfo.xml.in ${metainfo} @ONLY)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page names the asset folder as installed.
if(IS_ABSOLUTE "${PORUKATON_INSTALL_ASSET_DIR}")
  set(PORUKATON_MAN_ASSET_PATH "${PORUKATON_INSTALL_ASSET_DIR}")
else()
  set(PORUKATON_MAN_ASSET_PATH "${CMAKE_INSTALL_PREFIX}/${PORUKATON_INSTALL_ASSET_DIR}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/../packaging/linux/porukaton.6.in
               ${CMAKE_BINARY_DIR}/packaging/porukaton.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/porukaton.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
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
  # The manual page, the AppStream metadata and debian/changelog against the game.
  add_test(NAME install.metadata
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/../tests/packaging_test.sh
            ${CMAKE_CURRENT_LIST_DIR}/.. ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(install.metadata PROPERTIES
    TIMEOUT 60 FAIL_REGULAR_EXPRESSION "Sanitizer|runtime error")
endif()
