#!/usr/bin/env bash
# Builds everything (installing missing Debian packages) and starts the
# calculator window.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
exec build/ui/mafc-calc "$@"
