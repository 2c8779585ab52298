#!/usr/bin/env bash
# Builds the game and its tests with the address and undefined-behaviour sanitizers in build-asan/
# and runs every test there. Any sanitizer report fails the test it happens in. Extra arguments go
# to ctest. A leak inside the system's graphics and font libraries, outside our code, is listed in
# tests/sanitizer/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc 2>/dev/null || echo 4)}  # JOBS=N to share the machine
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
# The options also hold while building: the test programs are run once to list their tests.
source tests/sanitizer/env.sh
# -O1 and line tables only: half the compile time of the normal build's -O2 -g, and every report
# still names its file and line.
cmake -S . -B build-asan -DLORNFIELD_SANITIZE=ON -DLORNFIELD_BENCH=OFF -DLORNFIELD_WERROR=$werror \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" >/dev/null
cmake --build build-asan -j "$jobs"
cd build-asan
ctest --output-on-failure -j "$jobs" "$@"
