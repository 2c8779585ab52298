#!/usr/bin/env bash
# Sets up a fresh machine, builds, and starts the game: a window where there is a display,
# headless otherwise. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
args=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running headless for 600 frames, last frame in lornfield.png"
  args=(--headless --frames 600 --screenshot lornfield.png)
fi
exec build/app/lornfield "${args[@]}" "$@"
