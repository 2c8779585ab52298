#!/usr/bin/env bash
# Sets up a fresh machine, builds, and starts the game: a window where there is a display,
# headless otherwise. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
args=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # 1500 frames of 1/60 s: the boot and logo scenes, on a first run the 12 s intro film, then the
  # first level (up at about frame 1100), so the last frame shows the game and not a film card.
  echo "No display found: running headless for 1500 frames (into the first level), last frame in lornfield.png"
  args=(--headless --frames 1500 --screenshot lornfield.png)
fi
exec build/app/lornfield "${args[@]}" "$@"
