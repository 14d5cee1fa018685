#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up to the first settled menu frame, as a whole process, against the
# floor of a bare SDL2 program that opens a window and shows one frame.
#   bench/startup.sh [BUILD_DIR] [RUNS] [cold|warm]
#                                   (default build/release, 12 runs, cold)
# Runs alternate between the game and the floor on fresh data folders.
# "cold" gives every run of the game an empty cache folder (XDG_CACHE_HOME),
# as on the first start after installing: every picture is rasterised.
# "warm" fills one cache folder in an untimed run first and times later
# starts, which read the rasterised pictures back from it. For
# each it takes the wall time from launch to the first settled frame (the
# program reports the clock when that frame is drawn), the wall time of the
# whole process (tear-down included) and the peak resident memory, then
# prints the medians, ranges and the game-to-floor ratios. Without a display
# both draw offscreen.
set -eu
build=${1:-build/release}
runs=${2:-12}
cache=${3:-cold}
case "$cache" in
cold | warm) ;;
*)
    echo "startup.sh: the cache is cold or warm, not $cache" >&2
    exit 1
    ;;
esac
game="$build/App/story-stars"
floor="$build/bench/story_bare_window"
for program in "$game" "$floor"; do
    if [ ! -x "$program" ]; then
        echo "startup.sh: $program is missing; build the release preset first" >&2
        exit 1
    fi
done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
echo quit > "$scratch/quit.txt"

# One run: "<process ms> <peak KiB> <settled ms>" appended to $scratch/<name>.
measure() {
    name=$1
    shift
    rm -rf "$scratch/data"
    if [ "$cache" = cold ]; then
        rm -rf "$scratch/cache"
    fi
    start=$(date +%s%N)
    XDG_CACHE_HOME="$scratch/cache" STORY_STARS_REPORT_SETTLED=1 /usr/bin/time -f %M -o "$scratch/rss" "$@" >/dev/null 2>"$scratch/err" || {
        echo "startup.sh: $name failed:" >&2
        cat "$scratch/err" >&2
        exit 1
    }
    end=$(date +%s%N)
    settled=$(sed -n 's/^settled at \([0-9]*\) ns$/\1/p' "$scratch/err" | head -n 1)
    if [ -z "$settled" ]; then
        echo "startup.sh: $name did not report its settled frame:" >&2
        cat "$scratch/err" >&2
        exit 1
    fi
    echo "$(( (end - start) / 1000000 )) $(tail -n 1 "$scratch/rss") $(( (settled - start) / 1000000 ))" >>"$scratch/$name"
}

if [ "$cache" = warm ]; then
    measure warming "$game" --data-dir "$scratch/data" --script "$scratch/quit.txt"
    if [ -z "$(ls -A "$scratch/cache/story-stars/pictures" 2>/dev/null)" ]; then
        echo "startup.sh: the game kept no pictures in $scratch/cache, so the cache cannot be warm" >&2
        exit 1
    fi
fi
i=0
while [ "$i" -lt "$runs" ]; do
    measure game "$game" --data-dir "$scratch/data" --script "$scratch/quit.txt"
    measure floor "$floor"
    i=$((i + 1))
done

# "median min max" of column $2 of file $1.
summary() {
    cut -d' ' -f"$2" "$1" | sort -n | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%s %s %s\n", m, v[1], v[NR] }'
}
ratio() { echo "$1 $2" | awk '{ print ($2 > 0) ? $1 / $2 : 0 }'; }
report() {
    label=$1
    unit=$2
    column=$3
    set -- $(summary "$scratch/game" "$column") $(summary "$scratch/floor" "$column")
    printf '%s %s %s median (%s..%s)   floor %s %s (%s..%s)   ratio %.2f\n' "$label" "$1" "$unit" "$2" "$3" "$4" "$unit" "$5" "$6" \
        "$(ratio "$1" "$4")"
}
echo "runs: $runs each, alternating; picture cache $cache"
report 'settled menu: ' ms 3
report 'whole process:' ms 1
report 'peak resident:' KiB 2
