# shellcheck shell=bash
# The start every script shares, sourced first:
#
#   source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
#
# Sets repo (the repository, absolute) and jobs (parallel build jobs: PORUKATON_JOBS, or
# the machine's cores), exports SOURCE_DATE_EPOCH (the time every build writes where a
# time is asked for: the last commit's, unless it is set), and gives step,
# project_version, output_folder and configure_native.

# shellcheck disable=SC2034 # repo and jobs are for the scripts that source this file
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
jobs=${PORUKATON_JOBS:-$(nproc)}
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  # Outside a git checkout (an unpacked source archive): the newest changelog entry's date.
  SOURCE_DATE_EPOCH=$(git -C "$repo" log -1 --format=%ct 2>/dev/null ||
    date -d "$(sed -n 's/^ -- .*>  //p' "$repo/debian/changelog" | head -n 1)" +%s)
fi
export SOURCE_DATE_EPOCH

# Prints a step's heading with the seconds since the script started.
step() { printf '\n== %s (%ds)\n' "$*" "$SECONDS"; }

# Prints the project's version, the one in CMakeLists.txt.
project_version() {
  sed -n 's/^project(porukaton VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt"
}

# Makes the folder $1 if it is missing and prints its absolute path.
output_folder() {
  mkdir -p "$1"
  (cd "$1" && pwd)
}

# Installs the Linux build's packages and configures the native build in $1 the way the
# README builds it (RelWithDebInfo, warnings as errors), with the CMake options after $1.
configure_native() {
  local build=$1
  shift
  bash "$repo/scripts/install-deps.sh"
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPORUKATON_WERROR=ON "$@" >/dev/null
}
