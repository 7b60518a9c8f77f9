#!/usr/bin/env bash
# Builds everything (installing missing Debian packages) and runs the whole
# test suite; the last line is CTest's summary.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cd build
ctest --output-on-failure --parallel "$(nproc)" "$@"
