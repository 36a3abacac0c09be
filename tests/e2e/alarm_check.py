#!/usr/bin/env python3
"""The alarm as recorded from a sound server: 16-bit mono at 44.1 kHz, raw.

alarm_check.py started RECORDING: true once 2 s follow its first loud sample.
alarm_check.py match ALARM RECORDING: true when what was recorded is the alarm itself, not
silence and not noise.
alarm_check.py loops ALARM RECORDING: the same for the alarm looped: at least as long as once.
"""
import array
import sys
import wave


def started(path):
    rec = array.array("h", open(path, "rb").read())
    first = next((i for i, s in enumerate(rec) if abs(s) > 4000), None)
    return first is not None and len(rec) - first > 2 * 44100


# A loaded machine can starve the sound thread, and the server then plays gaps of silence
# into the sound: what is compared survives them. Every loud stretch of the recording must
# have the alarm's own waveform, and together they must last as long as the alarm's.
def match(alarm, path, looped=False):
    w = wave.open(alarm)
    assert w.getsampwidth() == 2 and w.getnchannels() == 1 and w.getframerate() == 44100
    ref = array.array('h', w.readframes(w.getnframes()))
    rec = array.array('h', open(path, 'rb').read())
    peak = max((abs(s) for s in rec), default=0)
    print(f"recorded {len(rec) / 44100:.2f} s, peak {peak}")
    if peak < 1000:
        sys.exit("only silence was recorded")
    ref_peak = max(abs(s) for s in ref)

    def sounding(x, top):
        return sum(1 for s in x if abs(s) > top / 4) / 44100

    def similarity(a, b):
        den = (sum(x * x for x in a) * sum(y * y for y in b)) ** 0.5
        return sum(x * y for x, y in zip(a, b)) / den if den else 0.0

    # A piece from the middle of the alarm's first beep, a few of its periods long.
    start = next(i for i, s in enumerate(ref) if abs(s) > ref_peak / 2) + 2205
    piece = ref[start:start + 200]

    def matches(block):
        return max(similarity(piece, block[lag:lag + 200]) for lag in range(56)) > 0.9

    blocks = [rec[i:i + 256] for i in range(0, len(rec) - 256, 256)]
    loud = [b for b in blocks if min(max(b[j:j + 64]) for j in range(0, 256, 64)) > peak / 2]
    good = sum(1 for b in loud if matches(b))
    ratio = sounding(rec, peak) / sounding(ref, ref_peak)
    print(f"{good} of {len(loud)} loud pieces have the alarm's waveform; "
          f"it sounded {ratio:.2f} times as long as alarm.WAV")
    if not loud or good < 0.8 * len(loud) or ratio < 0.75 or (ratio > 1.33 and not looped):
        sys.exit("the recording is not the alarm")


if sys.argv[1] == "started":
    sys.exit(0 if started(sys.argv[2]) else 1)
match(sys.argv[2], sys.argv[3], looped=sys.argv[1] == "loops")
