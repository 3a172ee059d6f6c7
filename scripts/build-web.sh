#!/usr/bin/env bash
# Builds the browser version of the game with Debian's Emscripten: a static folder that
# any web host serves as it is.
#
#   scripts/build-web.sh        ->  build-web/site/ (index.html, porukaton.js, .wasm, three
#                                   data packs and their loaders, the page's scripts,
#                                   manifest, icons and service worker)
#                                   build-web/sim/porukaton-sim.js (the headless runner, for Node)
#
# Steps: install the web build's packages (scripts/install-deps.sh --web); fetch Debian's
# source packages of SDL2, SDL2_image, SDL2_mixer, SDL2_ttf and FreeType in the versions
# the Linux build uses and compile them for the browser into build-web/deps (kept between
# runs, so a rerun only rebuilds the game); make the asset pack with a native build of
# the generator, and the music again at the page's bit rate; cut the Japanese font down
# to the characters the game draws; pack the pictures, sounds and font (the title's
# files apart from the rest, which the page fetches after the title has started);
# build the game and the runner.
#
# Environment:
#   PORUKATON_WEB_BUILD     output folder (default: build-web in the repository)
#   PORUKATON_NATIVE_BUILD  an already configured native build folder (asset generation on)
#                           to make the asset pack in (default: <output folder>/native)
#   PORUKATON_JOBS          parallel build jobs (default: nproc)
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
out=$(output_folder "${PORUKATON_WEB_BUILD:-$repo/build-web}")
deps=$out/deps
prefix=$deps/prefix
native=${PORUKATON_NATIVE_BUILD:-}
site=$out/site

step "packages"
bash "$repo/scripts/install-deps.sh" --web
# Debian's Emscripten finds its JavaScript parser among Debian's Node modules.
export NODE_PATH=/usr/share/nodejs
# Its cache of compiled system libraries lives in the output folder, not in the system's.
export EM_CACHE=$deps/emscripten-cache
if [ ! -d "$EM_CACHE" ]; then
  mkdir -p "$EM_CACHE"
  cp -r /usr/share/emscripten/cache/. "$EM_CACHE/" 2>/dev/null || true
fi

source "$repo/scripts/lib/library-builds.sh"
configure=(emcmake cmake)
fetch_library_sources

# FreeType registers only the modules of cmake/web-libraries/freetype-module-list.h (the
# TrueType driver and its renderers), with the options of freetype-options.h; the
# checksum rebuilds it when either changes.
ft_modules=$repo/cmake/web-libraries
build_library freetype "$freetype_src" -DBUILD_SHARED_LIBS=OFF \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  "-DCMAKE_C_FLAGS=-include $ft_modules/freetype-modules.h -I$ft_modules" \
  "-DPORUKATON_MODULE_LIST=$(cat "$ft_modules"/freetype-*.h | md5sum | cut -c1-32)"
build_library sdl2 "$repo/cmake/web-libraries" -DSDL_SOURCE="$sdl_src" \
  -DIMAGE_SOURCE="$image_src" -DMIXER_SOURCE="$mixer_src" -DTTF_SOURCE="$ttf_src" \
  -DFREETYPE_PREFIX="$prefix"

# ---- the asset pack, from a native build of the generator ----------------------------

make_asset_pack

# ---- the music at the page's bit rate (the desktop pack keeps its own) ----------------

step "music for the web"
generator=$(find "$native" -name porukaton-assetgen -type f -perm -u+x | head -n 1)
web_sounds=$out/web-sounds
if [ ! -f "$out/web-sounds.made" ] || [ "$generator" -nt "$out/web-sounds.made" ]; then
  rm -rf "$web_sounds" "$out/web-music"
  "$generator" --web-music "$out/web-music"
  cp -r "$assets/サウンド" "$web_sounds"
  cp -r "$out/web-music/サウンド/." "$web_sounds/"
  touch "$out/web-sounds.made"
fi

# ---- the font: only the characters the game draws --------------------------------------

step "font subset"
mkdir -p "$out/fonts"
# Debian's Python, which has Debian's fontTools (python3-fonttools).
/usr/bin/python3 "$repo/web/font_subset.py" /usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf \
  "$repo/src" "$out/fonts/porukaton-text.ttf"

# ---- the game and the runner -----------------------------------------------------------

step "compiling the game for the browser"
# -O3 (Release). Built for size (-Os, MinSizeRel) the program is only 3 % smaller gzipped and
# the heaviest frame takes nearly twice as long (scripts/bench-web-size.sh measures both).
emcmake cmake -S "$repo" -B "$out/game" -DCMAKE_BUILD_TYPE=Release -DPORUKATON_WERROR=ON \
  -DPORUKATON_TESTS=OFF -DPORUKATON_BENCHMARKS=OFF -DPORUKATON_ASSETS=OFF \
  -DPORUKATON_WEB_PREFIX="$prefix" >/dev/null
cmake --build "$out/game" -j "$jobs" --target porukaton porukaton-sim porukaton-net-check

# ---- the folder ------------------------------------------------------------------------

step "site"
rm -rf "$site"
mkdir -p "$site"
cp "$out/game/porukaton.js" "$out/game/porukaton.wasm" "$site/"
# The page's footer names the version.
sed "s/@PORUKATON_VERSION@/$(project_version)/" "$repo/web/index.html" >"$site/index.html"
# The page's layout, touch controls and app files, and the home-screen icons the
# asset generator drew.
cp "$repo/web/layout.js" "$repo/web/touch.js" "$repo/web/install.js" "$repo/web/share.js" "$repo/web/storage.js" \
  "$repo/web/board.js" \
  "$repo/web/manifest.webmanifest" \
  "$native/icons/web/porukaton-192.png" "$native/icons/web/porukaton-512.png" "$site/"
# The pictures, sounds and font in three packs: what the title needs first, the rest after it.
pack_page_data "$site" "$assets/イラスト" "$web_sounds" "$out/fonts" "$assets/high-contrast"
mkdir -p "$site/licenses"
cp "$sdl_src/LICENSE.txt" "$site/licenses/SDL2.txt"
cp "$image_src/LICENSE.txt" "$site/licenses/SDL2_image.txt"
cp "$mixer_src/LICENSE.txt" "$site/licenses/SDL2_mixer.txt"
cp "$ttf_src/LICENSE.txt" "$site/licenses/SDL2_ttf.txt"
cp "$freetype_src/docs/FTL.TXT" "$site/licenses/FreeType-FTL.txt"
cp /usr/share/doc/fonts-vlgothic/copyright "$site/licenses/VL-Gothic.txt"
cp "$repo/LICENSE" "$site/licenses/porukaton.txt"

# The service worker, last: it keeps every file of the page (the folder's top level)
# under a version made from their contents.
write_service_worker "$repo/web/sw.js" "$site"

mkdir -p "$out/sim" "$out/net-check"
cp "$out/game/porukaton-sim.js" "$out/game/porukaton-sim.wasm" "$out/sim/"
# The network check's page (web/check/net.mjs serves it; it is not part of the site).
cp "$out/game/porukaton-net-check.js" "$out/game/porukaton-net-check.wasm" "$out/net-check/"

step "done"
total=0
gzipped=0
for f in "$site"/*; do
  [ -f "$f" ] || continue
  total=$((total + $(stat -c %s "$f")))
  gzipped=$((gzipped + $(gzip -9 -c "$f" | wc -c)))
done
ls -l "$site"
echo "build-web: the page downloads $total bytes, $gzipped gzipped"
