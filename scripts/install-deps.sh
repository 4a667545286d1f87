#!/usr/bin/env bash
# Installs the Debian packages that a command of Veltrim needs, when any of
# them is missing.  Needs root or sudo only when it installs.
#
#   scripts/install-deps.sh PURPOSE...   what those purposes need
#   scripts/install-deps.sh              every purpose
#
# Purposes: build (the programs, tests and benchmarks), run (the window
# program), test (test.sh: the builds, the window tests and the package
# checks), screenshots (scripts/screenshots.sh), bench (bench/compare.sh and
# the other benchmark scripts), package (package.sh), fuzz
# (tests/cipher/fuzz/run-fuzz.sh).
set -euo pipefail

# Qt's translation tools build the window's translations; Open MPI builds
# veltrim-mpi-factor and its test (the build leaves both out where it is
# missing).
build=(cmake ninja-build g++ ccache libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev
  qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools libopenmpi-dev openmpi-bin)
# The window's faces: the Japanese one, and Symbola for the pictures the
# Japanese faces lack; the window tests check that both are the ones used.
font=(fonts-ipafont-gothic fonts-symbola)
package=(dpkg-dev file lintian desktop-file-utils appstream man-db bash-completion)

packages=()
add_purpose() {
  case $1 in
    build) packages+=("${build[@]}") ;;
    run) packages+=("${build[@]}" "${font[@]}") ;;
    test) packages+=("${build[@]}" "${font[@]}" "${package[@]}") ;;
    screenshots) packages+=("${build[@]}" "${font[@]}" xvfb xauth) ;;
    bench) packages+=("${build[@]}" libgmp-dev bc time python3) ;;
    package) packages+=("${build[@]}" "${package[@]}") ;;
    fuzz) packages+=(clang libclang-rt-dev) ;;
    *)
      echo "install-deps.sh: unknown purpose '$1' (build, run, test, screenshots, bench, package, fuzz)" >&2
      exit 2
      ;;
  esac
}
if [ $# -eq 0 ]; then set -- build run test screenshots bench package fuzz; fi
for purpose in "$@"; do add_purpose "$purpose"; done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    if [[ " ${missing[*]} " != *" $p "* ]]; then missing+=("$p"); fi
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
