#!/usr/bin/env bash
# Installs every Debian 12 package the build, the program and the tests need.
# Does nothing when all of them are already present.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-qpa-plugins libfontconfig-dev
  libhidapi-dev libudev-dev
  umockdev libumockdev-dev
  libglib2.0-dev libx11-dev libxi-dev libxdamage-dev
  gsettings-desktop-schemas libglib2.0-bin x11-xserver-utils libkf5config-bin dbus-daemon
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libcli11-dev
  fonts-liberation2 fonts-dejavu-core fonts-wqy-microhei
  xvfb xauth x11-utils x11-xkb-utils xdotool
  dbus trayer xfce4-panel sway qt6-wayland
  at-spi2-core python3-gi gir1.2-atspi-2.0
  ccache clang clang-tidy clang-format
  libglib2.0-dev
  dpkg-dev appstream desktop-file-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
