#!/usr/bin/env bash
# Configures and builds everything into build/. Warnings are errors under CI.
set -euo pipefail
cd "$(dirname "$0")/.."
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
jobs=${JOBS:-$(nproc 2>/dev/null || echo 4)}  # JOBS=N to share the machine
cmake -S . -B build -DLORNFIELD_WERROR=$werror >/dev/null
cmake --build build -j "$jobs"
