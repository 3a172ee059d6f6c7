#!/usr/bin/env bash
# Runs the real kit's benchmarks in a window: on the display there is, or on a
# virtual X server (Xvfb :99) started for the run and stopped after it.
# Usage: bench/run-kit-bench.sh path/to/porukaton-bench-kit [benchmark options]
set -euo pipefail
bench=${1:?usage: $0 path/to/porukaton-bench-kit [benchmark options]}
shift

xvfb_pid=""
stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap stop_xvfb EXIT

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  display=:99
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    if [ -e "/tmp/.X11-unix/X${display#:}" ]; then
      break
    fi
    sleep 0.1
  done
  export DISPLAY=$display
fi

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
"$bench" "$@"
