#!/bin/sh
# Start-up to the first settled menu frame, as a whole process, against the
# floor of a bare SDL2 program that opens a window and shows one frame.
#   bench/startup.sh [BUILD_DIR] [RUNS]     (default build/release, 12 runs)
# Runs alternate between the game and the floor on fresh data folders; each
# prints its wall time and peak resident memory, then the medians, ranges
# and the game-to-floor ratios. Without a display both draw offscreen.
set -eu
build=${1:-build/release}
runs=${2:-12}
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

# One run: "<milliseconds> <peak KiB>" appended to $scratch/<name>.
measure() {
    name=$1
    shift
    rm -rf "$scratch/data"
    start=$(date +%s%N)
    /usr/bin/time -f %M -o "$scratch/rss" "$@" >/dev/null 2>"$scratch/err" || {
        echo "startup.sh: $name failed:" >&2
        cat "$scratch/err" >&2
        exit 1
    }
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000000 )) $(tail -n 1 "$scratch/rss")" >>"$scratch/$name"
}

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
set -- $(summary "$scratch/game" 1) $(summary "$scratch/floor" 1) $(summary "$scratch/game" 2) $(summary "$scratch/floor" 2)
echo "runs: $runs each, alternating"
printf 'settled menu:  %s ms median (%s..%s)   floor %s ms (%s..%s)   ratio %.2f\n' "$1" "$2" "$3" "$4" "$5" "$6" \
    "$(echo "$1 $4" | awk '{ print ($2 > 0) ? $1 / $2 : 0 }')"
printf 'peak resident: %s KiB median (%s..%s)   floor %s KiB (%s..%s)   ratio %.2f\n' "$7" "$8" "$9" "${10}" "${11}" "${12}" \
    "$(echo "$7 ${10}" | awk '{ print ($2 > 0) ? $1 / $2 : 0 }')"
