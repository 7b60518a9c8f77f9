#!/usr/bin/env bash
# Makes the Debian package mafc_<version>_<arch>.deb in build-deb/ (or the
# folder given): configures that folder for the prefix /usr, builds only what
# is installed, and runs CPack.  Install the result with
#   sudo apt install ./build-deb/mafc_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr
cmake --build "$build" --target mafc_installables --parallel "${JOBS:-2}"
cd "$build"
cpack -G DEB
ls -l "$PWD"/mafc_*.deb
