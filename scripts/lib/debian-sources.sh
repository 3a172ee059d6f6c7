# Debian's source packages of the libraries the game is built with, for the builds that
# compile those libraries themselves (Windows, the web). Source this file; it defines
#
#   fetch_source BINARY ROOT   prints the folder of the unpacked source package that built
#                              the installed binary package BINARY, fetching and unpacking it
#                              under ROOT on first use (apt-get source; the deb-src lines
#                              come from scripts/install-deps.sh --windows or --web).
#
# One package per apt-get call: a version missing from the archive then names itself.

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
