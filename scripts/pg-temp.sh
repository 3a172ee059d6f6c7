#!/usr/bin/env bash
# A throw-away PostgreSQL (Debian's postgresql package) in a folder of its own, for the
# board's tests and CI: no port (it listens on a unix socket in the folder only), trust
# for its own user, nothing of the system's clusters touched.
#
#   scripts/pg-temp.sh start DIR   makes and starts the cluster in DIR (made if missing)
#                                  and prints its libpq URL on standard output
#   scripts/pg-temp.sh stop DIR    stops it (DIR stays; remove it when done)
#
# initdb refuses to run as root: as root the cluster runs as the unprivileged user
# `nobody`, owning DIR.
set -euo pipefail

usage() { echo "usage: $0 start|stop DIR" >&2; exit 2; }
[ $# -eq 2 ] || usage
action=$1
dir=$2

bin=$(find /usr/lib/postgresql -maxdepth 2 -name bin -type d 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "pg-temp: no PostgreSQL server here (Debian's postgresql package: scripts/install-deps.sh)" >&2
  exit 1
fi

user=$(id -un)
as_owner() { "$@"; }
if [ "$(id -u)" -eq 0 ]; then
  user=nobody
  as_owner() { runuser -u nobody -- "$@"; }
fi

case "$action" in
  start)
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    if [ "$(id -u)" -eq 0 ]; then
      chown nobody "$dir"
      if ! runuser -u nobody -- test -w "$dir"; then
        echo "pg-temp: the user nobody cannot reach $dir (a folder of root's alone on the way?);" \
          "use one under /tmp whose parents others may enter" >&2
        exit 1
      fi
    fi
    if [ ! -f "$dir/data/PG_VERSION" ]; then
      as_owner "$bin/initdb" -D "$dir/data" -U "$user" --auth=trust --encoding=UTF8 --locale=C.UTF-8 \
        >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    fi
    mkdir -p "$dir/socket"
    [ "$(id -u)" -ne 0 ] || chown nobody "$dir/socket"
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
      -o "-c listen_addresses='' -c unix_socket_directories='$dir/socket' -c fsync=off -c max_connections=200" \
      start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    echo "postgresql:///postgres?host=$dir/socket&user=$user"
    ;;
  stop)
    if [ -f "$dir/data/postmaster.pid" ]; then
      as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w -t 30 stop >/dev/null
    fi
    ;;
  *) usage ;;
esac
