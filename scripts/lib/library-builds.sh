# shellcheck shell=bash
# What the builds that compile the game's libraries themselves (Windows, the browser)
# share. Source this file after setting:
#
#   repo     the repository
#   out      the build's output folder
#   deps     where the libraries' sources, builds and stamps are kept between runs
#   prefix   where the libraries are installed
#   jobs     parallel build jobs
#   native   an already configured native build folder, or empty for <out>/native
#   configure  an array: the CMake configure command for the target, without -S and -B
#
# (scripts/lib/build.sh gives repo, jobs and step, the function that prints a step's heading).
# shellcheck disable=SC2154 # the variables above are the caller's, set before sourcing

# Prints the folder of the unpacked Debian source package that built the installed binary
# package $1, fetching and unpacking it under $2 on first use (apt-get source; the deb-src
# lines come from scripts/install-deps.sh --windows or --web). One package per apt-get
# call: a version missing from the archive then names itself.
fetch_source() {
  local binary=$1 root=$2 name version folder
  name=$(dpkg-query -W -f='${source:Package}' "$binary")
  version=$(dpkg-query -W -f='${source:Version}' "$binary")
  folder=$root/${name}_$version
  if [ ! -f "$folder/.unpacked" ]; then
    rm -rf "$folder"
    mkdir -p "$folder"
    (cd "$folder" && apt-get source -q -o APT::Sandbox::User=root "$name=$version" >&2) || {
      echo "could not fetch the source of $name $version;" \
           "are the deb-src lines enabled (scripts/install-deps.sh --windows or --web)?" >&2
      exit 1
    }
    touch "$folder/.unpacked"
  fi
  # The unpacked tree is the only folder beside the downloaded archives.
  find "$folder" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# Sets sdl_src, image_src, mixer_src, ttf_src and freetype_src to the unpacked sources of
# the versions the Linux build uses.
fetch_library_sources() {
  step "source packages"
  sdl_src=$(fetch_source libsdl2-dev "$deps/src")
  image_src=$(fetch_source libsdl2-image-dev "$deps/src")
  mixer_src=$(fetch_source libsdl2-mixer-dev "$deps/src")
  ttf_src=$(fetch_source libsdl2-ttf-dev "$deps/src")
  freetype_src=$(fetch_source libfreetype-dev "$deps/src")
  printf '%s\n' "$sdl_src" "$image_src" "$mixer_src" "$ttf_src" "$freetype_src"
}

# Configures the CMake project in $2 with "${configure[@]}", builds it and installs it into
# $prefix as library set $1, unless the same project file, sources and options were built
# before (the compiler flags from the environment, CFLAGS and CXXFLAGS, count as options).
# Usage: build_library NAME SOURCE_FOLDER CMAKE_OPTION...
build_library() {
  local name=$1 source=$2
  shift 2
  local stamp=$deps/stamps/$name log=$deps/build-$name.log want
  want="$source ${configure[*]} $* ${CFLAGS:-} ${CXXFLAGS:-} $(md5sum <"$source/CMakeLists.txt")"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
    echo "$name: up to date"
    return
  fi
  step "building $name"
  rm -rf "$deps/build/$name"
  "${configure[@]}" -S "$source" -B "$deps/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$log" 2>&1 || { tail -n 30 "$log" >&2; exit 1; }
  cmake --build "$deps/build/$name" -j "$jobs" --target install >>"$log" 2>&1 ||
    { tail -n 30 "$log" >&2; exit 1; }
  mkdir -p "$deps/stamps"
  printf '%s' "$want" >"$stamp"
}

# Makes the asset pack with a native build of the generator and sets assets to its folder.
make_asset_pack() {
  step "asset pack (native build)"
  if [ -z "$native" ]; then
    native=$out/native
    cmake -S "$repo" -B "$native" -DPORUKATON_TESTS=OFF -DPORUKATON_BENCHMARKS=OFF \
      -DPORUKATON_ASSETS=ON >/dev/null
  fi
  cmake --build "$native" -j "$jobs" --target porukaton_assets
  assets=$native/assets
  local folder
  for folder in イラスト サウンド; do
    [ -d "$assets/$folder" ] || { echo "no $assets/$folder" >&2; exit 1; }
  done
}

# Packs the pictures, sounds and fonts folders (and the high-contrast pictures' folder,
# when a fifth is given) into the page's data, in three packs (Emscripten's file packager;
# the folders keep their names at the root of the page's file system), so that the title
# starts before the rest has arrived:
#
#   porukaton.data, porukaton-data.js        what the title needs: the font, the title's
#                                            picture and the menu sounds; the page loads
#                                            it with the program
#   porukaton-play.data, porukaton-play.js   the play scene's and the ending screens'
#                                            pictures (and their high-contrast seconds)
#                                            and sounds
#   porukaton-music.data, porukaton-music.js the music
#
# The page fetches the last two, in that order, once the title runs (web/index.html).
# porukaton-data.js ends with their names, sizes and files (Module.porukatonLatePacks).
#
# The same files give the same bytes: they are named one by one in a fixed order (the
# packager takes a folder in the order the file system lists it), each package's id, a
# random one, becomes its data's SHA-256, and the packager runs in the site's folder,
# whose path it would otherwise write into the loader.
pack_page_data() {
  local site=$1 pictures=$2 sounds=$3 fonts=$4 contrast=${5:-} root folder name file entry
  local title=() play=() music=() roots=("$pictures@イラスト" "$sounds@サウンド" "$fonts@fonts")
  [ -n "$contrast" ] && roots+=("$contrast@high-contrast")
  for root in "${roots[@]}"; do
    folder=$(cd "${root%@*}" && pwd)
    name=${root##*@}
    while IFS= read -r -d '' file; do
      entry="$folder/$file@/$name/$file"
      case $name/$file in
        fonts/* | イラスト/タイトル画面/* | high-contrast/イラスト/タイトル画面/* | サウンド/メニュー画面/*)
          title+=("$entry") ;;
        サウンド/*.mp3) music+=("$entry") ;;
        *) play+=("$entry") ;;
      esac
    done < <(cd "$folder" && find . -type f -printf '%P\0' | LC_ALL=C sort -z)
  done
  run_file_packager "$site" porukaton "${title[@]}" || return 1
  run_file_packager "$site" porukaton-play "${play[@]}" || return 1
  run_file_packager "$site" porukaton-music "${music[@]}" || return 1
  /usr/bin/python3 - "$site" "${play[@]}" -- "${music[@]}" >>"$site/porukaton-data.js" <<'PY' || return 1
import json, os, sys
site = sys.argv[1]
rest = sys.argv[2:]
split = rest.index("--")
packs = []
for name, entries in (("play", rest[:split]), ("music", rest[split + 1:])):
    data = "porukaton-%s.data" % name
    packs.append({
        "data": data,
        "script": "porukaton-%s.js" % name,
        "bytes": os.path.getsize(os.path.join(site, data)),
        "files": [entry.rsplit("@", 1)[1].lstrip("/") for entry in entries],
    })
print("\n// The packs the page fetches after the title starts, and their files.")
print("Module[\"porukatonLatePacks\"] = %s;" % json.dumps(packs, ensure_ascii=False))
PY
}

# Runs the file packager in the site folder $1 on "source@name" entries: data file
# $2.data, its loader $2-data.js for the first pack (porukaton) and $2.js for the others.
# The package's id becomes the data's SHA-256.
run_file_packager() {
  local site=$1 pack=$2 loader log hash
  shift 2
  loader=$pack.js
  [ "$pack" = porukaton ] && loader=porukaton-data.js
  log=$(mktemp)
  (cd "$site" && /usr/bin/python3 /usr/share/emscripten/tools/file_packager.py "$pack.data" \
    --preload "$@" --js-output="$loader") >/dev/null 2>"$log" ||
    { cat "$log" >&2; rm -f "$log"; return 1; }
  rm -f "$log"
  hash=$(sha256sum "$site/$pack.data" | cut -d ' ' -f 1)
  sed -i -E "s/\"package_uuid\": *\"[^\"]*\"/\"package_uuid\": \"sha256-$hash\"/" "$site/$loader"
  grep -q "\"package_uuid\": \"sha256-$hash\"" "$site/$loader" ||
    { echo "pack_page_data: no package id in $site/$loader" >&2; return 1; }
}

# Writes the service worker $1 into the site folder $2 with the build's version (a hash
# of the folder's files) and the list of those files, which it keeps for offline play.
# Run again after any file of the folder changes.
write_service_worker() {
  local template=$1 site=$2 version list name
  local -a files
  mapfile -t files < <(cd "$site" && find . -maxdepth 1 -type f ! -name sw.js -printf '%P\n' | LC_ALL=C sort)
  version=$(cd "$site" && sha256sum -- "${files[@]}" | sha256sum | cut -c1-16)
  # Each file with its SHA-256: the worker serves nothing that does not match.
  list=""
  for name in "${files[@]}"; do
    list+="${list:+,}\"$name\":\"$(cd "$site" && sha256sum -- "$name" | cut -c1-64)\""
  done
  sed -e "s|@BUILD@|$version|" -e "s|@FILES@|{$list}|" "$template" >"$site/sw.js"
}
