#!/usr/bin/env bash
# Checks the board's Debian package the way a server takes it:
#
#   scripts/check-board-deb.sh [DEB]   (default: builds it first with scripts/build-board-deb.sh)
#
#   1. apt-get install ./DEB puts the program and its unit where the system looks;
#   2. the board starts (under systemd's unit where systemd runs, else its unit's own
#      command as an unprivileged user) and answers GET /api/v1/health on 127.0.0.1:8080;
#   3. apt-get purge leaves no file of the package and none of the board's data behind.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
source "$repo/scripts/lib/report.sh"
if [ $# -ge 1 ]; then deb=$1; else deb=$(bash "$repo/scripts/build-board-deb.sh" | tail -n 1); fi
[ -f "$deb" ] || { echo "check-board-deb: no package $deb" >&2; exit 1; }
deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# Waits for a package manager busy elsewhere (at most 10 minutes).
apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o APT::Sandbox::User=root -o DPkg::Lock::Timeout=600 "$@"; }
work=$(mktemp -d)
chmod 755 "$work"
board_pid=""
cleanup() {
  [ -z "$board_pid" ] || kill "$board_pid" 2>/dev/null || true
  apt_get purge porukaton-board >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

health() {
  local answer
  for _ in $(seq 1 50); do
    if answer=$( (exec 3<>/dev/tcp/127.0.0.1/8080 && printf 'GET /api/v1/health HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3 &&
      cat <&3) 2>/dev/null) && printf '%s' "$answer" | grep -q '"ok":true'; then
      printf '%s' "$answer" | tail -n 1
      return 0
    fi
    sleep 0.2
  done
  return 1
}

dpkg-query -W -f='${Status}' porukaton-board 2>/dev/null | grep -q installed && apt_get purge porukaton-board >/dev/null
if apt_get install "$deb" >"$work/install.txt" 2>&1; then
  pass "apt-get install $(basename "$deb")"
else
  cat "$work/install.txt"
  fail "apt-get install $(basename "$deb")"
  report check-board-deb
  exit 1
fi
for file in /usr/bin/porukaton-board /lib/systemd/system/porukaton-board.service /etc/default/porukaton-board \
  /usr/share/doc/porukaton-board/copyright; do
  [ -e "$file" ] || fail "the package lacks $file"
done

expected=3
if [ -d /run/systemd/system ]; then
  if systemctl is-active --quiet porukaton-board.service && answer=$(health); then
    pass "the unit runs and answers: $answer"
  else
    systemctl status porukaton-board.service --no-pager || true
    fail "the unit does not answer /api/v1/health"
  fi
else
  # No systemd here: the unit's own command, as an unprivileged user, its data in a folder.
  # shellcheck disable=SC2016 # the variable is the unit's, dropped here as text
  command=$(sed -n 's/^ExecStart=//p' /lib/systemd/system/porukaton-board.service | sed 's/ \$PORUKATON_BOARD_OPTIONS//')
  mkdir -p "$work/data"
  chown nobody "$work/data" 2>/dev/null || true
  read -r -a words <<<"${command/\/var\/lib\/porukaton-board/$work/data}"
  if [ "$(id -u)" -eq 0 ]; then
    # setpriv runs the board itself (no process between), so SIGTERM reaches it.
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- "${words[@]}" 2>"$work/board.log" &
  else
    "${words[@]}" 2>"$work/board.log" &
  fi
  board_pid=$!
  if answer=$(health); then
    pass "no systemd here: the unit's command answers: $answer"
  else
    cat "$work/board.log"
    fail "the unit's command does not answer /api/v1/health"
  fi
  kill -TERM "$board_pid"
  wait "$board_pid" || fail "the board did not end cleanly on SIGTERM"
  board_pid=""
  if grep -q 'GET /api/v1/health 200' "$work/board.log"; then
    pass "it logged the request"
  else
    fail "no log line for the request"
  fi
  expected=4
fi

apt_get purge porukaton-board >"$work/purge.txt" 2>&1 || { cat "$work/purge.txt"; fail "apt-get purge"; }
left=""
for file in /usr/bin/porukaton-board /lib/systemd/system/porukaton-board.service /etc/default/porukaton-board \
  /usr/share/doc/porukaton-board /var/lib/porukaton-board /var/lib/private/porukaton-board; do
  [ ! -e "$file" ] || left="$left $file"
done
if [ -z "$left" ] && ! dpkg-query -W porukaton-board >/dev/null 2>&1; then
  pass "apt-get purge leaves nothing behind"
else
  fail "left after purge:$left"
fi
report check-board-deb "$expected"
