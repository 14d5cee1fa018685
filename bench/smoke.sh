#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Every benchmark once with a tiny minimum time, one start-up run and one
# short idle count (SDL's dummy audio driver, no sound card needed): a
# benchmark that aborts or reports an error fails. Bounded in time.
#   bench/smoke.sh [BUILD_DIR]
set -eu
build=${1:-build/release}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# SDL turns SIGTERM into a quit event, so a hung run is killed outright.
if ! timeout -s KILL 900 "$build/bench/story_benchmarks" --benchmark_min_time=0.000001 >"$out" 2>&1; then
    cat "$out"
    echo "smoke.sh: the benchmarks did not finish" >&2
    exit 1
fi
cat "$out"
if grep -q "ERROR OCCURRED" "$out"; then
    echo "smoke.sh: a benchmark reported an error" >&2
    exit 1
fi
timeout -s KILL 120 "$(dirname "$0")/startup.sh" "$build" 1
IDLE_SETTLE_SECONDS=6 timeout -s KILL 60 "$(dirname "$0")/idle-wakeups.sh" "$build" 2 dummy off
