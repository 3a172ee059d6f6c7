#!/usr/bin/env bash
# Checks the Debian package the way a player's system takes it:
#
#   scripts/check-deb.sh [DEB]    (default: builds it first with scripts/build-deb.sh)
#
#   1. lintian: no error and no warning (a warning kept on purpose would be overridden in
#      debian/ with its reason);
#   2. the package's AppStream metadata and desktop entry pass appstreamcli and
#      desktop-file-validate, the metadata's newest release is this version, and its
#      Depends name the SDL2 libraries and the Japanese font;
#   3. apt-get install ./DEB puts every file where the system looks for it;
#   4. the desktop entry's Exec line, started in a virtual X display as a menu starts it,
#      shows the title screen (its pixels: the installed title picture and the white
#      prompt), and X quits it with exit code 0;
#   5. the game wrote nothing into the package's files or folders;
#   6. apt-get purge leaves no file or folder of the package behind.
#
# Runs apt-get as root (through sudo otherwise). An installed porukaton package is purged
# first, and the package is purged again if the check stops early. Screenshots and logs
# stay in build-deb/check.
set -euo pipefail
export LC_ALL=C.UTF-8

source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
out=$(output_folder "${PORUKATON_DEB_BUILD:-$repo/build-deb}")
bash "$repo/scripts/install-deps.sh" --deb
source "$repo/scripts/lib/virtual-display.sh"
source "$repo/scripts/lib/report.sh"

if [ $# -ge 1 ]; then
  deb=$1
else
  deb=$(bash "$repo/scripts/build-deb.sh")
fi
[ -f "$deb" ] || { echo "check-deb: no package $deb" >&2; exit 1; }
deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")
work=$out/check
rm -rf "$work"
mkdir -p "$work"

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o APT::Sandbox::User=root "$@"; }

installed=0
cleanup() {
  stop_virtual_display
  if [ "$installed" -eq 1 ]; then apt_get purge porukaton >/dev/null 2>&1 || true; fi
}
trap cleanup EXIT

# ---- 1. lintian ------------------------------------------------------------------------

# The .changes of a build-deb.sh build holds the source package too.
changes=${deb%.deb}.changes
target=$deb
[ -f "$changes" ] && target=$changes
if lintian --info --fail-on error,warning "$target" >"$work/lintian.txt" 2>&1; then
  pass "lintian $(basename "$target"): $(grep -c '^[EWI]:' "$work/lintian.txt" || true) tags, no error or warning"
else
  fail "lintian $(basename "$target"):"
fi
grep -v 'running with root privileges' "$work/lintian.txt" || true

# ---- 2. the metadata in the package ----------------------------------------------------

contents=$work/contents
dpkg-deb -x "$deb" "$contents"
metainfo=$(find "$contents/usr/share/metainfo" -name '*.metainfo.xml' | head -n 1)
if [ -n "$metainfo" ] && appstreamcli validate --pedantic "$metainfo" >"$work/appstream.txt" 2>&1; then
  pass "appstreamcli validate $(basename "$metainfo")"
else
  fail "appstreamcli validate ${metainfo:-(no metainfo file in the package)}"
  cat "$work/appstream.txt"
fi
# Software centres show the newest release entry's version: this package's.
newest=$(grep -m 1 -o '<release version="[^"]*"' "${metainfo:-/dev/null}" | cut -d '"' -f 2 || true)
if [ "$newest" = "$(project_version)" ]; then
  pass "the metadata's newest release is $newest, the package's version"
else
  fail "the metadata's newest release is '$newest', the package's version $(project_version)"
fi
if desktop-file-validate "$contents/usr/share/applications/porukaton.desktop"; then
  pass "desktop-file-validate porukaton.desktop"
else
  fail "desktop-file-validate porukaton.desktop"
fi
depends=$(dpkg-deb -f "$deb" Depends)
missing=""
for dependency in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 fonts-vlgothic; do
  case ", $depends," in
    *", $dependency "* | *", $dependency,"*) ;;
    *) missing="$missing $dependency" ;;
  esac
done
if [ -z "$missing" ]; then pass "Depends: $depends"; else fail "Depends lacks$missing: $depends"; fi

# ---- 3. apt-get install ----------------------------------------------------------------

if dpkg-query -W -f='${Status}' porukaton 2>/dev/null | grep -q 'installed'; then
  echo "check-deb: purging the porukaton package installed before the check"
  apt_get purge porukaton >/dev/null
fi
# Every path of the package, and those of them that were there before it (shared folders).
dpkg-deb -c "$deb" | sed -E 's/^([^ ]+ +){5}\.//; s#/$##; s/ -> .*//' | grep -v '^$' | sort -u >"$work/paths.txt"
while IFS= read -r path; do
  [ -e "$path" ] && printf '%s\n' "$path"
done <"$work/paths.txt" >"$work/before.txt"

installed=1
if apt_get install "$deb" >"$work/apt-install.txt" 2>&1 &&
   dpkg-query -W -f='${Status}' porukaton | grep -q 'install ok installed'; then
  pass "apt-get install $(basename "$deb")"
else
  fail "apt-get install $(basename "$deb")"
  cat "$work/apt-install.txt"
fi
absent=""
for file in /usr/games/porukaton /usr/libexec/porukaton/porukaton \
  /usr/share/applications/porukaton.desktop /usr/share/icons/hicolor/48x48/apps/porukaton.png \
  /usr/share/man/man6/porukaton.6.gz /usr/share/doc/porukaton/copyright \
  "/usr/share/games/porukaton/イラスト/タイトル画面/背景.png" \
  "/usr/share/games/porukaton/サウンド/タイトル/OP 用　改　ミカリオ  kari.mp3"; do
  [ -s "$file" ] || absent="$absent $file"
done
[ -n "$(find /usr/share/metainfo -name 'io.github.porukaton.porukaton.metainfo.xml')" ] ||
  absent="$absent /usr/share/metainfo/io.github.porukaton.porukaton.metainfo.xml"
if [ -z "$absent" ]; then pass "installed files in place"; else fail "missing after install:$absent"; fi

# ---- 4. the desktop entry's command in a virtual display -------------------------------

start_virtual_display "${PORUKATON_DISPLAY:-71}" "$work/xvfb.log" || exit 1

# A desktop session's environment: a user's PATH (Debian's /etc/profile gives users
# /usr/games; root's PATH lacks it), a home folder, and the folder the menu starts in.
user_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
home=$work/home
mkdir -p "$home"
command=$(sed -n 's/^Exec=//p' /usr/share/applications/porukaton.desktop | head -n 1)
command=$(printf '%s' "$command" | sed -E 's/ +%[fFuUick]//g') # no files are handed over
find /usr/share/games/porukaton /usr/libexec/porukaton -printf '%p %s %T@ %m\n' | sort >"$work/files-before.txt"
start=$SECONDS
(cd "$home" && exec env -i HOME="$home" PATH="$user_path" DISPLAY="$DISPLAY" LANG=C.UTF-8 \
  sh -c "exec $command") >"$work/game.log" 2>&1 &
game_pid=$!

wait_for_window "$game_pid" 20 --classname '^porukaton$'
running=$(readlink "/proc/$game_pid/exe" 2>/dev/null || true)
folder=$(readlink "/proc/$game_pid/cwd" 2>/dev/null || true)
title=""
[ -z "$window" ] || title=$(xdotool getwindowname "$window" 2>/dev/null || true)
if [ "$title" = 'ポルカトン！！' ] && [ "$running" = /usr/libexec/porukaton/porukaton ] &&
   [ "$folder" = /usr/share/games/porukaton ]; then
  pass "'$command' started $running in $folder; window '$title' after $((SECONDS - start)) s"
else
  fail "'$command' gave window '${title:-none}', program '$running', folder '$folder'"
  cat "$work/game.log"
fi

# The title: the installed title picture drawn 2 pixels up, everywhere but around the
# prompt, and the prompt's white letters at (90, 280).
picture="/usr/share/games/porukaton/イラスト/タイトル画面/背景.png"
differing() { # pixels of the screenshot $1 and the picture that differ in rows $2 to $3
  local rows=$(($3 - $2))
  convert "$1" -crop "640x$rows+0+$2" +repage "$work/shot-rows.png"
  convert "$picture" -crop "640x$rows+0+$(($2 + 2))" +repage "$work/picture-rows.png"
  compare -metric AE -fuzz 3% "$work/shot-rows.png" "$work/picture-rows.png" null: 2>&1 || true
}
title_ok=0
if [ -n "$window" ]; then
  for _ in $(seq 20); do
    import -window "$window" "$work/title.png" 2>/dev/null || true
    if [ -f "$work/title.png" ]; then
      above=$(differing "$work/title.png" 0 272)
      below=$(differing "$work/title.png" 340 478)
      white=$(title_prompt_pixels "$work/title.png" || echo 0)
      if [ "$above" = 0 ] && [ "$below" = 0 ] && [ "$white" -gt 400 ]; then
        title_ok=1
        break
      fi
    fi
    sleep 0.5
  done
fi
if [ "$title_ok" -eq 1 ]; then
  pass "title screen: the installed picture pixel for pixel outside the prompt, $white white prompt pixels ($work/title.png)"
else
  fail "no title screen: ${above:-?} and ${below:-?} pixels off the title picture, ${white:-no} white prompt pixels ($work/title.png)"
fi

# X on the title quits.
[ -z "$window" ] || press_key "$window" x
wait_for_exit "$game_pid" 10
code=$exit_code
if [ "$code" = 0 ]; then
  pass "X on the title quit the game with exit code 0"
else
  fail "X on the title: exit code ${code:-none, still running}"
  cat "$work/game.log"
fi
stop_virtual_display

# ---- 5. nothing written where the game is installed ------------------------------------

find /usr/share/games/porukaton /usr/libexec/porukaton -printf '%p %s %T@ %m\n' | sort >"$work/files-after.txt"
if diff "$work/files-before.txt" "$work/files-after.txt" >"$work/files-diff.txt" &&
   [ -z "$(dpkg --verify porukaton)" ]; then
  pass "the installed files and folders are as the package made them"
else
  fail "the game changed its installed files or folders:"
  cat "$work/files-diff.txt"
  dpkg --verify porukaton || true
fi

# ---- 6. apt-get purge ------------------------------------------------------------------

apt_get purge porukaton >"$work/apt-purge.txt" 2>&1 || cat "$work/apt-purge.txt"
installed=0
left=""
while IFS= read -r path; do
  if [ -e "$path" ] && ! grep -qxF -- "$path" "$work/before.txt"; then
    left="$left $path"
  fi
done <"$work/paths.txt"
if dpkg-query -W -f='${Status}' porukaton 2>/dev/null | grep -q 'installed'; then
  fail "porukaton is still installed after apt-get purge"
elif [ -n "$left" ]; then
  fail "left after apt-get purge:$left"
else
  pass "apt-get purge: none of the package's $(wc -l <"$work/paths.txt") paths is left"
fi

report deb 12
