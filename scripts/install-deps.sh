#!/usr/bin/env bash
# The single list of the system packages this project needs on Debian 12.
# Installs only what is missing; uses sudo when not run as root.
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config
  # the game: SDL2 and its companions, font lookup, a Japanese font
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libfontconfig-dev fonts-vlgothic
  # the asset generator: PNG and MP3 encoders
  libpng-dev zlib1g-dev libmp3lame-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # running the real game in a virtual display during tests
  xvfb xauth xdotool
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
