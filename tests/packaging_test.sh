#!/bin/sh
# What the packages say about the game agrees with the game: the manual page lists
# exactly the options `porukaton --help` lists; the project, the game, the manual page,
# the AppStream metadata and debian/changelog name the same version and release date;
# the metadata and the manual page pass their validators.
#
#   sh packaging_test.sh <source folder> <build folder> <project version>
set -u
source=$1
build=$2
version=$3
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

game="$build/porukaton"
man_page="$build/packaging/porukaton.6"
metainfo=$(find "$build/packaging" -maxdepth 1 -name '*.metainfo.xml' | head -n 1)
changelog="$source/debian/changelog"
for file in "$game" "$man_page" "$metainfo" "$changelog"; do
  [ -s "$file" ] || { echo "FAIL: no file '$file'"; exit 1; }
done

# The long options: those of the usage lines and of the table below them, and every
# one the manual page names.
help_options=$("$game" --help | grep -oE -- '(^  |\[|\| )--[a-z]+' | sed 's/^[][ |]*//' | sort -u)
man_options=$(grep -oE -- '\\-\\-[a-z]+' "$man_page" | sed 's/\\//g' | sort -u)
[ -n "$help_options" ] || fail "'porukaton --help' lists no options"
[ "$help_options" = "$man_options" ] ||
  fail "the manual page's options ($(echo "$man_options" | tr '\n' ' ')) are not those of --help ($(echo "$help_options" | tr '\n' ' '))"

# The version and the date of the newest release.
newest_release=$(grep -m 1 '<release ' "$metainfo")
metainfo_version=$(printf '%s' "$newest_release" | sed -n 's/.* version="\([^"]*\)".*/\1/p')
metainfo_date=$(printf '%s' "$newest_release" | sed -n 's/.* date="\([^"]*\)".*/\1/p')
changelog_version=$(sed -n '1s/^porukaton (\([^)]*\)).*/\1/p' "$changelog")
changelog_date=$(date -u -d "$(sed -n 's/^ -- .*>  //p' "$changelog" | head -n 1)" +%Y-%m-%d)
man_version=$(sed -n 's/^\.TH .*"porukaton \([^"]*\)".*/\1/p' "$man_page")
man_date=$(sed -n 's/^\.TH PORUKATON 6 "\([^"]*\)".*/\1/p' "$man_page")
game_version=$("$game" --version)
for pair in "metainfo:$metainfo_version" "debian/changelog:$changelog_version" \
    "manual page:$man_version" "porukaton --version:${game_version#porukaton }"; do
  [ "${pair#*:}" = "$version" ] || fail "${pair%%:*} says version '${pair#*:}', the project $version"
done
{ [ "$metainfo_date" = "$changelog_date" ] && [ "$man_date" = "$changelog_date" ]; } ||
  fail "release dates differ: metainfo '$metainfo_date', debian/changelog '$changelog_date', manual page '$man_date'"

# The metadata names the desktop entry and the program the tree installs.
launchable=$(sed -n 's/.*<launchable type="desktop-id">\(.*\)<\/launchable>.*/\1/p' "$metainfo")
{ [ -n "$launchable" ] && [ -f "$source/packaging/linux/$launchable" ]; } ||
  fail "the metadata launches '$launchable', which packaging/linux does not hold"
grep -q '<binary>porukaton</binary>' "$metainfo" || fail "the metadata does not provide the binary porukaton"
id=$(sed -n 's/.*<id>\(.*\)<\/id>.*/\1/p' "$metainfo")
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "the metadata file $(basename "$metainfo") is not named after its id '$id'"

# The validators.
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --pedantic --no-net "$metainfo" || fail "appstreamcli validate"
else
  echo "note: appstreamcli is not installed; the metadata is not validated"
fi
if command -v man >/dev/null 2>&1; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$man_page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "the manual page: $warnings"
else
  echo "note: man is not installed; the manual page is not checked"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "the manual page, the metadata and the changelog agree with the game: all checks passed"
