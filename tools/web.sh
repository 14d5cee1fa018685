#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Story Stars for the browser (build/web) and serves the page on
# 127.0.0.1, printing its address. Ctrl+C stops the server.
#   tools/web.sh [--build-only] [--port N]
# JOBS bounds parallel compiles (default: all cores). The WebAssembly
# libraries come from tools/web-deps.sh, which caches them outside the clone.
set -eu
cd "$(dirname "$0")/.."
serve=1
port=8017
while [ $# -gt 0 ]; do
    case "$1" in
    --build-only) serve=0 ;;
    --port) port=$2; shift ;;
    *) echo "Usage: tools/web.sh [--build-only] [--port N]" >&2; exit 2 ;;
    esac
    shift
done
jobs=${JOBS:-$(nproc)}

./tools/install-deps.sh --test
STORY_WEB_PREFIX=$(./tools/web-deps.sh)
export STORY_WEB_PREFIX NODE_PATH=/usr/share/nodejs
cmake --preset web -DSTORY_WEB_PREFIX="$STORY_WEB_PREFIX" >/dev/null
cmake --build --preset web -j "$jobs"
site=build/web/site
echo "The page is in $site"
[ "$serve" = 1 ] || exit 0
exec python3 tools/web/serve.py --root "$site" --port "$port"
