#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, run and test.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev
  # The layout check of the C++ (scripts/check_format.sh).
  clang-format-14
  libudev-dev libpcre2-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  # Qt Quick's accessible item, which the program extends to tell what is scrolled out of view.
  qt6-declarative-private-dev
  qml6-module-qtqml qml6-module-qtqml-models
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-controls
  qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtqml-workerscript
  qml6-module-qttest qml6-module-qtquick-dialogs qml6-module-qt-labs-platform
  # Debian's Qt has no platform file dialog: Qt Quick shows its own, built on this model.
  qml6-module-qt-labs-folderlistmodel
  libgl-dev libxkbcommon-dev
  # The stand-ins of the fonts the window names: Open Sans for the proportional ones, DejaVu
  # Sans Mono for the fixed-width ones.
  fonts-open-sans fonts-dejavu-core xvfb xauth xdg-utils
  # The whole-program benchmark's second plain reader of the board.
  picocom
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
