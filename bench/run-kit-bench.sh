#!/usr/bin/env bash
# Runs the real kit's benchmarks in a window: on the display there is, or on a
# virtual X server (the first free display from :99) started for the run and stopped after it.
# Usage: bench/run-kit-bench.sh path/to/porukaton-bench-kit [benchmark options]
set -euo pipefail
bench=${1:?usage: $0 path/to/porukaton-bench-kit [benchmark options]}
shift
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/virtual-display.sh"
trap stop_virtual_display EXIT

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  start_virtual_display 99 /dev/null
fi

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
"$bench" "$@"
