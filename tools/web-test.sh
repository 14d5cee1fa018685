#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser build's checks in one command: its libraries (cached), the
# build, the tests of the page's tools, the play-through in headless
# Chromium and the size and speed figures. Each step has a time limit, so
# a hung browser ends the run instead of holding it.
# JOBS bounds parallel compiles (default: all cores).
set -eu
cd "$(dirname "$0")/.."
./tools/install-deps.sh --test
timeout 3600 ./tools/web-deps.sh --browser >/dev/null
timeout 1800 ./tools/web.sh --build-only
timeout 120 python3 -m unittest discover -s tools/web -p 'test_*.py'
timeout 600 python3 tools/web/browser_test.py --site build/web/site --shots build/web/shots
# The first-draw time is printed, not judged: CI machines differ in speed.
timeout 300 python3 tools/web/measure.py --site build/web/site --runs 3 --no-time-goal
