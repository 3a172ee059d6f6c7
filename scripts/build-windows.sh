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
#   PORUKATON_NATIVE_BUILD   an already configured native build folder (asset generation
#                            on) to make the asset pack in (default: <output folder>/native)
#   PORUKATON_JOBS           parallel build jobs (default: nproc)
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
out=$(output_folder "${PORUKATON_WINDOWS_BUILD:-$repo/build-windows}")
deps=$out/deps
native=${PORUKATON_NATIVE_BUILD:-}
toolchain=$repo/cmake/mingw-w64-x86_64.cmake
prefix=$deps/prefix
stage=$out/stage/porukaton
zipfile=$out/porukaton-windows-x64.zip

step "packages"
bash "$repo/scripts/install-deps.sh" --windows

# ---- the libraries, from Debian's source packages ---------------------------------------

source "$repo/scripts/lib/library-builds.sh"
# The linker writes no time into the DLLs and the .exe: the same source gives the same bytes.
configure=(cmake -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$prefix"
           -DCMAKE_SHARED_LINKER_FLAGS="-static-libgcc -Wl,--no-insert-timestamp")
fetch_library_sources

# SDL2 and its companions as DLLs beside the .exe; freetype static inside SDL2_ttf.dll.
build_library sdl2 "$sdl_src" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
build_library freetype "$freetype_src" -DBUILD_SHARED_LIBS=OFF \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# PNG through the built-in stb_image decoder; no format that needs another library.
build_library sdl2_image "$image_src" -DBUILD_SHARED_LIBS=ON -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=ON -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_PNG_SAVE=OFF -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_QOI=OFF
# WAV and MP3 (dr_mp3) only: the game plays nothing else.
build_library sdl2_mixer "$mixer_src" -DBUILD_SHARED_LIBS=ON -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=
build_library sdl2_ttf "$ttf_src" -DBUILD_SHARED_LIBS=ON -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

# ---- the asset pack, from a native build of the generator ----------------------------

make_asset_pack

# ---- the game -------------------------------------------------------------------------

step "cross-building the game"
cmake -S "$repo" -B "$out/game" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release -DPORUKATON_WERROR=ON \
  -DPORUKATON_TESTS=OFF -DPORUKATON_BENCHMARKS=OFF -DPORUKATON_ASSETS=OFF \
  -DCMAKE_EXE_LINKER_FLAGS="-Wl,--no-insert-timestamp" >/dev/null
# The runner too, for scripts/check-traces.sh, and the network check, for
# scripts/check-windows.sh (neither is shipped).
cmake --build "$out/game" -j "$jobs" --target porukaton porukaton-sim porukaton-net-check

# ---- the zip --------------------------------------------------------------------------

step "zip"
rm -rf "$out/stage"
mkdir -p "$stage/fonts" "$stage/licenses"
cp "$out/game/porukaton.exe" "$prefix"/bin/SDL2*.dll "$stage/"
x86_64-w64-mingw32-strip --strip-unneeded "$stage"/*.exe "$stage"/*.dll
cp -r "$assets/イラスト" "$assets/サウンド" "$assets/high-contrast" "$stage/"
cp /usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf "$stage/fonts/"

licenses=$stage/licenses
cp "$sdl_src/LICENSE.txt" "$licenses/SDL2.txt"
cp "$sdl_src/debian/copyright" "$licenses/SDL2-copyright-debian.txt"
cp "$sdl_src/src/hidapi/LICENSE-bsd.txt" "$licenses/SDL2-hidapi-BSD.txt"
cp "$image_src/LICENSE.txt" "$licenses/SDL2_image.txt"
cp "$image_src/debian/copyright" "$licenses/SDL2_image-copyright-debian.txt"
sed -n '/^This software is available under 2 licenses/,$p' "$image_src/stb_image.h" \
  >"$licenses/SDL2_image-stb_image.txt"
cp "$mixer_src/LICENSE.txt" "$licenses/SDL2_mixer.txt"
cp "$mixer_src/debian/copyright" "$licenses/SDL2_mixer-copyright-debian.txt"
sed -n '/^This software is available as a choice of the following licenses/,$p' \
  "$mixer_src/src/codecs/dr_libs/dr_mp3.h" >"$licenses/SDL2_mixer-dr_mp3.txt"
cp "$ttf_src/LICENSE.txt" "$licenses/SDL2_ttf.txt"
cp "$ttf_src/debian/copyright" "$licenses/SDL2_ttf-copyright-debian.txt"
cp "$freetype_src/LICENSE.TXT" "$licenses/FreeType.txt"
cp "$freetype_src/docs/FTL.TXT" "$licenses/FreeType-FTL.txt"
cp "$freetype_src/debian/copyright" "$licenses/FreeType-copyright-debian.txt"
sed -n '1,/^\*\//p' "$freetype_src/src/gzip/zlib.h" >"$licenses/FreeType-zlib.txt"
cp /usr/share/doc/fonts-vlgothic/copyright "$licenses/VL-Gothic.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$licenses/MinGW-w64-runtime.txt"
for f in "$licenses"/*.txt; do
  [ -s "$f" ] || { echo "build-windows: empty licence text $f" >&2; exit 1; }
done

cat >"$licenses/README.txt" <<'TEXT'
Licences of the parts shipped with porukaton.exe

SDL2.dll           SDL2.txt (zlib licence); the HIDAPI code inside it: SDL2-hidapi-BSD.txt
SDL2_image.dll     SDL2_image.txt (zlib licence); its PNG decoder: SDL2_image-stb_image.txt
SDL2_mixer.dll     SDL2_mixer.txt (zlib licence); its MP3 decoder: SDL2_mixer-dr_mp3.txt
SDL2_ttf.dll       SDL2_ttf.txt (zlib licence); FreeType inside it: FreeType.txt and
                   FreeType-FTL.txt (FreeType Licence), FreeType-zlib.txt (zlib licence)
porukaton.exe      the MinGW-w64 runtime and winpthreads linked into it: MinGW-w64-runtime.txt;
                   the GCC runtime libraries (GPL with the GCC Runtime Library Exception)
fonts/VL-Gothic-Regular.ttf   VL-Gothic.txt
*-copyright-debian.txt        every file of the source packages these were built from,
                              with its copyright holders and licence
TEXT

cat >"$stage/README.txt" <<'TEXT'
ポルカトン！！ for Windows (64-bit)

Start: double-click porukaton.exe. Keep the folders イラスト, サウンド and fonts beside it.
Controls: arrow keys move, Z shoots and confirms, X quits on the title screen.
Close the window to quit at any time.

起動: porukaton.exe をダブルクリックしてください。イラスト・サウンド・fonts の各フォルダは
porukaton.exe と同じ場所に置いたままにしてください。
操作: 矢印キーで移動、Z キーでショット・決定、タイトル画面で X キーで終了。

The licences of the libraries and the font shipped here are in the folder licenses.
TEXT

# The same files give the same zip (scripts/lib/zip-folder.py says how), its Japanese
# names marked as UTF-8 for Windows' own unzipping.
rm -f "$zipfile"
python3 "$repo/scripts/lib/zip-folder.py" "$out/stage" porukaton "$zipfile"
step "done"
ls -l "$zipfile"
