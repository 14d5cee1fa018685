#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# How often the idle game's threads wake: starts the game on the menu, waits
# until it settles, then counts for SECONDS the context switches (voluntary
# + involuntary) and CPU ticks of every thread of the process, per thread.
#   bench/idle-wakeups.sh [BUILD_DIR] [SECONDS] [SOUND] [MUSIC]
#     BUILD_DIR  default build/release
#     SECONDS    default 20
#     SOUND      alsa (default): SDL's ALSA driver on a paced sink, see below
#                alsa-nodevice: SDL's ALSA driver on a machine without a
#                sound card (no ALSA configuration beyond the system's)
#                dummy: SDL's dummy audio driver
#                none: no audio driver, so no sound device opens
#     MUSIC      on (default): the menu's music plays, as on a fresh install
#                off: the music level set to 0 in the options first
# IDLE_SETTLE_SECONDS (default 8) is the wait before counting.
#
# This machine may have no sound card, so "alsa" gives ALSA's default PCM as
# a file sink (ALSA's "file" plugin over "null") writing into a FIFO that a
# reader drains at the device's byte rate, one 1024-frame period at a time:
# the game's audio thread then blocks in its writes and wakes once a period,
# as it does on a real card, and SDL's ALSA driver (device list, hot-plug
# thread) runs as on a real machine. Only the kernel driver's own interrupt
# pacing is missing. The ALSA configuration goes in through a scratch HOME
# (.asoundrc); the reader is a separate process and is not counted.
#
# With a display (DISPLAY or WAYLAND_DISPLAY) the game opens its window;
# without one it runs its headless loop.
set -eu
build=${1:-build/release}
seconds=${2:-20}
sound=${3:-alsa}
music=${4:-on}
settle=${IDLE_SETTLE_SECONDS:-8}
game="$build/App/story-stars"
if [ ! -x "$game" ]; then
    echo "idle-wakeups.sh: $game is missing; build the release preset first" >&2
    exit 1
fi
game=$(cd "$(dirname "$game")" && pwd)/$(basename "$game")
scratch=$(mktemp -d)
pid=
reader=
cleanup() {
    if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
    if [ -n "$reader" ]; then kill -KILL "$reader" 2>/dev/null || true; fi
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

mkdir -p "$scratch/home" "$scratch/data"
export HOME="$scratch/home"
case "$sound" in
alsa)
    export SDL_AUDIODRIVER=alsa
    mkfifo "$scratch/sink"
    cat >"$HOME/.asoundrc" <<EOF
pcm.!default {
    type file
    slave.pcm "null"
    file "$scratch/sink"
    format "raw"
}
EOF
    # The paced reader: 44100 frames a second of 16-bit stereo, read one
    # period (4096 bytes) at a time; the FIFO is opened anew each time the
    # game opens the device.
    /usr/bin/python3 - "$scratch/sink" <<'EOF' &
import sys, time
period = 4096 / (44100 * 4)
while True:
    with open(sys.argv[1], "rb", buffering=0) as sink:
        due = time.monotonic()
        while sink.read(4096):
            due += period
            time.sleep(max(0.0, due - time.monotonic()))
EOF
    reader=$!
    ;;
alsa-nodevice) export SDL_AUDIODRIVER=alsa ;;
dummy) export SDL_AUDIODRIVER=dummy ;;
none) export SDL_AUDIODRIVER=none ;;
*)
    echo "idle-wakeups.sh: SOUND is alsa, alsa-nodevice, dummy or none, not $sound" >&2
    exit 2
    ;;
esac

if [ "$music" = off ]; then
    # The parents' gate asks 25 + 53 on a fresh data folder with seed 7.
    cat >"$scratch/music-off.txt" <<'EOF'
tap MainScene/Canvas/MenuPanel/TopBar/OptionsButton
seconds 1
tap MainScene/DialogCanvas/AdultCheckPanel/Panel/AnswerField
type 78
tap MainScene/DialogCanvas/AdultCheckPanel/Panel/RespondButton
seconds 1
drag MainScene/Canvas/OptionsPanel/VolumeBar/Buttons/MusicSlider/Track/Handle -4000 0
expect MainScene/Canvas/OptionsPanel/VolumeBar/Buttons/MusicSlider/Label text "Music 0%"
quit
EOF
    if ! SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen LANGUAGE=en LANG=C.UTF-8 "$game" --seed 7 \
        --data-dir "$scratch/data" --script "$scratch/music-off.txt" >"$scratch/out" 2>&1; then
        cat "$scratch/out" >&2
        echo "idle-wakeups.sh: could not turn the music off" >&2
        exit 1
    fi
fi

"$game" --data-dir "$scratch/data" >"$scratch/game.log" 2>&1 &
pid=$!
sleep "$settle"
if ! kill -0 "$pid" 2>/dev/null; then
    cat "$scratch/game.log" >&2
    echo "idle-wakeups.sh: the game ended before it was measured" >&2
    exit 1
fi

# One line per thread: "tid name switches ticks".
snapshot() {
    for task in /proc/"$pid"/task/*; do
        tid=${task##*/}
        name=$(cat "$task/comm" 2>/dev/null) || continue
        switches=$(awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }' "$task/status" 2>/dev/null) || continue
        # utime and stime are fields 14 and 15, counted after the ")" that ends the name.
        ticks=$(sed 's/.*) //' "$task/stat" 2>/dev/null | awk '{ print $12 + $13 }') || continue
        echo "$tid $(echo "$name" | tr ' ' '_') $switches $ticks"
    done
}
snapshot >"$scratch/before"
sleep "$seconds"
snapshot >"$scratch/after"

echo "sound: $sound, music: $music, settled $settle s, counted $seconds s"
awk -v seconds="$seconds" '
    NR == FNR { switches[$1] = $3; ticks[$1] = $4; next }
    {
        s = $3 - switches[$1]; t = $4 - ticks[$1]
        total_s += s; total_t += t
        printf "%-16s tid %-8s %7d switches (%6.1f/s) %5d ticks%s\n", $2, $1, s, s / seconds, t, ($1 in switches) ? "" : "  (new)"
        seen[$1] = 1
    }
    END {
        for (tid in switches) if (!(tid in seen)) printf "tid %s ended while counted\n", tid
        printf "%-16s %-12s %7d switches (%6.1f/s) %5d ticks\n", "all threads", "", total_s, total_s / seconds, total_t
    }' "$scratch/before" "$scratch/after"
grep -i "sound\|audio\|speech" "$scratch/game.log" | sed 's/^/game: /' || true
