#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game and starts it.
# Arguments go to the game (for example --data-dir FOLDER).
# Only what building and playing needs is installed: the tests, their tools
# and the benchmarks are tools/test.sh's.
set -eu
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake --preset release -DSTORY_BUILD_TESTS=OFF -DSTORY_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build --preset release --target story-stars
exec ./build/release/App/story-stars "$@"
