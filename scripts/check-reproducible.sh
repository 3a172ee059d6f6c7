#!/usr/bin/env bash
# Checks that a release is reproducible: the same commit, built twice by
# scripts/release.sh, gives the same bytes, artefact for artefact.
#
#   scripts/check-reproducible.sh [--quick] [--plant-timestamp] [PART...]
#
# The commit checked out (HEAD) is cloned twice and released in each clone: the second in
# a folder of another name and depth, later, with another umask (002 against 022), locale
# (C against C.UTF-8) and time zone (Asia/Tokyo against UTC). Every file of the two dist/
# folders (the web/ folder's too) and the two asset packs the generator made must be the
# same; diffoscope explains each difference (its report beside the clones).
#
#   PART             as for scripts/release.sh (default: all of them)
#   --quick          only the source archive, the runner and the generator's pictures and
#                    sounds: the part CI runs (README, "Releases", says why)
#   --plant-timestamp  the second build takes the clock's time as SOURCE_DATE_EPOCH, as a
#                    build that writes the time would: the check must then fail
#
# Environment: PORUKATON_REPRO_DIR (default: build-repro in the repository), where the
# clones and the reports stay.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
source "$repo/scripts/lib/report.sh"

parts=()
plant=0
for arg in "$@"; do
  case $arg in
    --quick) parts+=(source runner) ;;
    --plant-timestamp) plant=1 ;;
    source | runner | deb | windows | web) parts+=("$arg") ;;
    *) echo "usage: $0 [--quick] [--plant-timestamp] [source] [runner] [deb] [windows] [web]" >&2; exit 2 ;;
  esac
done
bash "$repo/scripts/install-deps.sh" --reproducible

work=$(output_folder "${PORUKATON_REPRO_DIR:-$repo/build-repro}")
commit=$(git -C "$repo" rev-parse HEAD)
first=$work/first/porukaton
second=$work/second/a/longer/path/porukaton-again
rm -rf "${work:?}/first" "${work:?}/second" "$work"/diffoscope-*.txt

# release FOLDER UMASK LOCALE ZONE: clones the commit into FOLDER and releases it there.
release() {
  local folder=$1 mask=$2 locale=$3 zone=$4 epoch=
  step "release in $folder (umask $mask, LC_ALL=$locale, TZ=$zone)"
  git clone -q --no-hardlinks "$repo" "$folder"
  git -C "$folder" checkout -q --detach "$commit"
  [ "$plant" -eq 0 ] || [ "$folder" != "$second" ] || epoch=$(date +%s)
  (
    umask "$mask"
    export LC_ALL=$locale TZ=$zone
    if [ -n "$epoch" ]; then export SOURCE_DATE_EPOCH=$epoch; else unset SOURCE_DATE_EPOCH; fi
    bash "$folder/scripts/release.sh" "${parts[@]}"
  ) >"$folder.log" 2>&1 || { tail -n 30 "$folder.log"; echo "check-reproducible: the release in $folder failed (log: $folder.log)" >&2; exit 1; }
  tail -n 12 "$folder.log"
}
release "$first" 022 C.UTF-8 UTC
sleep 1 # another second on the clock, at least
release "$second" 002 C Asia/Tokyo

# same NAME A B: the file or folder A is B to the byte; diffoscope explains where it is not.
same() {
  local name=$1 a=$2 b=$3 report
  if [ -d "$a" ] && diff -r -q "$a" "$b" >/dev/null 2>&1; then
    pass "$name: the same bytes ($(find "$a" -type f | wc -l) files)"
    return
  fi
  if [ -f "$a" ] && cmp -s "$a" "$b"; then
    pass "$name: the same bytes ($(stat -c %s "$a") bytes)"
    return
  fi
  report=$work/diffoscope-${name//\//-}.txt
  diffoscope --text "$report" --no-progress --max-report-size 2000000 "$a" "$b" >/dev/null 2>&1 || true
  fail "$name differs between the two builds (diffoscope: $report)"
  head -n 40 "$report" 2>/dev/null | sed 's/^/    /'
}

step "comparing"
if (cd "$first/dist" && sha256sum --quiet -c SHA256SUMS); then
  pass "sha256sum -c SHA256SUMS: every file of the first dist/ as its sum says"
else
  fail "sha256sum -c SHA256SUMS in $first/dist"
fi
mapfile -t files < <(cd "$first/dist" && find . -type f -printf '%P\n' | LC_ALL=C sort)
mapfile -t others < <(cd "$second/dist" && find . -type f -printf '%P\n' | LC_ALL=C sort)
if [ "${files[*]}" = "${others[*]}" ] && [ ${#files[@]} -gt 0 ]; then
  pass "the same ${#files[@]} files in both dist/ folders"
else
  fail "the dist/ folders hold other files: $(diff <(printf '%s\n' "${files[@]}") <(printf '%s\n' "${others[@]}") | tr '\n' ' ')"
fi
for file in "${files[@]}"; do
  [[ $file == web/* ]] && continue # the folder as a whole, below
  same "$file" "$first/dist/$file" "$second/dist/$file"
done
[ ! -d "$first/dist/web" ] || same "web/" "$first/dist/web" "$second/dist/web"
assets="build-release/linux/assets"
[ ! -d "$first/$assets" ] || same "the generator's pictures and sounds" "$first/$assets" "$second/$assets"

report reproducible
