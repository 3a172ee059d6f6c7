# Cross build for Windows x86-64 with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix).
#   cmake -S . -B build-windows/game -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH=<where the Windows SDL2 libraries are installed>
# The posix flavour of the compiler gives std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PORUKATON_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PORUKATON_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PORUKATON_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PORUKATON_MINGW_TRIPLE}-windres)

# Libraries and headers come only from the MinGW sysroot and the prefixes given on the
# command line; programs (code generators, pkg-config) from the build machine.
# The prefixes given in CMAKE_PREFIX_PATH are searched as roots of their own.
set(CMAKE_FIND_ROOT_PATH /usr/${PORUKATON_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
