#!/usr/bin/env python3
"""Generates the game's placeholder sound clips as small WAV files (mono, 16-bit, 22050 Hz).

Run from the repository root:  python3 tools/gen_sounds.py  [output folder, default content/audio]
The output is deterministic (fixed seeds), so re-running it changes no committed file.
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def write(folder, name, samples):
    path = os.path.join(folder, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))
    return path


def n(seconds):
    return int(seconds * RATE)


def env(i, total, attack=0.005, release=0.5):
    """Attack then exponential-ish release, as a fraction of the clip."""
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = 1.0 - i / total
    return a * (r ** (1.0 / max(release, 1e-3)))


def tone(freq, seconds, vol=0.5, shape="sine", sweep=0.0, release=0.5):
    total = n(seconds)
    out, phase = [], 0.0
    for i in range(total):
        f = freq * (1.0 + sweep * i / total)
        phase += 2 * math.pi * f / RATE
        if shape == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
        elif shape == "tri":
            v = 2 / math.pi * math.asin(math.sin(phase))
        else:
            v = math.sin(phase)
        out.append(v * vol * env(i, total, release=release))
    return out


def noise(seconds, vol=0.5, seed=1, smooth=0.0, release=0.5):
    rnd = random.Random(seed)
    total = n(seconds)
    out, last = [], 0.0
    for i in range(total):
        x = rnd.uniform(-1, 1)
        last = last * smooth + x * (1 - smooth)
        out.append(last * vol * env(i, total, release=release))
    return out


def mix(*tracks):
    length = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(length)]


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join("content", "audio")
    os.makedirs(folder, exist_ok=True)
    clips = {
        "ui_click": tone(1800, 0.04, 0.4, "square", release=0.3),
        "coin": concat(tone(988, 0.07, 0.35, "square", release=2), tone(1319, 0.18, 0.35, "square", release=0.6)),
        "hit": mix(noise(0.18, 0.6, seed=2, smooth=0.3, release=0.4), tone(120, 0.18, 0.5, sweep=-0.5, release=0.4)),
        "swoosh": noise(0.28, 0.5, seed=3, smooth=0.85, release=1.5),
        "door": mix(tone(70, 0.35, 0.6, "tri", sweep=-0.3, release=0.6), noise(0.35, 0.25, seed=4, smooth=0.9)),
        "step": noise(0.07, 0.4, seed=5, smooth=0.6, release=0.3),
        "blocked": tone(140, 0.2, 0.35, "square", release=0.8),
        "pin_pull": tone(500, 0.15, 0.35, "tri", sweep=1.2, release=0.7),
        "death": tone(330, 0.5, 0.4, "tri", sweep=-0.6, release=0.8),
    }
    # A short looping tune: eight notes of a triad arpeggio over a soft bass.
    notes = [262, 330, 392, 523, 392, 330, 294, 349]
    melody = concat(*[tone(f, 0.2, 0.25, "tri", release=1.2) for f in notes])
    bass = concat(*[tone(f, 0.8, 0.2, "sine", release=3) for f in (131, 147)])
    clips["music_loop"] = mix(melody, bass)
    # The logo's tune (slow, minor) and the castle's (bright, in three): one loop each.
    logo_notes = [220, 262, 330, 294, 262, 247, 220, 196]
    clips["music_logo"] = mix(concat(*[tone(f, 0.3, 0.22, "sine", release=1.5) for f in logo_notes]),
                              concat(*[tone(f, 1.2, 0.18, "sine", release=3) for f in (110, 98)]))
    castle_notes = [392, 494, 587, 494, 440, 523, 659, 523, 392]
    clips["music_castle"] = mix(concat(*[tone(f, 0.2, 0.22, "tri", release=1.0) for f in castle_notes]),
                                concat(*[tone(f, 0.6, 0.18, "sine", release=3) for f in (196, 220, 196)]))
    # The level music of the chapters: the green forest (light, in a major key) and the cold desert
    # (sparse and low); other chapters play the shared level tune.
    forest_notes = [330, 392, 440, 494, 440, 392, 330, 294, 330, 392]
    clips["music_forest"] = mix(concat(*[tone(f, 0.22, 0.22, "tri", release=1.1) for f in forest_notes]),
                                concat(*[tone(f, 1.1, 0.18, "sine", release=3) for f in (165, 147)]))
    desert_notes = [196, 233, 262, 233, 196, 175, 196, 147]
    clips["music_desert"] = mix(concat(*[tone(f, 0.28, 0.2, "sine", release=1.4) for f in desert_notes]),
                                concat(*[tone(f, 1.12, 0.2, "tri", release=3) for f in (98, 87)]))
    # The frog's croak, and the crackle of the logo's camp fire.
    clips["frog_croak"] = mix(tone(180, 0.16, 0.45, "square", sweep=-0.3, release=0.6),
                              tone(95, 0.16, 0.3, "tri", release=0.6))
    clips["fire_crackle"] = noise(0.4, 0.3, seed=6, smooth=0.5, release=0.9)
    # The rats round: a squeak, an armour clank, the boss's last cry and the finger's slice.
    clips["rat_squeak"] = tone(1500, 0.12, 0.3, "tri", sweep=0.6, release=0.6)
    clips["rat_clank"] = mix(tone(880, 0.14, 0.3, "square", release=0.4), noise(0.1, 0.25, seed=7, release=0.3))
    clips["rat_boss_die"] = tone(520, 0.7, 0.4, "tri", sweep=-0.7, release=0.9)
    clips["slice"] = noise(0.16, 0.45, seed=8, smooth=0.7, release=1.2)
    # The darkness coming for the knight: a low beating drone under a rising wind, and a heartbeat
    # that quickens towards the hand's grab (8 s; the level starts it about 5 s before the grab).
    drone = mix(tone(55, 8.0, 0.28, "tri", release=6), tone(58, 8.0, 0.22, "sine", release=6),
                tone(110, 8.0, 0.08, "sine", sweep=-0.05, release=6))
    wind = [s * (i / n(8.0)) for i, s in enumerate(noise(8.0, 0.3, seed=9, smooth=0.97, release=8))]
    beats, t = [], 0.0
    while t < 7.6:
        gap = max(0.35, 0.9 - t * 0.07)
        beat = concat(tone(62, 0.09, 0.55, release=0.4), [0.0] * n(0.09), tone(52, 0.11, 0.45, release=0.4))
        beats.extend(beat + [0.0] * max(0, n(gap) - len(beat)))
        t += max(gap, len(beat) / RATE)
    clips["darkness_horror"] = mix(drone, wind, beats)
    for name, samples in clips.items():
        print(write(folder, name, samples))


if __name__ == "__main__":
    main()
