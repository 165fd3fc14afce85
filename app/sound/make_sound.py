#!/usr/bin/env python3
"""Writes Sound.wav, the short tick the program plays when the pointer moves onto a link: 16-bit mono PCM
at 22050 Hz, a 1760 Hz tone of 80 ms that fades out (no click at its end).

Usage: make_sound.py <output.wav>
"""
import math
import struct
import sys
import wave

RATE = 22050
SECONDS = 0.08
PITCH = 1760.0
PEAK = 0.4 * 32767


def samples():
    count = int(RATE * SECONDS)
    for n in range(count):
        t = n / RATE
        # A fast exponential decay, forced to reach zero on the last sample.
        envelope = math.exp(-t * 40.0) * (1.0 - n / count)
        yield int(round(PEAK * envelope * math.sin(2.0 * math.pi * PITCH * t)))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_sound.py <output.wav>")
    with wave.open(sys.argv[1], "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples()))


if __name__ == "__main__":
    main()
