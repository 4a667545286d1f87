#!/usr/bin/env bash
# Installs the Debian packages that building, testing, packaging and running
# Veltrim need, when any of them is missing.  Needs root or sudo only when it
# installs.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev fonts-ipafont-gothic fonts-symbola
  xvfb xauth imagemagick xdotool
  clang libclang-rt-14-dev libgmp-dev bc python3
  dpkg-dev file lintian desktop-file-utils appstream man-db bash-completion
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
