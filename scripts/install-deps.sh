#!/usr/bin/env bash
# Installs every Debian package needed to build, test and run Quavix (Debian 12, as root or with sudo).
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfftw3-dev
  qt6-base-dev libqcustomplot-dev
  libusb-1.0-0-dev
  libfreexl-dev libzip-dev libpugixml-dev
  umockdev libumockdev-dev
  xvfb xauth imagemagick
  librsvg2-bin desktop-file-utils appstream man-db dpkg-dev file
  fonts-liberation2 poppler-utils
  locales-all
  argyll colord-data
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
