#!/usr/bin/env bash
# How soon the browser build (scripts/build-web.sh) starts on a phone's network: serves
# the site gzip-compressed on 127.0.0.1 and loads it, cache cold, in Debian's headless
# Chromium emulating a phone (web/check/bench-load.mjs), with no throttling, on DevTools'
# "Fast 4G" and "Slow 4G" profiles, and with the processor 4 times slower. Prints, as
# medians over the runs: the time to the title's 10th pass, the bytes fetched before it,
# the time until every file has arrived, and the passes a second on the title and in play.
#
#   scripts/bench-web-load.sh [SITE] [RUNS]     (default: build-web/site, 3 runs)
#
# A benchmark, not a test: the figures depend on the machine and on what else it runs.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
site=${1:-${PORUKATON_WEB_BUILD:-$repo/build-web}/site}
runs=${2:-3}
[ -f "$site/index.html" ] || { echo "bench-web-load: no $site/index.html; run scripts/build-web.sh" >&2; exit 1; }
site=$(cd "$site" && pwd)

bash "$repo/scripts/install-deps.sh" --web
(cd "$repo/web/check" && npm ci --no-audit --no-fund --loglevel=error)
node "$repo/web/check/bench-load.mjs" "$site" "$runs"
