#!/usr/bin/env python3
"""Synthesizes the game's five sound effects into assets/audio/ as 16-bit mono WAV files.

Each clip is a sum of short enveloped partials, peak-normalised well below full scale so that nothing
clips, with a few milliseconds of fade at both ends so that no click is heard at the cuts. All five
share one pitch family (C major), so that they sit together. The output is deterministic.
"""
import math
import os
import struct
import wave

RATE = 22050
PEAK = 0.7  # of full scale: headroom, and the clips stay quieter than a loud system sound
# The swallowed-obstacle plop comes many times a level, the click on every button: both sit lower.
PEAKS = {"obstacle": 0.45, "click": 0.55}
OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "audio")


def note(name):
    """Frequency of a note such as "C5" or "G#4"."""
    names = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[pitch] + 12 * (octave + 1) - 69) / 12)


def tone(buf, start, length, freq, amp, attack=0.004, decay=None, harmonics=((1, 1.0),), glide=0.0):
    """Adds a tone: a fast attack, then an exponential decay (time constant `decay`, default length/4)."""
    decay = decay or length / 4
    first = int(start * RATE)
    phase = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-t / decay)
        f = freq * (1.0 + glide * t / length)
        phase += 2 * math.pi * f / RATE
        s = sum(a * math.sin(k * phase) for k, a in harmonics)
        if first + i < len(buf):
            buf[first + i] += amp * env * s


def noise_burst(buf, start, length, amp, seed=1):
    """A short filtered noise tick (a linear-congruential generator keeps it deterministic)."""
    state, low = seed, 0.0
    first = int(start * RATE)
    for i in range(int(length * RATE)):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        white = state / 0x3FFFFFFF - 1.0
        low += 0.35 * (white - low)
        env = math.exp(-i / (RATE * length / 5))
        if first + i < len(buf):
            buf[first + i] += amp * env * low


def finish(buf, peak_level=PEAK):
    fade = int(0.003 * RATE)
    for i in range(fade):
        buf[i] *= i / fade
        buf[-1 - i] *= i / fade
    peak = max(abs(s) for s in buf) or 1.0
    return [s * peak_level / peak for s in buf]


def click():
    buf = [0.0] * int(0.06 * RATE)
    tone(buf, 0, 0.06, note("G5"), 0.6, attack=0.001, decay=0.012, harmonics=((1, 1.0), (2, 0.3)))
    noise_burst(buf, 0, 0.015, 0.3)
    return buf


def skin_unlocked():
    buf = [0.0] * int(0.62 * RATE)
    for k, n in enumerate(["C5", "E5", "G5", "C6"]):
        tone(buf, k * 0.08, 0.62 - k * 0.08, note(n), 0.5, decay=0.12, harmonics=((1, 1.0), (2, 0.25), (3, 0.1)))
    tone(buf, 0.32, 0.3, note("E6"), 0.25, decay=0.08)  # a sparkle on top
    return buf


def skin_unlock_failed():
    buf = [0.0] * int(0.34 * RATE)
    for k in range(2):
        tone(buf, k * 0.15, 0.17, note("D#3"), 0.6, attack=0.006, decay=0.06,
             harmonics=((1, 1.0), (2, 0.5), (3, 0.33), (4, 0.2)), glide=-0.06)
    return buf


def obstacle():
    buf = [0.0] * int(0.16 * RATE)
    # A soft "plop": a sine falling an octave, with a little noise at the start.
    tone(buf, 0, 0.16, note("C5"), 0.8, attack=0.002, decay=0.05, harmonics=((1, 1.0), (2, 0.15)), glide=-0.5)
    noise_burst(buf, 0, 0.02, 0.15, seed=7)
    return buf


def level_complete():
    buf = [0.0] * int(1.1 * RATE)
    for k, n in enumerate(["C5", "E5", "G5"]):
        tone(buf, k * 0.11, 0.25, note(n), 0.45, decay=0.08, harmonics=((1, 1.0), (2, 0.3), (3, 0.12)))
    for n in ["C5", "E5", "G5", "C6"]:  # the closing chord rings out
        tone(buf, 0.36, 0.74, note(n), 0.3, decay=0.25, harmonics=((1, 1.0), (2, 0.2)))
    return buf


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples))
    print(f"wrote {os.path.relpath(path)}: {len(samples) / RATE:.2f} s, {os.path.getsize(path)} bytes")


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in [("click", click), ("skin_unlocked", skin_unlocked), ("skin_unlock_failed", skin_unlock_failed),
                       ("obstacle", obstacle), ("level_complete", level_complete)]:
        write(name, finish(make(), PEAKS.get(name, PEAK)))


if __name__ == "__main__":
    main()
