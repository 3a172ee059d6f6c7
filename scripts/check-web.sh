#!/usr/bin/env bash
# Plays the browser build (scripts/build-web.sh) in Debian's Chromium, headless, driven by
# puppeteer-core, the folder served on 127.0.0.1. The checks are node:test modules in
# web/check/ (*.test.mjs), run together; they share one server and page opener
# (web/check/lib/harness.mjs) and wait for the page's published state, never a fixed time:
#   layout      the page's layout arithmetic on phones, tablets and desktops, under Node
#   title       the title's picture and prompt, the footer's version, the pace, play, the
#               sound after the first key, the focus lost and the page hidden, a game kept
#               in the browser's storage over a reload
#   replay      an autoplayed year replayed in the page (its files held back) to the clear
#               screen at the Linux runner's pass
#   share       the share link of that year played in a fresh page to the same pass (the
#               share control giving the same link back, and the replay file), a dropped
#               file (a damaged one refused, a replay played)
#   settings    a setting kept over a reload, Restart, X on the title asking, then the end
#   devices     phones, tablets and a 4K screen (emulated): the picture fits, the touch
#               controls play and work the pause menu, the page is installable, starts
#               again offline, and a second build replaces the kept files
#   fit         a desktop's window used, the help scrolled at 900 x 600, the touch controls
#               off the play field
#   storage     two tabs, a reload mid-year, no or a stalled IndexedDB, a damaged cached
#               file, a damaged link
#   answers     the page answers at once after Space, Z and the pause key, in the theatre of
#               a share link opened in a fresh browser and on the title
#   first-minute  a shared link's notice and its controls (keys, touch), Play it yourself,
#               Race it by touch on a phone, closing the tab and Back asking during a year,
#               the title's X by touch asking
#   board-page  the game's board page against a porukaton-board on 127.0.0.1 that it starts:
#               joining with a name, a kept clear sent and ranked, the table, an entry
#               watched in the theatre and raced; the page on two phones
# Screenshots go to build-web/check/. Then the title checks on two damaged copies of the
# data (no font, no title picture), which must fail: the check can see what it claims to see.
# web/check/board.mjs tries the page with a board on 127.0.0.1.
#
#   scripts/check-web.sh            (after scripts/build-web.sh)
#
# Environment: PORUKATON_WEB_BUILD and PORUKATON_NATIVE_BUILD as for build-web.sh.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
out=${PORUKATON_WEB_BUILD:-$repo/build-web}
native=${PORUKATON_NATIVE_BUILD:-$out/native}
site=$out/site
assets=$native/assets
[ -f "$site/porukaton.wasm" ] || { echo "check-web: no $site/porukaton.wasm; run scripts/build-web.sh" >&2; exit 1; }

bash "$repo/scripts/install-deps.sh" --web
source "$repo/scripts/lib/library-builds.sh"
(cd "$repo/web/check" && npm ci --no-audit --no-fund --loglevel=error)
cmake --build "$native" --target porukaton-sim >/dev/null
# The footer must name this version.
PORUKATON_CHECK_VERSION=$(project_version)
export PORUKATON_CHECK_VERSION

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# An autoplayed year on the Linux runner, and the pass at which it reaches the clear screen.
"$native/porukaton-sim" --autoplay=clear --seed 2 --assets "$assets" \
  --record "$work/check.replay" --trace "$work/linux.trace" >/dev/null
# The clear screen's scene number, from the page's copy of the game's numbers.
ending=$(sed -n 's/^ *sceneEnding: \([0-9]*\),$/\1/p' "$site/rules.js")
clear_pass=$(grep -m 1 "\"scene\":$ending," "$work/linux.trace" | sed 's/^{"pass":\([0-9]*\),.*/\1/')
echo "check-web: the Linux runner reaches the clear screen at pass $clear_pass"
# Its share link, which the page must play to the same pass.
"$native/porukaton-sim" --share "$work/check.replay" >"$work/check.link"
echo "check-web: its share link is $(($(wc -c <"$work/check.link") - 1)) characters"

# The page and a board on 127.0.0.1 (web/check/board.mjs): the browser's network
# (fetch) through the network check against the board and the odd server, the board
# beside the picture on a wide screen and not on a phone, and the board's own view when
# the board serves the page (screenshots in build-web/check-board/).
cmake --build "$native" --target porukaton-board >/dev/null
PORUKATON_CHECK_OUTPUT=$out/check-board node "$repo/web/check/board.mjs" "$site" "$out/net-check" \
  "$native/src/board/porukaton-board"

# That year as the game keeps it (the header with its games, as porukaton-sim --verify
# finds them), for the board page's check to send from the kept runs.
"$native/porukaton-sim" --verify "$work/check.replay" --assets "$assets" >"$work/check-verdict.json" || true
python3 "$repo/scripts/gui_check.py" with-header "$work/check.replay" "$work/check-verdict.json" \
  "$work/kept-clear.replay"

# A second build of the site, one file changed, for the check that a new build
# replaces the kept files.
mkdir -p "$work/second"
find "$site" -maxdepth 1 -type f ! -name sw.js -exec cp {} "$work/second/" \;
sed -i 's|<head>|<head>\n<meta name="porukaton-check" content="second build">|' "$work/second/index.html"
write_service_worker "$repo/web/sw.js" "$work/second"

# Every check module, a few at a time (PORUKATON_CHECK_JOBS, default 3); the screenshots
# go to build-web/check/.
rm -rf "$out/check"
started=$(date +%s)
PORUKATON_CHECK_SITE=$site PORUKATON_CHECK_ASSETS=$assets PORUKATON_CHECK_REPLAY=$work/check.replay \
  PORUKATON_CHECK_CLEAR_PASS=$clear_pass PORUKATON_CHECK_LINK=$work/check.link \
  PORUKATON_CHECK_OUTPUT=$out/check PORUKATON_CHECK_SECOND_SITE=$work/second \
  PORUKATON_CHECK_BOARD=$native/src/board/porukaton-board PORUKATON_CHECK_KEPT_CLEAR=$work/kept-clear.replay \
  node --test --test-concurrency="${PORUKATON_CHECK_JOBS:-3}" "$repo"/web/check/*.test.mjs
echo "check-web: the page's checks took $(($(date +%s) - started)) s"

# A copy of the site whose data lacks one file.
damaged_site() {
  local name=$1 leave_out=$2 copy=$work/$1
  mkdir -p "$copy/data/fonts" "$copy/site"
  cp -r "$assets/イラスト" "$assets/サウンド" "$copy/data/"
  cp "$out/fonts/porukaton-text.ttf" "$copy/data/fonts/"
  rm "$copy/data/$leave_out"
  find "$site" -maxdepth 1 -type f ! -name 'porukaton.data' ! -name 'porukaton-data.js' \
    -exec cp {} "$copy/site/" \;
  pack_page_data "$copy/site" "$copy/data/イラスト" "$copy/data/サウンド" "$copy/data/fonts" || return 1
  write_service_worker "$repo/web/sw.js" "$copy/site"
  echo "$copy/site"
}

# Runs the title checks on a damaged copy; they must fail at the named check.
expect_failure() {
  local name=$1 leave_out=$2 failing=$3 copy log=$work/$1.log
  copy=$(damaged_site "$name" "$leave_out")
  if PORUKATON_CHECK_PART=title PORUKATON_CHECK_SITE=$copy PORUKATON_CHECK_ASSETS=$assets \
      node "$repo/web/check/title.test.mjs" >"$log" 2>&1; then
    cat "$log"
    echo "check-web: the checks passed on data without $leave_out" >&2
    return 1
  fi
  if ! grep -q "^ok: the page loads" "$log" || ! grep -q "^FAIL: $failing" "$log"; then
    cat "$log"
    echo "check-web: without $leave_out the checks failed, but not at '$failing'" >&2
    return 1
  fi
  echo "check-web: without $leave_out the check fails as it should: $(grep -m 1 '^FAIL' "$log")"
}

expect_failure no-font fonts/porukaton-text.ttf "the white prompt"
expect_failure no-title "イラスト/タイトル画面/背景.png" "the title picture"
echo "check-web: done"
