#!/usr/bin/env bash
# Sets up a fresh machine, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
jobs=${JOBS:-$(nproc 2>/dev/null || echo 4)}  # JOBS=N to share the machine
cd build
ctest --output-on-failure -j "$jobs" "$@"
