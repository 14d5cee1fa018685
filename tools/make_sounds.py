#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes every sound effect and both music loops of Story Stars.

Run it by hand whenever a sound should change, then commit the OGG files it
writes; the game reads them from Resources/Sounds as they are. Nothing is recorded or downloaded: each
sound is synthesised here from sine partials, a little filtered noise and
smooth envelopes, using the Python standard library only. The noise comes
from a fixed random seed, so two runs give the same samples.

    python3 tools/make_sounds.py            # writes Resources/Sounds/*.ogg
    python3 tools/make_sounds.py --out DIR  # writes somewhere else to compare

Needs the `sox` command with Ogg Vorbis support (on Debian: sox and
libsox-fmt-all). WAV files are written to a temporary folder and converted
with sox; the folder is removed afterwards.

Loudness: effects are normalised to a peak of about -3 dBFS and music to
about -10 dBFS, so music sits well under the effects. Children 4-8 hear
these sounds, so everything is kept soft: no square waves, no buzz, and the
"wrong answer" sound is a low, gentle boop rather than a buzzer.

The music loops are rendered onto a circular buffer: a note that rings past
the end of the loop continues at its start. The last sample therefore flows
straight into the first and the loop has no seam. An edge fade would put an
audible dip at every repeat, so loops get none; effects do get short fades.
"""

import argparse
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

EFFECT_RATE = 44100
MUSIC_RATE = 22050
EFFECT_PEAK_DB = -3.0
MUSIC_PEAK_DB = -10.0
SEED = 20240611

TWO_PI = 2.0 * math.pi

# Timbres as (frequency ratio, amplitude, extra decay per second).
# Higher partials fade faster, which is what keeps plucked and bell tones soft.
PURE = [(1.0, 1.0, 0.0)]
SOFT = [(1.0, 1.0, 0.0), (2.0, 0.18, 3.0), (3.0, 0.05, 6.0)]
TRIANGLE = [(1.0, 1.0, 0.0), (3.0, 1.0 / 9.0, 2.0), (5.0, 1.0 / 25.0, 4.0)]
BELL = [(1.0, 1.0, 0.0), (2.0, 0.35, 4.0), (3.0, 0.12, 9.0), (4.2, 0.05, 14.0)]
MALLET = [(1.0, 1.0, 0.0), (2.0, 0.25, 6.0), (4.0, 0.06, 16.0)]

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_hz(name):
    """'A4' -> 440.0; accepts sharps ('F#5') and flats ('Bb3')."""
    letter = name[0]
    rest = name[1:]
    semitone = NOTE_INDEX[letter]
    while rest and rest[0] in "#b":
        semitone += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + semitone
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def smooth_step(x):
    """0..1 -> 0..1 with zero slope at both ends (raised cosine)."""
    if x <= 0.0:
        return 0.0
    if x >= 1.0:
        return 1.0
    return 0.5 - 0.5 * math.cos(math.pi * x)


def tone(rate, freq, dur, partials=SOFT, attack=0.01, tau=0.3, sustain=0.0,
         release=0.08, glide_to=None, vibrato_hz=0.0, vibrato_depth=0.0):
    """One note as a list of floats (peak about 1 before mixing).

    dur is how long the note is held; the release is added after it. The
    envelope rises with a raised cosine, decays exponentially (time constant
    tau) towards the sustain level and ends with a raised-cosine release, so
    the note starts and stops at exactly zero.
    """
    total = int(round((dur + release) * rate))
    hold = dur * rate
    rel = max(1.0, release * rate)
    att = max(1.0, attack * rate)
    norm = 1.0 / sum(a for _, a, _ in partials)
    phases = [0.0] * len(partials)
    out = [0.0] * total
    for i in range(total):
        t = i / rate
        if i < att:
            env = smooth_step(i / att)
        else:
            env = sustain + (1.0 - sustain) * math.exp(-(t - att / rate) / tau)
        if i > hold:
            env *= 1.0 - smooth_step((i - hold) / rel)
        f = freq
        if glide_to is not None:
            f = freq * (glide_to / freq) ** min(1.0, i / max(1.0, hold))
        if vibrato_depth:
            f *= 1.0 + vibrato_depth * math.sin(TWO_PI * vibrato_hz * t)
        value = 0.0
        for k, (ratio, amp, extra_decay) in enumerate(partials):
            phases[k] += TWO_PI * f * ratio / rate
            a = amp * (math.exp(-extra_decay * t) if extra_decay else 1.0)
            value += a * math.sin(phases[k])
        out[i] = value * env * norm
    return out


def filtered_noise(rate, dur, rng, low_hz, high_hz, tau):
    """A burst of band-limited noise with an exponential decay.

    Two one-pole low-passes in a row roll the hiss off steeply enough that
    the burst sounds muffled and soft rather than like a sharp spray.
    """
    n = int(round(dur * rate))
    lp = 1.0 - math.exp(-TWO_PI * high_hz / rate)
    hp = math.exp(-TWO_PI * low_hz / rate)
    lp1 = lp2 = 0.0
    hp_prev_in = 0.0
    hp_state = 0.0
    out = [0.0] * n
    for i in range(n):
        lp1 += lp * (rng.uniform(-1.0, 1.0) - lp1)
        lp2 += lp * (lp1 - lp2)
        hp_state = hp * (hp_state + lp2 - hp_prev_in)
        hp_prev_in = lp2
        out[i] = hp_state * math.exp(-(i / rate) / tau)
    return out


def mix(buf, samples, start, gain=1.0, wrap=False):
    """Adds samples into buf at start; wrap=True continues at the beginning."""
    n = len(buf)
    for i, s in enumerate(samples):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += s * gain


def normalise(buf, peak_db):
    peak = max(abs(s) for s in buf)
    if peak <= 0.0:
        raise ValueError("silent buffer")
    g = 10.0 ** (peak_db / 20.0) / peak
    return [s * g for s in buf]


def fade_edges(buf, rate, fade_in=0.002, fade_out=0.02):
    n_in = max(1, int(fade_in * rate))
    n_out = max(1, int(fade_out * rate))
    n = len(buf)
    for i in range(min(n_in, n)):
        buf[i] *= smooth_step(i / n_in)
    for i in range(min(n_out, n)):
        buf[n - 1 - i] *= smooth_step(i / n_out)
    return buf


def silence(rate, seconds):
    return [0.0] * int(round(seconds * rate))


# ---------------------------------------------------------------- effects ---

def make_click(rng):
    """A short, soft tick: a quick wooden knock, no sharp high edge."""
    r = EFFECT_RATE
    buf = silence(r, 0.06)
    mix(buf, tone(r, 1400.0, 0.004, PURE, attack=0.0008, tau=0.008,
                  release=0.04), 0, 0.8)
    mix(buf, tone(r, 700.0, 0.004, PURE, attack=0.001, tau=0.012,
                  release=0.04), 0, 0.5)
    mix(buf, filtered_noise(r, 0.02, rng, 800.0, 4000.0, 0.003), 0, 0.25)
    return fade_edges(normalise(buf, EFFECT_PEAK_DB), r, 0.0005, 0.01)


def make_camera(rng):
    """A soft two-part shutter: a muffled 'clack' opening and closing."""
    r = EFFECT_RATE
    buf = silence(r, 0.32)
    for start, gain, body_hz in ((0.0, 1.0, 240.0), (0.11, 0.75, 200.0)):
        at = int(start * r)
        mix(buf, filtered_noise(r, 0.09, rng, 600.0, 3500.0, 0.012), at, gain)
        mix(buf, tone(r, body_hz, 0.01, PURE, attack=0.002, tau=0.025,
                      release=0.06), at, 0.6 * gain)
    # A faint spring 'whirr' between the two clicks ties them together.
    mix(buf, filtered_noise(r, 0.1, rng, 1500.0, 5000.0, 0.05), int(0.02 * r), 0.12)
    return fade_edges(normalise(buf, EFFECT_PEAK_DB), r, 0.001, 0.03)


def make_correct(rng):
    """Three rising bell notes of a major chord: bright and happy."""
    r = EFFECT_RATE
    buf = silence(r, 0.85)
    notes = (("E5", 0.0, 0.8), ("G5", 0.1, 0.85), ("C6", 0.2, 1.0))
    for name, start, gain in notes:
        mix(buf, tone(r, note_hz(name), 0.35, BELL, attack=0.004, tau=0.22,
                      release=0.25), int(start * r), gain)
    # A quiet octave sparkle on the last note.
    mix(buf, tone(r, note_hz("C7"), 0.2, PURE, attack=0.004, tau=0.12,
                  release=0.2), int(0.2 * r), 0.15)
    return fade_edges(normalise(buf, EFFECT_PEAK_DB), r)


def make_incorrect(rng):
    """A gentle low 'boop' that slides down a little: kind, never a buzzer."""
    r = EFFECT_RATE
    buf = silence(r, 0.42)
    mix(buf, tone(r, 330.0, 0.26, PURE, attack=0.025, tau=0.3, sustain=0.25,
                  release=0.14, glide_to=247.0), 0, 1.0)
    # A faint octave above makes it audible on small speakers without edge.
    mix(buf, tone(r, 660.0, 0.2, PURE, attack=0.025, tau=0.1, release=0.12,
                  glide_to=494.0), 0, 0.12)
    # A held sine carries far more energy than a decaying chime of the same
    # peak, so this one sits 2 dB lower to stay no louder than the happy sound.
    return fade_edges(normalise(buf, EFFECT_PEAK_DB - 2.0), r, 0.002, 0.03)


def make_zero_stars(rng):
    """'Try again': a soft melody that steps down, then hops back up hopefully."""
    r = EFFECT_RATE
    buf = silence(r, 1.4)
    notes = (("G5", 0.0, 0.16), ("E5", 0.18, 0.16), ("C5", 0.36, 0.22),
             ("D5", 0.66, 0.14), ("G5", 0.84, 0.3))
    for name, start, held in notes:
        mix(buf, tone(r, note_hz(name), held, MALLET, attack=0.006, tau=0.25,
                      sustain=0.2, release=0.22), int(start * r), 1.0)
    return fade_edges(normalise(buf, EFFECT_PEAK_DB), r, 0.002, 0.04)


# ------------------------------------------------------------------ music ---

class Loop:
    """A fixed-length circular buffer addressed in beats."""

    def __init__(self, bpm, beats):
        samples_per_beat = MUSIC_RATE * 60.0 / bpm
        if abs(samples_per_beat - round(samples_per_beat)) > 1e-9:
            raise ValueError("pick a tempo with a whole number of samples per beat")
        self.spb = int(round(samples_per_beat))
        self.buf = [0.0] * (self.spb * beats)

    def add(self, beat, samples, gain):
        mix(self.buf, samples, int(round(beat * self.spb)), gain, wrap=True)

    def seconds(self, beats):
        return beats * self.spb / MUSIC_RATE


def play_melody(loop, melody, gain, partials=SOFT, tau=0.5, sustain=0.35):
    beat = 0.0
    for name, length in melody:
        if name is not None:
            held = loop.seconds(length) * 0.9
            loop.add(beat, tone(MUSIC_RATE, note_hz(name), held, partials,
                                attack=0.015, tau=tau, sustain=sustain,
                                release=0.18, vibrato_hz=5.0,
                                vibrato_depth=0.002), gain)
        beat += length
    return beat


def make_menu_bgm(rng):
    """Calm C-major loop: broken chords under a singing melody, 84 BPM."""
    loop = Loop(84, 32)
    chords = [("C3", "G3", "E4"), ("A2", "E3", "C4"), ("F2", "C3", "A3"),
              ("G2", "D3", "B3"), ("C3", "G3", "E4"), ("A2", "E3", "C4"),
              ("F2", "C3", "A3"), ("G2", "D3", "B3")]
    for bar, (root, fifth, third) in enumerate(chords):
        b0 = bar * 4
        bass = note_hz(root) / 2.0
        loop.add(b0, tone(MUSIC_RATE, bass, loop.seconds(3.6), TRIANGLE,
                          attack=0.03, tau=1.2, sustain=0.3, release=0.4), 0.5)
        pattern = (root, fifth, third, fifth, root, fifth, third, fifth)
        for step, name in enumerate(pattern):
            f = note_hz(name) * (2.0 if step in (2, 6) else 1.0)
            loop.add(b0 + step * 0.5, tone(MUSIC_RATE, f, loop.seconds(0.4),
                                           MALLET, attack=0.006, tau=0.3,
                                           release=0.35), 0.22)
    melody = [("E5", 1), ("D5", 0.5), ("C5", 0.5), ("E5", 1), ("G5", 1),
              ("A5", 1.5), ("G5", 0.5), ("E5", 2),
              ("F5", 1), ("E5", 0.5), ("D5", 0.5), ("C5", 1), ("A4", 1),
              ("B4", 1), ("C5", 0.5), ("D5", 0.5), ("G4", 2),
              ("E5", 1), ("G5", 1), ("C6", 1), ("G5", 1),
              ("A5", 1), ("E5", 1), ("C5", 2),
              ("A4", 1), ("C5", 1), ("F5", 1), ("E5", 1),
              ("D5", 2), ("B4", 1), ("D5", 1)]
    assert play_melody(loop, melody, 0.55) == 32
    return normalise(loop.buf, MUSIC_PEAK_DB)


def make_play_bgm(rng):
    """Cheerful G-major loop with a bouncy bass and off-beat chords, 100 BPM."""
    loop = Loop(100, 32)
    chords = [("G2", "D3", ("G3", "B3", "D4")), ("E2", "B2", ("G3", "B3", "E4")),
              ("C3", "G2", ("G3", "C4", "E4")), ("D3", "A2", ("F#3", "A3", "D4")),
              ("G2", "D3", ("G3", "B3", "D4")), ("C3", "G2", ("G3", "C4", "E4")),
              ("A2", "E2", ("A3", "C4", "E4")), ("D3", "A2", ("F#3", "A3", "C4"))]
    for bar, (root, other, triad) in enumerate(chords):
        b0 = bar * 4
        for beat, name in ((0, root), (2, other)):
            loop.add(b0 + beat, tone(MUSIC_RATE, note_hz(name), loop.seconds(1.4),
                                     TRIANGLE, attack=0.01, tau=0.35,
                                     sustain=0.25, release=0.2), 0.5)
        for beat in (1, 3):
            for name in triad:
                loop.add(b0 + beat, tone(MUSIC_RATE, note_hz(name),
                                         loop.seconds(0.45), MALLET,
                                         attack=0.005, tau=0.18,
                                         release=0.15), 0.13)
        # A light tap on every half beat keeps it moving, far in the back.
        for step in range(8):
            tap = filtered_noise(MUSIC_RATE, 0.05, rng, 3000.0, 9000.0, 0.008)
            loop.add(b0 + step * 0.5, tap, 0.05 if step % 2 else 0.08)
    melody = [("D5", 0.5), ("G5", 0.5), ("B5", 1), ("A5", 0.5), ("G5", 0.5), ("D5", 1),
              ("E5", 0.5), ("G5", 0.5), ("B5", 1), ("G5", 1), ("E5", 1),
              ("E5", 0.5), ("G5", 0.5), ("C6", 1), ("B5", 0.5), ("A5", 0.5), ("G5", 1),
              ("F#5", 1), ("A5", 1), ("D5", 2),
              ("B4", 0.5), ("D5", 0.5), ("G5", 1), ("B5", 1), ("A5", 0.5), ("G5", 0.5),
              ("E5", 1), ("G5", 0.5), ("E5", 0.5), ("C5", 2),
              ("C5", 0.5), ("E5", 0.5), ("A5", 1), ("G5", 0.5), ("E5", 0.5), ("C5", 1),
              ("A4", 1), ("D5", 1), ("F#5", 1), ("A5", 0.5), ("F#5", 0.5)]
    assert play_melody(loop, melody, 0.5, partials=MALLET, tau=0.35,
                       sustain=0.25) == 32
    return normalise(loop.buf, MUSIC_PEAK_DB)


# --------------------------------------------------------------- checks -----

def check_seamless(buf, name):
    """The jump from the last sample to the first must look like any other step."""
    steps = [abs(buf[i + 1] - buf[i]) for i in range(len(buf) - 1)]
    seam = abs(buf[0] - buf[-1])
    limit = max(steps)
    if seam > limit:
        raise SystemExit(f"{name}: loop seam jumps {seam:.4f}, largest inner step {limit:.4f}")


def write_wav(path, buf, rate):
    frames = bytearray()
    for s in buf:
        v = int(round(max(-1.0, min(1.0, s)) * 32767.0))
        frames += struct.pack("<h", v)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def to_ogg(wav_path, ogg_path, quality):
    subprocess.run(["sox", wav_path, "--comment", "Made for Story Stars",
                    "-C", str(quality), ogg_path], check=True)
    set_ogg_serial(ogg_path, 0x53746172)


def _ogg_crc(data):
    crc = 0
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) if crc & 0x80000000 else (crc << 1)
            crc &= 0xFFFFFFFF
    return crc


def set_ogg_serial(path, serial):
    """Gives the stream a fixed serial number (the encoder picks a random one).

    With it, running the script again without changing a sound leaves the
    committed file byte for byte the same, so version control sees no change.
    """
    with open(path, "rb") as f:
        data = bytearray(f.read())
    pos = 0
    while pos < len(data):
        if data[pos:pos + 4] != b"OggS":
            raise SystemExit(f"{path}: not an Ogg page at byte {pos}")
        segments = data[pos + 26]
        body = sum(data[pos + 27:pos + 27 + segments])
        end = pos + 27 + segments + body
        struct.pack_into("<I", data, pos + 14, serial)
        struct.pack_into("<I", data, pos + 22, 0)
        struct.pack_into("<I", data, pos + 22, _ogg_crc(data[pos:end]))
        pos = end
    with open(path, "wb") as f:
        f.write(data)


def probe_seconds(path):
    out = subprocess.run(["soxi", "-D", path], check=True, capture_output=True, text=True)
    return float(out.stdout.strip())


# name, maker, sample rate, Vorbis quality, (shortest, longest) seconds
SOUNDS = [
    ("ClickSFX", make_click, EFFECT_RATE, 4, (0.02, 0.1)),
    ("CameraSFX", make_camera, EFFECT_RATE, 4, (0.1, 0.6)),
    ("CorrectSFX", make_correct, EFFECT_RATE, 4, (0.3, 1.0)),
    ("IncorrectSFX", make_incorrect, EFFECT_RATE, 4, (0.15, 0.5)),
    ("ZeroStarsSFX", make_zero_stars, EFFECT_RATE, 4, (0.5, 1.5)),
    ("MenuBGM", make_menu_bgm, MUSIC_RATE, 3, (16.0, 30.0)),
    ("PlayBGM", make_play_bgm, MUSIC_RATE, 3, (16.0, 30.0)),
]

MAX_MUSIC_BYTES = 300 * 1024


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.join(os.path.dirname(here), "Resources", "Sounds")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=default_out, help="folder for the OGG files")
    parser.add_argument("--only", nargs="*", help="make only these sounds (by name)")
    args = parser.parse_args()

    if shutil.which("sox") is None or shutil.which("soxi") is None:
        raise SystemExit("sox and soxi are needed (Debian: sox, libsox-fmt-all)")
    known = [entry[0] for entry in SOUNDS]
    unknown = sorted(set(args.only or []) - set(known))
    if unknown:
        raise SystemExit(f"unknown sound(s) {', '.join(unknown)}; known: {', '.join(known)}")
    os.makedirs(args.out, exist_ok=True)

    with tempfile.TemporaryDirectory(prefix="story-stars-sounds-") as tmp:
        for name, maker, rate, quality, (shortest, longest) in SOUNDS:
            if args.only and name not in args.only:
                continue
            # Each sound gets its own generator so changing one leaves the others alone.
            rng = random.Random(f"{SEED}-{name}")
            buf = maker(rng)
            if rate == MUSIC_RATE:
                check_seamless(buf, name)
            wav_path = os.path.join(tmp, name + ".wav")
            ogg_path = os.path.join(args.out, name + ".ogg")
            write_wav(wav_path, buf, rate)
            to_ogg(wav_path, ogg_path, quality)
            seconds = probe_seconds(ogg_path)
            size = os.path.getsize(ogg_path)
            if not shortest <= seconds <= longest:
                raise SystemExit(f"{name}: {seconds:.3f} s is outside {shortest}-{longest} s")
            if rate == MUSIC_RATE and size > MAX_MUSIC_BYTES:
                raise SystemExit(f"{name}: {size} bytes is too big for a music loop")
            print(f"{name}.ogg  {seconds:7.3f} s  {rate} Hz  {size / 1024:6.1f} KB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
