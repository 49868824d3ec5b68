#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Pellwick needs.
# Only missing packages are installed; a machine that has them all is left alone.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ make cmake ninja-build pkg-config git
  # Qt 6 and its plugins
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev libqt6svg6
  libqt6sql6-sqlite qt6-image-formats-plugins
  # libraries used directly
  libsqlite3-dev libicu-dev libheif-dev libgl-dev libxcb1-dev
  # the interface and PDF font
  fonts-roboto-unhinted fontconfig
  # tests: PDF checks, private D-Bus, time zones
  poppler-utils dbus dbus-daemon tzdata locales
  # checks of the installed desktop entry and metainfo
  desktop-file-utils appstream
  # screenshots of the program under a virtual display
  xvfb
  # the layout check of `make test` (scripts/check_format.sh)
  clang-format
  # benchmarks
  libbenchmark-dev time
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi

if ((${#missing[@]} > 0)); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests run under en_US.UTF-8.
if ! locale -a 2>/dev/null | grep -qi '^en_US\.utf-\?8$'; then
  $SUDO localedef -i en_US -f UTF-8 en_US.UTF-8
fi
