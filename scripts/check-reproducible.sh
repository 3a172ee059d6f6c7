#!/usr/bin/env bash
# Checks that a release is reproducible: the same commit, built twice by
# scripts/release.sh, gives the same bytes, artefact for artefact.
#
#   scripts/check-reproducible.sh [--quick] [PART...]
#   scripts/check-reproducible.sh --compare FIRST SECOND
#
# The commit checked out (HEAD) is cloned twice and released in each clone: the second in
# a folder of another name and depth, later, with another umask (002 against 022), locale
# (C against C.UTF-8) and time zone (Asia/Tokyo against UTC). Every file of the two dist/
# folders (the web/ folder's too) and the two asset packs the generator made must be the
# same; diffoscope explains each difference (its report beside the clones).
#
# Then the check is shown to see what it claims to: the second clone is released once
# more into a third dist/ folder, with the clock's time as SOURCE_DATE_EPOCH, as a build
# that writes the time it was made would be. The same comparison of that release with the
# first must find the files that differ (the release notes always, which name the time;
# the zips, the Debian package and its source package when they are built), or the check
# fails: a comparison that cannot see a planted time proves nothing.
#
#   PART             as for scripts/release.sh (default: all of them)
#   --quick          only the source archive, the runner and the generator's pictures and
#                    sounds: the part CI runs (README, "Releases", says why)
#   --reprotest      the parts (default: --quick's) built twice by Debian's reprotest
#                    instead, which varies more between the two builds: the build folder,
#                    the environment, the kernel's name, ASLR, the number of CPUs, the clock
#                    (faketime), HOME, the host and domain names, the locale, PATH, the time
#                    zone and the umask. Not varied: the user (it needs a second account)
#                    and the order in which folders list their files (disorderfs, a FUSE
#                    file system); the release sorts every list it writes itself.
#   --compare FIRST SECOND  only the comparison, of two checkouts where scripts/release.sh
#                    has run (their dist/ and build-release/linux/assets): a release of
#                    yours against one made elsewhere
#
# Environment: PORUKATON_REPRO_DIR (default: build-repro in the repository), where the
# clones and the reports stay.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
source "$repo/scripts/lib/report.sh"

usage() {
  echo "usage: $0 [--quick] [--reprotest] [source] [runner] [deb] [windows] [web]" >&2
  echo "       $0 --compare FIRST SECOND" >&2
  exit 2
}
parts=()
compare_only=()
reprotest=0
while [ $# -gt 0 ]; do
  case $1 in
    --quick) parts+=(source runner) ;;
    --reprotest) reprotest=1 ;;
    --compare) [ $# -eq 3 ] || usage; compare_only=("$2" "$3"); shift 2 ;;
    source | runner | deb | windows | web) parts+=("$1") ;;
    *) usage ;;
  esac
  shift
done
bash "$repo/scripts/install-deps.sh" --reproducible

work=$(output_folder "${PORUKATON_REPRO_DIR:-$repo/build-repro}")
rm -f "$work"/diffoscope-*.txt
assets="build-release/linux/assets"

# differs A B: the file or folder A is not B to the byte.
differs() {
  if [ -d "$1" ]; then
    diff -r -q "$1" "$2" >/dev/null 2>&1 && return 1
  else
    cmp -s "$1" "$2" && return 1
  fi
  return 0
}

# dist_files DIST: the files of a dist/ folder, the web/ folder as one.
dist_files() {
  {
    find "$1" -type f ! -path "$1/web/*" -printf '%P\n'
    [ ! -d "$1/web" ] || echo web
  } | LC_ALL=C sort
}

# compare FIRST SECOND: every artefact of the release checkout FIRST is SECOND's to the
# byte; diffoscope explains where it is not.
compare() {
  local first=$1 second=$2 file name report
  local -a files others
  step "comparing $first and $second"
  if (cd "$first/dist" && sha256sum --quiet -c SHA256SUMS); then
    pass "sha256sum -c SHA256SUMS: every file of the first dist/ as its sum says"
  else
    fail "sha256sum -c SHA256SUMS in $first/dist"
  fi
  mapfile -t files < <(dist_files "$first/dist")
  mapfile -t others < <(dist_files "$second/dist")
  if [ "${files[*]}" = "${others[*]}" ] && [ ${#files[@]} -gt 0 ]; then
    pass "the same ${#files[@]} artefacts in both dist/ folders"
  else
    fail "the dist/ folders hold other files: $(diff <(printf '%s\n' "${files[@]}") <(printf '%s\n' "${others[@]}") | tr '\n' ' ')"
  fi
  [ ! -d "$first/$assets" ] || files+=("../$assets")
  for file in "${files[@]}"; do
    name=$file
    [ ! -d "$first/dist/$file" ] || name=$file/
    [ "$file" != "../$assets" ] || name="the generator's pictures and sounds"
    if ! differs "$first/dist/$file" "$second/dist/$file"; then
      if [ -d "$first/dist/$file" ]; then
        pass "$name: the same bytes ($(find "$first/dist/$file" -type f | wc -l) files)"
      else
        pass "$name: the same bytes ($(stat -c %s "$first/dist/$file") bytes)"
      fi
      continue
    fi
    report=$work/diffoscope-$(printf '%s' "$name" | tr -c 'A-Za-z0-9._-' '-').txt
    # The files' own times and modes in the two folders are not what is published: only
    # their bytes, and the times and modes inside the archives, which diffoscope shows.
    diffoscope --text "$report" --no-progress --max-report-size 2000000 --exclude-directory-metadata=yes \
      "$first/dist/$file" "$second/dist/$file" >/dev/null 2>&1 || true
    fail "$name differs between the two builds (diffoscope: $report)"
    head -n 40 "$report" 2>/dev/null | sed 's/^/    /'
  done
}

if [ ${#compare_only[@]} -gt 0 ]; then
  compare "$(cd "${compare_only[0]}" && pwd)" "$(cd "${compare_only[1]}" && pwd)"
  report reproducible
  exit
fi

commit=$(git -C "$repo" rev-parse HEAD)

if [ "$reprotest" -eq 1 ]; then
  [ ${#parts[@]} -gt 0 ] || parts=(source runner)
  source_root=$work/reprotest-source
  rm -rf "$source_root" "$work/reprotest"
  git clone -q --no-hardlinks "$repo" "$source_root"
  git -C "$source_root" checkout -q --detach "$commit"
  step "reprotest: scripts/release.sh ${parts[*]}, built twice"
  if reprotest --min-cpus="$jobs" --variations=+all,-user_group,-fileordering \
      --store-dir="$work/reprotest" -s "$source_root" \
      "bash scripts/release.sh ${parts[*]}" 'dist/*' >"$work/reprotest.log" 2>&1; then
    pass "reprotest: the two builds gave the same bytes (log: $work/reprotest.log)"
  else
    tail -n 40 "$work/reprotest.log"
    fail "reprotest: the two builds differ (log: $work/reprotest.log)"
  fi
  report reproducible
  exit
fi
first=$work/first/porukaton
second=$work/second/a/longer/path/porukaton-again
planted=$work/planted
rm -rf "${work:?}/first" "${work:?}/second" "$planted"

# release FOLDER UMASK LOCALE ZONE [DIST EPOCH]: releases the clone in FOLDER (cloning the
# commit there first, when it is missing) into DIST (default: FOLDER/dist), with EPOCH as
# SOURCE_DATE_EPOCH (default: the commit's time, as release.sh takes it).
release() {
  local folder=$1 mask=$2 locale=$3 zone=$4 dist=${5:-$1/dist} epoch=${6:-} log
  log=$folder${epoch:+-planted}.log
  step "release in $folder (umask $mask, LC_ALL=$locale, TZ=$zone${epoch:+, SOURCE_DATE_EPOCH=$epoch})"
  mkdir -p "$(dirname "$folder")"
  (
    # The clone too under the umask: its files' modes are the builder's.
    umask "$mask"
    export LC_ALL=$locale TZ=$zone PORUKATON_DIST=$dist
    if [ ! -d "$folder" ]; then
      git clone -q --no-hardlinks "$repo" "$folder"
      git -C "$folder" checkout -q --detach "$commit"
    fi
    if [ -n "$epoch" ]; then export SOURCE_DATE_EPOCH=$epoch; else unset SOURCE_DATE_EPOCH; fi
    bash "$folder/scripts/release.sh" "${parts[@]}"
  ) >"$log" 2>&1 || { tail -n 30 "$log"; echo "check-reproducible: the release in $folder failed (log: $log)" >&2; exit 1; }
  tail -n 14 "$log"
}
release "$first" 022 C.UTF-8 UTC
sleep 1 # another second on the clock, at least
release "$second" 002 C Asia/Tokyo
compare "$first" "$second"

# The planted time: the second clone released again (its build folders are up to date, so
# only what a release writes anew is remade) with the clock's time.
release "$second" 002 C Asia/Tokyo "$planted/dist" "$(date +%s)"
mapfile -t seen < <(dist_files "$first/dist" | while IFS= read -r file; do
  if differs "$first/dist/$file" "$planted/dist/$file"; then echo "$file"; fi
done)
if [ ${#seen[@]} -gt 0 ]; then
  pass "a release with a planted time differs from the first, as it must: ${seen[*]}"
else
  fail "a release with the clock's time as SOURCE_DATE_EPOCH gave the same bytes: the comparison sees nothing"
fi

report reproducible
