#!/usr/bin/env python3
"""Writes the device's alarm sound: a short two-tone beep as 8 kHz, 8-bit mono PCM WAVE.

Usage: make_alarm_wav.py OUTFILE
"""
import math
import struct
import sys

RATE = 8000


def tone(frequency, seconds):
    count = int(RATE * seconds)
    return bytes(128 + int(90 * math.sin(2 * math.pi * frequency * i / RATE)) for i in range(count))


def main():
    samples = tone(880, 0.12) + tone(1320, 0.12)
    header = b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVE"
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE, 1, 8)
    data = b"data" + struct.pack("<I", len(samples)) + samples
    with open(sys.argv[1], "wb") as f:
        f.write(header + fmt + data)


if __name__ == "__main__":
    main()
