#!/usr/bin/env bash
# Runs the network check (porukaton-net-check of some build) against servers started here
# on 127.0.0.1 and stopped at the end: a porukaton-board with its SQLite engine in a
# folder of its own, and tools/net-check/odd_server.py.
#
#   tools/net-check/run.sh BOARD_PROGRAM COMMAND...
#
# COMMAND... is the check program with anything before it (wine ...); the servers'
# addresses are appended. Its output goes to standard output, the servers' logs to
# standard error when the check fails; the exit code is the check's.
set -euo pipefail
board_program=$1
shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
board_pid=""
odd_pid=""
# shellcheck disable=SC2317 # called by the trap
stop() {
  for pid in $board_pid $odd_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap stop EXIT

python3 "$here/odd_server.py" >"$work/odd.log" 2>&1 &
odd_pid=$!
mkdir -p "$work/board"
"$board_program" --listen 127.0.0.1:0 --data "$work/board" --verifiers 2 --quiet 2>"$work/board.log" &
board_pid=$!

# Each server names its port when it listens (at most 15 s).
for _ in $(seq 150); do
  odd=$(sed -n 's/^odd server on \(127\.0\.0\.1:[0-9]*\), closed port \([0-9]*\)$/\1 \2/p' "$work/odd.log")
  board=$(sed -n 's/.*listening on \(127\.0\.0\.1:[0-9]*\).*/\1/p' "$work/board.log" | head -n 1)
  [ -n "$odd" ] && [ -n "$board" ] && break
  sleep 0.1
done
if [ -z "$odd" ] || [ -z "$board" ]; then
  echo "FAIL: the servers did not start" >&2
  cat "$work/odd.log" "$work/board.log" >&2
  exit 1
fi
read -r odd_address closed_port <<<"$odd"
status=0
"$@" --board "http://$board" --odd "http://$odd_address" --closed "$closed_port" || status=$?
if [ "$status" -ne 0 ]; then
  echo "net-check: the board's log:" >&2
  cat "$work/board.log" >&2
fi
exit "$status"
