#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing; with package names as
# arguments, those instead (the live check's X server and tools).
set -euo pipefail

# pkg-config and libcairo2-dev: printed pages as PDF; libx11-dev and libxfixes-dev: windows on a
# real X display, and its clipboard; libxext-dev: their pixels through shared memory when the X
# server is on the same machine; libxtst-dev: the live display's benchmark gives X input as a
# person would; dpkg-dev and file: cpack's Debian package, which the installation test makes;
# libsystemd-dev: sd-bus, on which the windows answer assistive technology (screen readers);
# libwayland-dev, libxkbcommon-dev, wayland-protocols and libwayland-bin (wayland-scanner): windows
# on a Wayland compositor.
build_packages=(cmake ninja-build g++ clang libclang-rt-14-dev googletest libgtest-dev libgmock-dev libbenchmark-dev
          libfreetype-dev libfontconfig-dev libpng-dev fonts-dejavu-core fonts-wine pkg-config libcairo2-dev
          libx11-dev libx11-xcb-dev libxfixes-dev libxext-dev libxtst-dev dpkg-dev file libsystemd-dev
          libwayland-dev libxkbcommon-dev wayland-protocols libwayland-bin)
if (($#)); then packages=("$@"); else packages=("${build_packages[@]}"); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -o DPkg::Lock::Timeout=600 -y -qq "${missing[@]}"
fi
