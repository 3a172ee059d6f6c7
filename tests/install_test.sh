#!/bin/sh
# The installed game: `cmake --install` into a throwaway prefix (with a space in its
# name), every file where the desktop looks for it, and the desktop entry's command
# started as a menu starts it.
#
#   sh install_test.sh <cmake> <build folder>
set -u
cmake=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/pre fix"
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi

# The files.
for file in bin/porukaton libexec/porukaton/porukaton; do
    [ -x "$prefix/$file" ] || fail "$file is missing or cannot be run"
done
for file in share/applications/porukaton.desktop \
    share/icons/hicolor/48x48/apps/porukaton.png \
    share/icons/hicolor/96x96/apps/porukaton.png \
    share/icons/hicolor/192x192/apps/porukaton.png \
    "share/porukaton/assets/イラスト/タイトル画面/背景.png" \
    "share/porukaton/assets/サウンド/ステージ/１面　道中（ぽむりん）.mp3"; do
    [ -s "$prefix/$file" ] || fail "$file is missing or empty"
done
packed=$(cd "$build/assets" && find . -type f | wc -l)
installed=$(cd "$prefix/share/porukaton/assets" && find . -type f | wc -l)
# 30 files the game loads, and 3 high-contrast pictures.
{ [ "$packed" -eq 33 ] && [ "$installed" -eq "$packed" ]; } ||
    fail "the asset pack has $packed files, $installed of them installed"
[ -z "$(find "$prefix" -name '*.stamp')" ] || fail "build files were installed"

# The desktop entry.
desktop="$prefix/share/applications/porukaton.desktop"
for line in 'Name=ポルカトン！！' 'Exec=porukaton' 'Icon=porukaton' 'Categories=Game;ArcadeGame;' 'Type=Application'; do
    grep -qxF "$line" "$desktop" || fail "the desktop entry has no line '$line'"
done
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate"
else
    echo "note: desktop-file-validate is not installed; the entry is not validated"
fi

# The entry's command, found on the PATH as a menu finds it, from another folder.
command=$(sed -n 's/^Exec=//p' "$desktop")
mkdir -p "$work/home dir"
cd "$work/home dir" || exit 1
PATH="$prefix/bin:$PATH"
export PATH
version=$(sh -c "exec $command --version" 2>&1)
case $version in
    "porukaton "[0-9]*.[0-9]*) ;;
    *) fail "'$command --version' printed '$version'" ;;
esac

# Arguments arrive whole, and a file named after --replay is taken from the folder
# the game was started in.
sh -c "exec $command --replay 'my run.replay'" >"$work/out.txt" 2>"$work/err.txt"
code=$?
[ "$code" -eq 2 ] || fail "--replay of a missing file: exit code $code, not 2"
grep -qF "porukaton: $work/home dir/my run.replay: cannot open it" "$work/err.txt" ||
    fail "--replay of a missing file: $(cat "$work/err.txt")"

# The game runs in the installed asset folder (with SDL's invisible drivers).
sh -c "exec $command" >"$work/run.txt" 2>&1 &
game=$!
tries=0
while [ "$(readlink "/proc/$game/exe")" != "$prefix/libexec/porukaton/porukaton" ] && [ "$tries" -lt 50 ]; do
    sleep 0.1
    tries=$((tries + 1))
done
where=$(readlink "/proc/$game/cwd")
running=$(readlink "/proc/$game/exe")
sleep 1
kill -TERM "$game" 2>/dev/null
wait "$game"
cat "$work/run.txt"
[ "$running" = "$prefix/libexec/porukaton/porukaton" ] || fail "the running program was '$running'"
[ "$where" = "$prefix/share/porukaton/assets" ] || fail "the game ran in '$where'"

# A launcher moved with its tree still finds the game.
mv "$prefix" "$work/moved"
version=$("$work/moved/bin/porukaton" --version 2>&1)
case $version in
    "porukaton "[0-9]*) ;;
    *) fail "the moved launcher printed '$version'" ;;
esac

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "installed, found and started: all checks passed"
