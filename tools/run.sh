#!/bin/sh
# Installs what is missing, builds the game and starts it.
# Arguments go to the game (for example --data-dir FOLDER).
set -eu
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target story-stars
exec ./build/release/App/story-stars "$@"
