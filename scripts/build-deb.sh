#!/usr/bin/env bash
# Builds the Debian package of the game with Debian's own tools (dpkg-buildpackage and
# debhelper, from debian/):
#
#   scripts/build-deb.sh    ->  build-deb/porukaton_VERSION_ARCH.deb (and the source package)
#
# The tree's files (those git tracks or would track) are copied into a clean folder and
# the package is built there, so it is made from the source alone: the asset pack comes
# from the generator in tools/assetgen, never from an earlier build. The script prints
# the path of the .deb as its last line.
#
# Environment:
#   PORUKATON_DEB_BUILD        output folder (default: build-deb in the repository)
#   PORUKATON_SCREENSHOT_URL   folder URL, ending in /, where docs/*.png are published;
#                              the AppStream metadata lists the screenshots only with it
#   PORUKATON_JOBS             parallel build jobs (default: nproc)
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
out=$(output_folder "${PORUKATON_DEB_BUILD:-$repo/build-deb}")

bash "$repo/scripts/install-deps.sh" --deb >&2

# One version everywhere: the project's, the package's and the newest release's.
version=$(project_version)
package_version=$(dpkg-parsechangelog -l "$repo/debian/changelog" -S Version)
if [ -z "$version" ] || [ "$package_version" != "$version" ]; then
  echo "build-deb: debian/changelog is at version '$package_version', the project at '$version';" \
       "add a changelog entry (and a release in packaging/linux/porukaton.metainfo.xml.in)" >&2
  exit 1
fi

source_dir=$out/porukaton-$version
rm -rf "$source_dir" "$out"/porukaton_*
mkdir -p "$source_dir"
if git -C "$repo" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$repo" && git ls-files -z --cached --others --exclude-standard) |
    (cd "$repo" && while IFS= read -r -d '' file; do
       [ -e "$file" ] && printf '%s\0' "$file"
     done) |
    tar -C "$repo" --null --no-recursion -T - -cf - | tar -C "$source_dir" -xf -
else
  tar -C "$repo" --exclude='./build' --exclude='./build-*' --exclude='./.git' -cf - . |
    tar -C "$source_dir" -xf -
fi
# The source package keeps the copy's modes, which would otherwise follow the umask of
# whoever checked the tree out and built it: folders 755, files 644, or 755 where the
# tree marks them executable.
chmod -R u=rwX,go=rX "$source_dir"

echo "build-deb: building porukaton $version in $source_dir (log: $out/build.log)" >&2
start=$SECONDS
if ! (cd "$source_dir" &&
      PORUKATON_SCREENSHOT_URL=${PORUKATON_SCREENSHOT_URL:-} \
      dpkg-buildpackage -us -uc -J"$jobs") >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log" >&2
  echo "build-deb: dpkg-buildpackage failed (log: $out/build.log)" >&2
  exit 1
fi
deb=$(find "$out" -maxdepth 1 -name "porukaton_${version}_*.deb" | head -n 1)
[ -n "$deb" ] || { echo "build-deb: no .deb in $out" >&2; exit 1; }
echo "build-deb: built in $((SECONDS - start)) s" >&2
ls -l "$out"/porukaton_* >&2
echo "$deb"
