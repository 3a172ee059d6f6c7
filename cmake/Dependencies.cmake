# Third-party libraries, found the same way on every build.

# JSON for the board client (shell/board_api.cpp): Debian's header-only nlohmann/json. The
# cross builds take the same header from the machine, through a folder that holds it alone
# (the machine's /usr/include as a whole is not theirs).
find_path(PORUKATON_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT PORUKATON_JSON_INCLUDE)
  message(FATAL_ERROR "nlohmann/json.hpp not found: run scripts/install-deps.sh (nlohmann-json3-dev)")
endif()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/json-include)
file(CREATE_LINK ${PORUKATON_JSON_INCLUDE}/nlohmann ${CMAKE_BINARY_DIR}/json-include/nlohmann SYMBOLIC)
add_library(porukaton_json INTERFACE)
target_include_directories(porukaton_json SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/json-include)

# The browser build links SDL2 and its companions compiled for it by scripts/build-web.sh
# (Emscripten's own ports would be downloaded at build time).
if(EMSCRIPTEN)
  set(PORUKATON_WEB_PREFIX "" CACHE PATH "Where scripts/build-web.sh installed the browser's libraries")
  if(NOT EXISTS "${PORUKATON_WEB_PREFIX}/lib/libSDL2.a")
    message(FATAL_ERROR "No browser build of SDL2 in '${PORUKATON_WEB_PREFIX}': build with scripts/build-web.sh")
  endif()
  set(PORUKATON_SDL_LIBRARIES)
  foreach(library SDL2_ttf SDL2_mixer SDL2_image SDL2 freetype)
    add_library(web::${library} STATIC IMPORTED)
    set_target_properties(web::${library} PROPERTIES
      IMPORTED_LOCATION "${PORUKATON_WEB_PREFIX}/lib/lib${library}.a"
      INTERFACE_INCLUDE_DIRECTORIES "${PORUKATON_WEB_PREFIX}/include/SDL2")
    list(APPEND PORUKATON_SDL_LIBRARIES web::${library})
  endforeach()
  # The heaviest-frame benchmark under Node (scripts/bench-web-size.sh builds the library).
  if(PORUKATON_BENCHMARKS)
    find_package(benchmark REQUIRED CONFIG PATHS "${PORUKATON_WEB_PREFIX}" NO_DEFAULT_PATH
      NO_CMAKE_FIND_ROOT_PATH)
  endif()
  return()
endif()

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
set(PORUKATON_SDL_LIBRARIES SDL2::SDL2 SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer SDL2_ttf::SDL2_ttf)

if(NOT WIN32)
  find_package(PkgConfig REQUIRED)
  # The network on Linux (platform/net/curl_network.cpp), with OpenSSL's TLS.
  pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl>=7.85)
  find_package(Threads REQUIRED)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  list(APPEND PORUKATON_SDL_LIBRARIES PkgConfig::FONTCONFIG)
  # The kit names its window in X11's WM_NAME itself (platform/sdl/sdl_window_title.cpp).
  find_package(X11 REQUIRED)
  list(APPEND PORUKATON_SDL_LIBRARIES X11::X11)
endif()
if(WIN32)
  # Windows finds fonts through DirectWrite.
  list(APPEND PORUKATON_SDL_LIBRARIES dwrite)
endif()

if(PORUKATON_TESTS)
  find_package(GTest REQUIRED)
endif()
if(PORUKATON_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
