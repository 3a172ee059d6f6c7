#!/usr/bin/env bash
# Builds the Debian package of the board server, porukaton-board, apart from the game's
# own package (debian/, scripts/build-deb.sh), from a build of the board alone:
#
#   scripts/build-board-deb.sh  ->  build-board-deb/porukaton-board_VERSION_ARCH.deb
#
# The package holds the program, its systemd unit (its own dynamic user, a state
# directory), /etc/default/porukaton-board and its documents; Depends comes from
# dpkg-shlibdeps. The script prints the path of the .deb as its last line.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
out=$(output_folder "${PORUKATON_BOARD_DEB_BUILD:-$repo/build-board-deb}")
bash "$repo/scripts/install-deps.sh" --deb >&2

version=$(project_version)
arch=$(dpkg --print-architecture)
build=$out/build
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPORUKATON_WERROR=ON -DPORUKATON_TESTS=OFF \
  -DPORUKATON_BENCHMARKS=OFF -DPORUKATON_ASSETS=OFF -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j"$jobs" --target porukaton-board >&2

root=$out/root
rm -rf "$root"
install -D -m 755 "$build/src/board/porukaton-board" "$root/usr/bin/porukaton-board"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root/usr/bin/porukaton-board"
install -D -m 644 "$repo/packaging/board/porukaton-board.service" "$root/lib/systemd/system/porukaton-board.service"
install -D -m 644 "$repo/packaging/board/default" "$root/etc/default/porukaton-board"
install -D -m 644 "$repo/debian/copyright" "$root/usr/share/doc/porukaton-board/copyright"
install -D -m 644 "$repo/packaging/board/README.Debian" "$root/usr/share/doc/porukaton-board/README.Debian"
mkdir -p "$root/DEBIAN"
for script in postinst prerm postrm; do
  install -m 755 "$repo/packaging/board/$script" "$root/DEBIAN/$script"
done
echo /etc/default/porukaton-board >"$root/DEBIAN/conffiles"

# dpkg-shlibdeps reads a debian/control; a small one of its own.
shlibs=$out/shlibs
rm -rf "$shlibs"
mkdir -p "$shlibs/debian"
printf 'Source: porukaton-board\n\nPackage: porukaton-board\nArchitecture: any\n' >"$shlibs/debian/control"
depends=$(cd "$shlibs" && dpkg-shlibdeps -O "$root/usr/bin/porukaton-board" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@DEPENDS@/$depends/" \
  "$repo/packaging/board/control.in" >"$root/DEBIAN/control"
echo "Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)" >>"$root/DEBIAN/control"

deb=$out/porukaton-board_${version}_${arch}.deb
dpkg-deb --root-owner-group --build "$root" "$deb" >&2
echo "$deb"
