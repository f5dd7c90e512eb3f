#!/usr/bin/env python3
"""Synthesizes the game's sound effects into assets/sfx/*.wav (22050 Hz, mono, 16-bit).

Every sound is made from sine partials, shaped noise and envelopes, with a fixed random seed,
so running the tool again gives the same files byte for byte. Only the standard library is
needed. Usage: tools/make-sounds/make_sounds.py [OUTPUT_DIR]
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
PEAK = 0.70  # about -3 dBFS, leaving room when one-shots overlap


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def add(into, sound, at=0.0, gain=1.0):
    """Mixes `sound` into `into` starting at `at` seconds, growing `into` as needed."""
    start = int(at * RATE)
    end = start + len(sound)
    if end > len(into):
        into.extend([0.0] * (end - len(into)))
    for i, s in enumerate(sound):
        into[start + i] += s * gain
    return into


def envelope(n, attack, decay):
    """Fast linear attack, exponential decay with time constant `decay` seconds."""
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        t = i / RATE
        rise = min(1.0, i / a)
        out.append(rise * math.exp(-t / decay))
    return out


def bell(freq, seconds, decay=0.35, partials=((1.0, 1.0), (2.0, 0.35), (3.01, 0.12), (4.2, 0.06))):
    """A struck tone: a few partials, the higher ones dying faster."""
    n = int(seconds * RATE)
    out = [0.0] * n
    for ratio, amp in partials:
        f = freq * ratio
        if f >= RATE / 2:
            continue
        d = decay / (1.0 + 0.8 * (ratio - 1.0))
        env = envelope(n, 0.003, d)
        w = 2.0 * math.pi * f / RATE
        for i in range(n):
            out[i] += amp * env[i] * math.sin(w * i)
    return out


def marimba(freq, seconds, decay=0.18):
    return bell(freq, seconds, decay, ((1.0, 1.0), (3.93, 0.25), (9.2, 0.05)))


def pad(freqs, seconds, attack=0.25, release=0.5, vibrato=4.5):
    """A soft sustained chord that swells in and fades out."""
    n = int(seconds * RATE)
    out = [0.0] * n
    for k, f in enumerate(freqs):
        phase = 0.0
        for i in range(n):
            t = i / RATE
            fm = f * (1.0 + 0.003 * math.sin(2 * math.pi * (vibrato + 0.3 * k) * t))
            phase += 2 * math.pi * fm / RATE
            out[i] += (math.sin(phase) + 0.25 * math.sin(2 * phase)) / len(freqs)
    for i in range(n):
        t = i / RATE
        gain = min(1.0, t / attack) * min(1.0, (seconds - t) / release)
        out[i] *= max(0.0, gain)
    return out


def noise_burst(seconds, decay, cutoff, seed, highpass=False):
    """Noise through a one-pole filter: low-pass for thuds and whooshes, high-pass for clicks."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    env = envelope(n, 0.001, decay)
    alpha = 1.0 - math.exp(-2.0 * math.pi * cutoff / RATE)
    low = 0.0
    out = []
    for i in range(n):
        x = rng.uniform(-1.0, 1.0)
        low += alpha * (x - low)
        out.append((x - low if highpass else low) * env[i])
    return out


def sweep(f0, f1, seconds, decay):
    """A sine gliding from f0 to f1 (exponentially), for sparkles and whooshes."""
    n = int(seconds * RATE)
    env = envelope(n, 0.005, decay)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / max(1, n - 1)
        f = f0 * (f1 / f0) ** t
        phase += 2 * math.pi * f / RATE
        out.append(math.sin(phase) * env[i])
    return out


def note(name):
    """Frequency of a note like 'C5' or 'F#4' (A4 = 440 Hz)."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


def coin(at_pitch=1.0):
    """Two quick bright pings, the classic pick-up figure."""
    s = bell(note("B5") * at_pitch, 0.09, 0.05)
    add(s, bell(note("E6") * at_pitch, 0.30, 0.12), 0.06)
    return s


def finish(sound, fade=0.02, loopable=False):
    """Normalizes to PEAK, fades the ends so nothing clicks; a loop keeps its exact length."""
    peak = max(1e-9, max(abs(s) for s in sound))
    out = [s * PEAK / peak for s in sound]
    fade_in = int(0.002 * RATE)
    for i in range(min(fade_in, len(out))):
        out[i] *= i / fade_in
    if not loopable:
        fade_out = int(fade * RATE)
        for i in range(min(fade_out, len(out))):
            out[-1 - i] *= i / fade_out
    return out


# --- The effects ----------------------------------------------------------------------------


def game_start():
    s = []
    for k, n in enumerate(["C5", "E5", "G5", "C6"]):
        add(s, marimba(note(n), 0.5, 0.2), 0.08 * k, 0.8)
    add(s, pad([note("C4"), note("G4"), note("E5")], 0.7, 0.05, 0.4), 0.0, 0.25)
    return finish(s)


def boss_level_start():
    s = pad([note("A2"), note("E3"), note("A3"), note("C4")], 1.4, 0.35, 0.6)
    for k, n in enumerate(["A4", "C5", "E5", "A5", "C6"]):
        add(s, bell(note(n), 0.6, 0.25), 0.30 + 0.09 * k, 0.55)
    add(s, noise_burst(0.9, 0.35, 600, 11), 0.0, 0.25)
    return finish(s)


def tile_start_touch():
    s = marimba(note("G5"), 0.07, 0.025)
    add(s, noise_burst(0.03, 0.006, 2500, 21, highpass=True), 0.0, 0.3)
    return finish(s, 0.01)


def tile_end_touch():
    s = marimba(note("D5"), 0.10, 0.035)
    add(s, noise_burst(0.06, 0.015, 500, 31), 0.0, 0.7)
    return finish(s, 0.015)


def tile_end_touch_with_coins():
    s = tile_end_touch()
    add(s, coin(), 0.04, 0.8)
    add(s, coin(1.12), 0.16, 0.5)
    return finish(s)


def level_complete():
    s = []
    for k, n in enumerate(["C5", "E5", "G5"]):
        add(s, marimba(note(n), 0.4, 0.15), 0.12 * k, 0.7)
    add(s, pad([note("C5"), note("E5"), note("G5"), note("C6")], 1.1, 0.04, 0.7), 0.36, 0.6)
    add(s, bell(note("C7"), 0.8, 0.3), 0.38, 0.15)
    add(s, bell(note("G6"), 0.8, 0.3), 0.50, 0.12)
    return finish(s, 0.05)


def boss_level_complete():
    s = []
    for k, n in enumerate(["G4", "C5", "E5", "G5", "C6"]):
        add(s, marimba(note(n), 0.45, 0.17), 0.10 * k, 0.7)
    add(s, pad([note("C4"), note("G4"), note("C5"), note("E5"), note("G5")], 1.8, 0.05, 1.0),
        0.50, 0.7)
    for k, n in enumerate(["E6", "G6", "C7", "E7"]):
        add(s, bell(note(n), 0.9, 0.3), 0.55 + 0.12 * k, 0.14)
    add(s, noise_burst(1.2, 0.5, 3000, 41, highpass=True), 0.5, 0.05)
    return finish(s, 0.08)


def boss_step_complete():
    s = []
    for k, n in enumerate(["E5", "G5", "B5"]):
        add(s, marimba(note(n), 0.4, 0.16), 0.09 * k, 0.8)
    add(s, bell(note("E6"), 0.5, 0.2), 0.27, 0.3)
    return finish(s)


def coins_fly():
    s = []
    rng = random.Random(51)
    for k in range(6):
        add(s, coin(1.0 + 0.04 * rng.uniform(-1.0, 1.0) + 0.03 * k), 0.075 * k, 0.9 - 0.08 * k)
    return finish(s)


def gallery_painting_show():
    s = noise_burst(1.1, 0.5, 900, 61)
    # The whoosh swells rather than striking.
    n = len(s)
    for i in range(n):
        t = i / n
        s[i] *= math.sin(math.pi * min(1.0, t * 1.4)) ** 2
    add(s, pad([note("F4"), note("A4"), note("C5"), note("E5")], 1.1, 0.3, 0.6), 0.0, 0.5)
    add(s, bell(note("C6"), 0.7, 0.3), 0.35, 0.25)
    add(s, bell(note("A6"), 0.6, 0.25), 0.45, 0.15)
    return finish(s, 0.1)


def key_take():
    s = sweep(note("C6"), note("C7"), 0.35, 0.3)
    for k, n in enumerate(["E6", "G6", "B6", "E7"]):
        add(s, bell(note(n), 0.4, 0.14), 0.05 + 0.06 * k, 0.45)
    add(s, noise_burst(0.4, 0.15, 4000, 71, highpass=True), 0.05, 0.12)
    return finish(s)


def shop_selecting_painting():
    # One tick in an exact 0.11 s period that has died away before the period ends, so the
    # clip loops seamlessly as the roulette's clatter.
    period = int(0.11 * RATE)
    tick = marimba(note("A5"), 0.05, 0.010)
    add(tick, noise_burst(0.02, 0.004, 3000, 81, highpass=True), 0.0, 0.5)
    s = [0.0] * period
    add(s, tick)
    s = s[:period]
    return finish(s, loopable=True)


def shop_buy_painting():
    s = bell(note("E6"), 0.8, 0.3)
    add(s, bell(note("B6"), 0.7, 0.25), 0.08, 0.6)
    add(s, pad([note("E5"), note("G#5"), note("B5")], 0.8, 0.03, 0.5), 0.12, 0.5)
    add(s, coin(1.2), 0.2, 0.4)
    return finish(s, 0.05)


def chest_open():
    # The latch clacks, the old lid creaks up, and the light inside rings out.
    s = marimba(note("C4"), 0.12, 0.03)
    add(s, noise_burst(0.06, 0.02, 2500, 83), 0.0, 0.5)
    add(s, sweep(note("A2"), note("E3"), 0.35, 0.25), 0.06, 0.35)
    add(s, noise_burst(0.35, 0.18, 900, 89), 0.06, 0.25)
    for k, n in enumerate(["C6", "E6", "G6", "C7"]):
        add(s, bell(note(n), 0.7, 0.3), 0.32 + 0.05 * k, 0.42)
    add(s, pad([note("C5"), note("E5"), note("G5")], 0.9, 0.05, 0.6), 0.34, 0.3)
    add(s, noise_burst(0.5, 0.3, 5000, 97, highpass=True), 0.34, 0.08)
    return finish(s, 0.05)


def gift_box_open():
    # Paper and ribbon torn loose, then a rising run of bells as the painting comes out.
    s = noise_burst(0.25, 0.1, 3500, 101, highpass=True)
    add(s, noise_burst(0.2, 0.08, 1800, 103), 0.08, 0.6)
    for k, n in enumerate(["G5", "C6", "E6", "G6", "C7"]):
        add(s, bell(note(n), 0.8, 0.32), 0.2 + 0.07 * k, 0.4)
    add(s, pad([note("C5"), note("E5"), note("G5"), note("C6")], 1.2, 0.1, 0.7), 0.3, 0.35)
    return finish(s, 0.06)


EFFECTS = {
    "GameStart": game_start,
    "BossLevelStart": boss_level_start,
    "TileStartTouch": tile_start_touch,
    "TileEndTouch": tile_end_touch,
    "TileEndTouchWithCoins": tile_end_touch_with_coins,
    "LevelComplete": level_complete,
    "BossLevelComplete": boss_level_complete,
    "BossStepComplete": boss_step_complete,
    "CoinsFly": coins_fly,
    "GalleryPaintingShow": gallery_painting_show,
    "KeyTake": key_take,
    "ShopSelectingPainting": shop_selecting_painting,
    "ShopBuyPainting": shop_buy_painting,
    "ChestOpen": chest_open,
    "GiftBoxOpen": gift_box_open,
}


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = b"".join(
            struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples
        )
        w.writeframes(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "sfx")
    os.makedirs(out_dir, exist_ok=True)
    for name, make in EFFECTS.items():
        samples = make()
        path = os.path.join(out_dir, name + ".wav")
        write_wav(path, samples)
        print(f"{name}.wav  {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
