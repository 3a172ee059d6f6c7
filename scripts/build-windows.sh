#!/usr/bin/env bash
# Builds the Windows x86-64 zip of the game on Debian 12 with MinGW-w64:
#
#   scripts/build-windows.sh        ->  build-windows/porukaton-windows-x64.zip
#
# Steps: install the Windows build's packages (scripts/install-deps.sh --windows); fetch
# Debian's source packages of SDL2, SDL2_image, SDL2_mixer, SDL2_ttf and freetype in the
# versions the Linux build uses; cross-build them into build-windows/deps (kept between
# runs, so a rerun only rebuilds the game); build the asset pack with a native build of
# the generator; cross-build the game; put the .exe, the SDL2 DLLs, the asset pack, a
# Japanese font and the licence texts into the zip.
#
# Environment:
#   PORUKATON_WINDOWS_BUILD  output folder (default: build-windows in the repository)
#   PORUKATON_NATIVE_BUILD   an already configured native build folder to make the asset
#                            pack in (default: <output folder>/native)
#   PORUKATON_JOBS           parallel build jobs (default: nproc)
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${PORUKATON_WINDOWS_BUILD:-$repo/build-windows}
mkdir -p "$out"
out=$(cd "$out" && pwd)
deps=$out/deps
native=${PORUKATON_NATIVE_BUILD:-$out/native}
jobs=${PORUKATON_JOBS:-$(nproc)}
toolchain=$repo/cmake/mingw-w64-x86_64.cmake
prefix=$deps/prefix
stage=$out/stage/porukaton
zipfile=$out/porukaton-windows-x64.zip

step() { printf '\n== %s (%ds)\n' "$*" "$SECONDS"; }

step "packages"
bash "$repo/scripts/install-deps.sh" --windows

# ---- Debian source packages -------------------------------------------------------------

# Prints the folder of the unpacked Debian source package that built the binary package
# $1 as installed here, fetching it on first use. One package per apt-get call: a version
# missing from the archive then names itself.
fetch_source() {
  local binary=$1 name version folder
  name=$(dpkg-query -W -f='${source:Package}' "$binary")
  version=$(dpkg-query -W -f='${source:Version}' "$binary")
  folder=$deps/src/${name}_$version
  if [ ! -f "$folder/.unpacked" ]; then
    rm -rf "$folder"
    mkdir -p "$folder"
    (cd "$folder" && apt-get source -q -o APT::Sandbox::User=root "$name=$version" >&2) || {
      echo "build-windows: could not fetch the source of $name $version;" \
           "are the deb-src lines enabled (scripts/install-deps.sh --windows)?" >&2
      exit 1
    }
    touch "$folder/.unpacked"
  fi
  # The unpacked tree is the only folder beside the downloaded archives.
  find "$folder" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# Cross-builds and installs one library into $prefix unless the same source and options
# were built before. Usage: build_dep NAME SOURCE_FOLDER CMAKE_OPTION...
build_dep() {
  local name=$1 source=$2
  shift 2
  local stamp=$deps/stamps/$name
  local want="$source $*"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
    echo "$name: up to date"
    return
  fi
  step "cross-building $name"
  rm -rf "$deps/build/$name"
  cmake -S "$source" -B "$deps/build/$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_SHARED_LINKER_FLAGS="-static-libgcc" "$@" >"$deps/build-$name.log" 2>&1 ||
    { tail -n 30 "$deps/build-$name.log" >&2; exit 1; }
  cmake --build "$deps/build/$name" -j "$jobs" --target install >>"$deps/build-$name.log" 2>&1 ||
    { tail -n 30 "$deps/build-$name.log" >&2; exit 1; }
  mkdir -p "$deps/stamps"
  printf '%s' "$want" >"$stamp"
}

step "source packages"
sdl_src=$(fetch_source libsdl2-dev)
image_src=$(fetch_source libsdl2-image-dev)
mixer_src=$(fetch_source libsdl2-mixer-dev)
ttf_src=$(fetch_source libsdl2-ttf-dev)
freetype_src=$(fetch_source libfreetype-dev)
echo "$sdl_src"; echo "$image_src"; echo "$mixer_src"; echo "$ttf_src"; echo "$freetype_src"

# SDL2 and its companions as DLLs beside the .exe; freetype static inside SDL2_ttf.dll.
build_dep sdl2 "$sdl_src" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
build_dep freetype "$freetype_src" -DBUILD_SHARED_LIBS=OFF \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# PNG through the built-in stb_image decoder; no format that needs another library.
build_dep sdl2_image "$image_src" -DBUILD_SHARED_LIBS=ON -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=ON -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_PNG_SAVE=OFF -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_QOI=OFF
# WAV and MP3 (dr_mp3) only: the game plays nothing else.
build_dep sdl2_mixer "$mixer_src" -DBUILD_SHARED_LIBS=ON -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=
build_dep sdl2_ttf "$ttf_src" -DBUILD_SHARED_LIBS=ON -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
