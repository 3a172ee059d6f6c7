#!/usr/bin/env bash
# Makes the release of the version in CMakeLists.txt, from a clean tree, into dist/:
#
#   scripts/release.sh [PART...]     PART: source runner deb windows web (default: all)
#
#   porukaton-VERSION.tar.gz               source      the source: what `git archive` holds
#   porukaton-sim-VERSION-linux-x86_64     runner      the headless runner, to check replays
#   porukaton_VERSION_ARCH.deb             deb         the Debian package, and its source
#   porukaton_VERSION.dsc, .tar.xz                     package
#   porukaton-VERSION-windows-x64.zip      windows     the Windows zip
#   porukaton-VERSION-web.zip, web/        web         the browser build, zipped and as a
#                                                      folder a static host serves as it is
#   release-notes.txt, SHA256SUMS                      the newest changelog entry; the sums
#
# The same commit gives the same bytes anywhere (scripts/check-reproducible.sh checks it):
# every time written is SOURCE_DATE_EPOCH (the last commit's time), archives list their
# files in name order with fixed owners and modes, and no build folder's path gets into a
# binary (-ffile-prefix-map). It refuses a tree with changes not committed, and a version
# without its debian/changelog entry or its release in the AppStream metadata.
#
# Environment:
#   PORUKATON_DIST           the output folder (default: dist in the repository)
#   PORUKATON_RELEASE_BUILD  the build folders (default: build-release in the repository)
#   PORUKATON_RELEASE_TAG    when set (CI on a tag), it must be vVERSION
#   PORUKATON_JOBS           parallel build jobs (default: nproc)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
cd "$repo"

parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(source runner deb windows web)
for part in "${parts[@]}"; do
  case $part in
    source | runner | deb | windows | web) ;;
    *) echo "usage: $0 [source] [runner] [deb] [windows] [web]" >&2; exit 2 ;;
  esac
done
wants() { [[ " ${parts[*]} " == *" $1 "* ]]; }

# ---- what may be released --------------------------------------------------------------

version=$(project_version)
refuse() { echo "release: $*" >&2; exit 1; }
[ -n "$version" ] || refuse "no version in CMakeLists.txt"
if [ -n "$(git status --porcelain --untracked-files=all)" ]; then
  git status --short >&2
  refuse "the tree has changes not committed (above); a release is made from a commit"
fi
changelog_version=$(sed -n '1s/^porukaton (\([^)]*\)).*/\1/p' debian/changelog)
[ "$changelog_version" = "$version" ] ||
  refuse "debian/changelog's newest entry is $changelog_version, the project is at $version: add its entry"
grep -q "<release version=\"$version\"" packaging/linux/porukaton.metainfo.xml.in ||
  refuse "packaging/linux/porukaton.metainfo.xml.in has no <release version=\"$version\">: add it"
if [ -n "${PORUKATON_RELEASE_TAG:-}" ] && [ "$PORUKATON_RELEASE_TAG" != "v$version" ]; then
  refuse "the tag $PORUKATON_RELEASE_TAG is not v$version, the version in CMakeLists.txt"
fi

dist=$(output_folder "${PORUKATON_DIST:-$repo/dist}")
build=$(output_folder "${PORUKATON_RELEASE_BUILD:-$repo/build-release}")
rm -rf "${dist:?}"/*
# No path of this checkout or of the build folders in a binary; both are named from the
# checkout (where the build folders are inside it, as by default, the first covers them).
prefix_map="-ffile-prefix-map=$build=./build-release -ffile-prefix-map=$repo=."
export CFLAGS="${CFLAGS:-} $prefix_map" CXXFLAGS="${CXXFLAGS:-} $prefix_map"
export TZ=UTC
start=$SECONDS
echo "release: porukaton $version, commit $(git rev-parse --short HEAD)," \
  "SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH ($(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S UTC'))"

# ---- the parts -------------------------------------------------------------------------

if wants source; then
  step "source archive"
  # git archive writes the commit's time on every file; gzip -n writes no name or time.
  git archive --format=tar --prefix="porukaton-$version/" HEAD | gzip -9 -n >"$dist/porukaton-$version.tar.gz"
fi

# The native build: the runner, and the asset pack the Windows and browser builds ship.
if wants runner || wants windows || wants web; then
  step "native build: the runner and the asset pack"
  native=$build/linux
  configure_native "$native" -DCMAKE_BUILD_TYPE=Release -DPORUKATON_TESTS=OFF \
    -DPORUKATON_BENCHMARKS=OFF -DPORUKATON_ASSETS=ON
  cmake --build "$native" -j "$jobs" --target porukaton-sim porukaton_assets
  if wants runner; then
    install -m 755 "$native/porukaton-sim" "$dist/porukaton-sim-$version-linux-x86_64"
  fi
fi

if wants deb; then
  step "Debian package"
  # Debian's tools give the package its own flags (optimisation, hardening, and the build
  # folder's path mapped away); dpkg-buildflags would take CFLAGS from here instead of them.
  deb=$(env -u CFLAGS -u CXXFLAGS PORUKATON_DEB_BUILD="$build/deb" bash scripts/build-deb.sh)
  cp "$deb" "$build/deb/porukaton_$version.dsc" "$build/deb/porukaton_$version.tar.xz" "$dist/"
fi

if wants windows; then
  step "Windows zip"
  PORUKATON_WINDOWS_BUILD=$build/windows PORUKATON_NATIVE_BUILD=$build/linux bash scripts/build-windows.sh
  cp "$build/windows/porukaton-windows-x64.zip" "$dist/porukaton-$version-windows-x64.zip"
fi

if wants web; then
  step "browser build"
  PORUKATON_WEB_BUILD=$build/web PORUKATON_NATIVE_BUILD=$build/linux bash scripts/build-web.sh
  rm -rf "$build/web-zip"
  mkdir -p "$build/web-zip"
  cp -r "$build/web/site" "$build/web-zip/porukaton-$version-web"
  python3 scripts/lib/zip-folder.py "$build/web-zip" "porukaton-$version-web" "$dist/porukaton-$version-web.zip"
  cp -r "$build/web/site" "$dist/web"
  grep -q "<p id=\"version\">ポルカトン！！ $version</p>" "$dist/web/index.html" ||
    refuse "the page's footer does not name the version $version (web/index.html, scripts/build-web.sh)"
fi

# ---- the notes and the sums ------------------------------------------------------------

step "release notes and SHA256SUMS"
{
  echo "ポルカトン！！ $version"
  echo "commit $(git rev-parse HEAD), SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH" \
    "($(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S UTC'))"
  echo
  # The newest changelog entry's text, without its heading and signature lines.
  sed -n '3,/^ -- /p' debian/changelog | sed '$d' | sed 's/^  //'
  echo "Check a download: sha256sum -c SHA256SUMS --ignore-missing (in the folder of the download)."
} >"$dist/release-notes.txt"
mapfile -t files < <(cd "$dist" && find . -maxdepth 1 -type f -printf '%P\n' | LC_ALL=C sort)
(cd "$dist" && sha256sum "${files[@]}" >SHA256SUMS && sha256sum --quiet -c SHA256SUMS)

step "done"
echo "release: porukaton $version in $dist, made in $((SECONDS - start)) s:"
(cd "$dist" && find . -mindepth 1 -maxdepth 1 -printf '%10s  %P\n' | LC_ALL=C sort -k 2)
