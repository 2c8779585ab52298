#!/usr/bin/env bash
# The fuzz run of the data readers: mutated copies of the shipped files fed to every loader, the
# "saveGame" reader and the scripted-input parser, for about a minute in all. Meant for a sanitizer
# build (CI: bash scripts/fuzz.sh build-asan, the folder built with -fsanitize=address,undefined).
# Any crash, hang, sanitizer report or runaway memory fails the run and prints the failing input.
#
#   scripts/fuzz.sh BUILD_DIR [SECONDS_PER_TARGET] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
  echo "usage: scripts/fuzz.sh BUILD_DIR [SECONDS_PER_TARGET] [SEED]" >&2
  exit 2
fi
build="$1"
seconds="${2:-6}"  # nine targets
seed="${3:-1}"
bin="$build/tests/lornfield_fuzz"
if [ ! -x "$bin" ]; then
  echo "fuzz: $bin is not built (cmake --build $build)" >&2
  exit 2
fi
# The caller's sanitizer options first, then ours: a report ends the process (UBSan's by abort, so
# that the program can print the input), and a process past 4 GB is stopped by the sanitizer as by
# the fuzz program's own check.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1:hard_rss_limit_mb=4096:max_allocation_size_mb=2048:allocator_may_return_null=0"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}halt_on_error=1:abort_on_error=1:print_stacktrace=1"
echo "fuzz: $bin, $seconds s per target, seed $seed"
# The program stops a single input after 30 s itself; this bounds the whole run.
timeout --signal=KILL $((seconds * 9 + 600)) "$bin" "$seconds" "$seed" --mem-mb 4096
