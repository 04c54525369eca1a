#!/usr/bin/env python3
"""Writes the game's pictures (PNG) and sounds (WAV) under resources/, with the standard library only.

Every file is drawn or synthesised here from simple shapes and waves, so the output is the same on
every run: run it again after changing it and commit what it writes.
    python3 scripts/make-assets.py [resources-folder]
"""
import math
import os
import random
import struct
import sys
import wave
import zlib

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")


# ----------------------------------------------------------------------------------------------
# Pictures

class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def blend(self, x, y, c, cover=1.0):
        if 0 <= x < self.w and 0 <= y < self.h and cover > 0:
            p = self.px[y * self.w + x]
            a = (c[3] / 255.0) * min(cover, 1.0)
            out_a = a + (p[3] / 255.0) * (1 - a)
            if out_a <= 0:
                return
            for i in range(3):
                p[i] = int(round((c[i] * a + p[i] * (p[3] / 255.0) * (1 - a)) / out_a))
            p[3] = int(round(out_a * 255))

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)))):
                self.blend(x, y, c)

    def ellipse(self, cx, cy, rx, ry, c):
        for y in range(max(0, int(cy - ry - 1)), min(self.h, int(cy + ry + 2))):
            for x in range(max(0, int(cx - rx - 1)), min(self.w, int(cx + rx + 2))):
                d = math.hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry)
                self.blend(x, y, c, (1.0 - d) * min(rx, ry) + 0.5)

    def circle(self, cx, cy, r, c):
        self.ellipse(cx, cy, r, r, c)

    def line(self, x0, y0, x1, y1, width, c):
        minx, maxx = int(min(x0, x1) - width - 1), int(max(x0, x1) + width + 2)
        miny, maxy = int(min(y0, y1) - width - 1), int(max(y0, y1) + width + 2)
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1.0
        for y in range(max(0, miny), min(self.h, maxy)):
            for x in range(max(0, minx), min(self.w, maxx)):
                px, py = x + 0.5, y + 0.5
                t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / length2))
                d = math.hypot(px - (x0 + t * dx), py - (y0 + t * dy))
                self.blend(x, y, c, width / 2.0 - d + 0.5)

    def polygon(self, points, c):
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            cy = y + 0.5
            xs = []
            for i in range(len(points)):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % len(points)]
                if (ay <= cy < by) or (by <= cy < ay):
                    xs.append(ax + (cy - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(max(0, int(xs[i] + 0.5)), min(self.w, int(xs[i + 1] + 0.5))):
                    self.blend(x, y, c)

    def mirrored(self):
        out = Canvas(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                out.px[y * self.w + x] = list(self.px[y * self.w + self.w - 1 - x])
        return out

    def rotated(self, degrees, cx, cy):
        out = Canvas(self.w, self.h)
        a = math.radians(degrees)
        ca, sa = math.cos(a), math.sin(a)
        for y in range(self.h):
            for x in range(self.w):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                sx, sy = int(cx + dx * ca + dy * sa), int(cy - dx * sa + dy * ca)
                if 0 <= sx < self.w and 0 <= sy < self.h:
                    out.px[y * self.w + x] = list(self.px[sy * self.w + sx])
        return out

    def save(self, path):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                raw.extend(self.px[y * self.w + x])

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        write(path, png)


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


# The fighters: name, robe colour, sash colour, hair colour. The last one is the hidden fighter.
FIGHTERS = [
    ("kenji", (178, 34, 34, 255), (250, 210, 60, 255), (30, 20, 20, 255)),
    ("hanzo", (40, 70, 160, 255), (220, 220, 230, 255), (20, 20, 30, 255)),
    ("yuki", (235, 235, 240, 255), (220, 90, 140, 255), (60, 40, 90, 255)),
    ("ronin", (70, 70, 75, 255), (150, 110, 60, 255), (120, 120, 120, 255)),
    ("oni", (110, 30, 140, 255), (240, 190, 40, 255), (200, 30, 30, 255)),
]
POSES = ["idle", "steady", "attack", "die", "miss"]
SKIN = (238, 200, 160, 255)
STEEL = (215, 220, 230, 255)
HILT = (60, 40, 30, 255)
W, H = 160, 200  # a fighter's picture; it faces right, feet at the bottom


def fighter(robe, sash, hair, pose, s=1.0, ox=0.0, oy=0.0):
    """Draws one pose of a fighter (facing right) on a new canvas."""
    c = Canvas(int(W * s), int(H * s))
    P = lambda x, y: (ox + x * s, oy + y * s)

    def line(a, b, w, col):
        (x0, y0), (x1, y1) = P(*a), P(*b)
        c.line(x0, y0, x1, y1, w * s, col)

    lean = {"idle": 0, "steady": 8, "attack": 14, "die": 0, "miss": -14}[pose]
    base = 52 if pose == "attack" else 70
    hip = (base + lean * 0.3, 140)
    neck = (base + lean, 70)
    # legs
    stance = {"idle": 16, "steady": 26, "attack": 36, "die": 16, "miss": 20}[pose]
    line(hip, (hip[0] - stance, 195), 14, (40, 30, 30, 255))
    line(hip, (hip[0] + stance, 195), 14, (40, 30, 30, 255))
    # robe: a trapezoid from the shoulders to below the hips
    pts = [P(neck[0] - 24, neck[1]), P(neck[0] + 24, neck[1]), P(hip[0] + 34, 165), P(hip[0] - 34, 165)]
    c.polygon(pts, robe)
    line((hip[0] - 30, 128), (hip[0] + 30, 128), 8, sash)
    # head and hair
    hx, hy = neck[0] + lean * 0.3, neck[1] - 26
    c.circle(*P(hx, hy), 20 * s, SKIN)
    c.ellipse(*P(hx - 4, hy - 12), 21 * s, 11 * s, hair)
    c.circle(*P(hx - 6, hy - 26), 7 * s, hair)
    c.circle(*P(hx + 9, hy - 2), 2.5 * s, (20, 20, 20, 255))
    # arms and sword
    shoulder = (neck[0] + 6, neck[1] + 10)
    if pose == "idle":
        hand = (shoulder[0] + 18, 120)
        line(shoulder, hand, 10, robe)
        line(hand, (hand[0] - 30, hand[1] + 20), 5, HILT)
        line((hand[0] - 30, hand[1] + 20), (hand[0] - 90, hand[1] + 38), 4, (50, 50, 60, 255))
    elif pose == "steady":
        hand = (shoulder[0] + 22, 112)
        line(shoulder, hand, 10, robe)
        line(hand, (hand[0] - 14, hand[1] + 8), 6, HILT)
        line((hand[0] - 14, hand[1] + 8), (hand[0] - 86, hand[1] + 30), 5, (50, 50, 60, 255))
    elif pose == "attack":
        hand = (shoulder[0] + 26, shoulder[1] + 8)
        line(shoulder, hand, 10, robe)
        line(hand, (hand[0] + 10, hand[1] - 2), 6, HILT)
        line((hand[0] + 10, hand[1] - 2), (W - 3, hand[1] - 22), 5, STEEL)
    elif pose == "miss":
        hand = (shoulder[0] - 20, shoulder[1] + 30)
        line(shoulder, hand, 10, robe)
        line((hand[0] + 30, 190), (hand[0] + 100, 186), 5, STEEL)
    else:  # die: drawn standing, then laid down
        hand = (shoulder[0] + 10, shoulder[1] + 40)
        line(shoulder, hand, 10, robe)
    return c


def fallen(robe, sash, hair):
    """The death pose: the standing figure, smaller, laid on its back on the floor."""
    big = Canvas(220, 220)
    small = fighter(robe, sash, hair, "die", s=0.75)
    for y in range(small.h):
        for x in range(small.w):
            big.px[(y + 35) * 220 + x + 50] = list(small.px[y * small.w + x])
    big = big.rotated(-90, 110, 110)
    rows = [y for y in range(220) if any(big.px[y * 220 + x][3] for x in range(220))]
    out = Canvas(W, H)
    shift = 192 - rows[-1]
    for y in rows:
        for x in range(220):
            tx = x - 30
            if 0 <= tx < W and 0 <= y + shift < H and big.px[y * 220 + x][3]:
                out.px[(y + shift) * W + tx] = list(big.px[y * 220 + x])
    out.ellipse(W * 0.5, 194, W * 0.42, 5, (140, 20, 20, 200))
    return out


def portrait(robe, sash, hair, size):
    """A head-and-shoulders picture on a round backdrop of the robe's colour."""
    c = Canvas(size, size)
    c.circle(size / 2, size / 2, size / 2 - 1, tuple(int(v * 0.45) for v in robe[:3]) + (255,))
    f = fighter(robe, sash, hair, "idle", s=size / 110.0)
    dx, dy = int(size * 0.5 - 70 * size / 110.0 - 6 * size / 110.0), int(size * 0.72 - 60 * size / 110.0)
    for y in range(f.h):
        for x in range(f.w):
            p = f.px[y * f.w + x]
            if p[3]:
                tx, ty = x + dx, y + dy
                if (tx + 0.5 - size / 2) ** 2 + (ty + 0.5 - size / 2) ** 2 < (size / 2 - 2) ** 2:
                    c.blend(tx, ty, p)
    return c


def make_pictures():
    for name, robe, sash, hair in FIGHTERS:
        for pose in POSES:
            art = fallen(robe, sash, hair) if pose == "die" else fighter(robe, sash, hair, pose)
            art.save("Sprites/Fighters/%s_%s.png" % (name, pose))
            art.mirrored().save("Sprites/Fighters/%s_%s_left.png" % (name, pose))
        portrait(robe, sash, hair, 96).save("Sprites/Fighters/%s_square.png" % name)
        portrait(robe, sash, hair, 160).save("Sprites/Fighters/%s_portrait.png" % name)

    # The duel ground: an evening sky over hills, a red sun and a wooden floor.
    bw, bh = 270, 480  # drawn at half size, shown stretched over the screen
    bg = Canvas(bw, bh)
    for y in range(bh):
        t = y / bh
        col = (int(250 - 90 * t), int(170 - 60 * t), int(120 - 10 * t), 255) if t < 0.62 else (110, 70, 45, 255)
        for x in range(bw):
            bg.px[y * bw + x] = list(col)
    bg.circle(bw * 0.5, bh * 0.36, 48, (220, 60, 50, 255))
    bg.polygon([(0, bh * 0.62), (0, bh * 0.5), (60, bh * 0.44), (120, bh * 0.52), (190, bh * 0.42),
                (bw, bh * 0.5), (bw, bh * 0.62)], (90, 60, 90, 255))
    for i in range(8):
        y = bh * 0.62 + i * 23
        bg.rect(0, y, bw, y + 2, (85, 52, 33, 255))
    bg.save("Sprites/UI/background.png")

    menu = Canvas(bw, bh)
    for y in range(bh):
        t = y / bh
        for x in range(bw):
            menu.px[y * bw + x] = [int(30 + 20 * t), int(20 + 10 * t), int(40 + 30 * t), 255]
    menu.circle(bw * 0.5, bh * 0.3, 70, (200, 40, 40, 255))
    for i in range(12):
        a = i * math.pi / 6
        menu.line(bw * 0.5, bh * 0.3, bw * 0.5 + math.cos(a) * 130, bh * 0.3 + math.sin(a) * 130, 2,
                  (200, 40, 40, 90))
    menu.save("Sprites/UI/menu_background.png")

    circle = Canvas(256, 256)
    circle.circle(128, 128, 127, (255, 255, 255, 255))
    circle.save("Sprites/UI/circle.png")

    square = Canvas(48, 48)
    square.rect(4, 4, 44, 44, (255, 255, 255, 255))
    square.save("Sprites/UI/square.png")
    frame = Canvas(48, 48)
    frame.rect(0, 0, 48, 48, (255, 255, 255, 255))
    frame.rect(5, 5, 43, 43, (0, 0, 0, 0))
    for y in range(5, 43):
        for x in range(5, 43):
            frame.px[y * 48 + x] = [0, 0, 0, 0]
    frame.save("Sprites/UI/frame.png")

    petal = Canvas(16, 16)
    petal.ellipse(8, 8, 7, 4, (250, 180, 200, 255))
    petal.save("Sprites/UI/petal.png")

    spark = Canvas(64, 64)
    for i in range(8):
        a = i * math.pi / 4
        spark.line(32, 32, 32 + math.cos(a) * 30, 32 + math.sin(a) * 30, 4, (255, 240, 160, 255))
    spark.circle(32, 32, 10, (255, 255, 255, 255))
    spark.save("Sprites/UI/spark.png")

    locked = Canvas(96, 96)
    locked.rect(0, 0, 96, 96, (40, 35, 45, 255))
    locked.rect(28, 44, 68, 76, (160, 160, 170, 255))
    locked.line(36, 44, 36, 30, 6, (160, 160, 170, 255))
    locked.line(60, 44, 60, 30, 6, (160, 160, 170, 255))
    locked.line(36, 30, 60, 30, 6, (160, 160, 170, 255))
    locked.save("Sprites/UI/mystery_locked.png")
    unlocked = portrait(*FIGHTERS[-1][1:], 96)
    for i in range(96):
        for d in range(3):
            for (x, y) in ((i, d), (i, 95 - d), (d, i), (95 - d, i)):
                unlocked.px[y * 96 + x] = [240, 190, 40, 255]
    unlocked.save("Sprites/UI/mystery_unlocked.png")

    globe = Canvas(96, 96)
    globe.rect(0, 0, 96, 96, (30, 60, 70, 255))
    globe.circle(48, 48, 30, (120, 200, 220, 255))
    globe.line(18, 48, 78, 48, 3, (30, 60, 70, 255))
    globe.line(48, 18, 48, 78, 3, (30, 60, 70, 255))
    globe.ellipse(48, 48, 14, 30, (120, 200, 220, 0))
    for a in range(0, 360, 4):
        r = math.radians(a)
        globe.circle(48 + math.cos(r) * 14, 48 + math.sin(r) * 30, 1.6, (30, 60, 70, 255))
    globe.save("Sprites/UI/website.png")


# ----------------------------------------------------------------------------------------------
# Sounds

RATE = 16000


def save_wav(path, samples, rate=RATE):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.85 / peak if peak > 0.85 else 1.0
    data = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * scale)) * 32767)) for s in samples)
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with wave.open(full, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(into, sound, at):
    start = int(at * RATE)
    if len(into) < start + len(sound):
        into.extend([0.0] * (start + len(sound) - len(into)))
    for i, s in enumerate(sound):
        into[start + i] += s
    return into


def tone(freq, seconds, shape="sine", attack=0.01, decay=4.0, volume=0.5):
    out = []
    n = int(seconds * RATE)
    for i in range(n):
        t = i / RATE
        ph = (freq * t) % 1.0
        if shape == "sine":
            v = math.sin(2 * math.pi * ph)
        elif shape == "square":
            v = 1.0 if ph < 0.5 else -1.0
        else:  # plucked: a sine with its octave
            v = math.sin(2 * math.pi * ph) + 0.4 * math.sin(4 * math.pi * ph)
        env = min(1.0, t / attack) * math.exp(-decay * t)
        out.append(v * env * volume)
    return out


def noise(seconds, decay, volume, rng, lowpass=0.5):
    out, prev = [], 0.0
    for i in range(int(seconds * RATE)):
        prev = prev + lowpass * (rng.uniform(-1, 1) - prev)
        out.append(prev * volume * math.exp(-decay * i / RATE))
    return out


def drum(rng):
    out = []
    for i in range(int(0.5 * RATE)):
        t = i / RATE
        f = 55 + 70 * math.exp(-18 * t)
        out.append(math.sin(2 * math.pi * f * t) * math.exp(-7 * t) * 0.9)
    return mix(out, noise(0.08, 40, 0.3, rng), 0)


def melody(notes, beat, shape, volume=0.35):
    out = []
    for k, n in enumerate(notes):
        if n is not None:
            mix(out, tone(n, beat * 1.8, shape, decay=3.0, volume=volume), k * beat)
    return out + silence(0.0)


# Voices: a pulse train through vowel resonators, one syllable per (vowel, pitch, length).
VOWELS = {"a": (800, 1200), "e": (500, 1900), "i": (300, 2300), "o": (500, 900), "u": (350, 800)}


def resonator(samples, freq, bandwidth):
    r = math.exp(-math.pi * bandwidth / RATE)
    a1, a2 = -2 * r * math.cos(2 * math.pi * freq / RATE), r * r
    y1 = y2 = 0.0
    out = []
    for x in samples:
        y = x - a1 * y1 - a2 * y2
        out.append(y)
        y2, y1 = y1, y
    return out


def voice(syllables, base=140):
    out = []
    at = 0.0
    for vowel, pitch, length in syllables:
        n = int(length * RATE)
        src, ph = [], 0.0
        for i in range(n):
            f = base * pitch * (1 + 0.03 * math.sin(2 * math.pi * 5 * i / RATE))
            ph += f / RATE
            pulse = 1.0 if ph % 1.0 < 0.08 else 0.0
            env = min(1.0, i / (0.02 * RATE)) * min(1.0, (n - i) / (0.04 * RATE))
            src.append(pulse * env)
        f1, f2 = VOWELS[vowel]
        s = [a + 0.6 * b for a, b in zip(resonator(src, f1, 90), resonator(src, f2, 120))]
        mix(out, [v * 0.02 for v in s], at)
        at += length * 0.95
    return out + silence(0.05)


def make_sounds():
    rng = random.Random(7)
    a4 = 440.0
    note = lambda k: a4 * 2 ** (k / 12.0)
    penta = [note(k) for k in (-9, -7, -5, -2, 0, 3, 5, 7)]
    menu = melody([penta[i] if i >= 0 else None for i in (0, 2, 4, 3, 2, -1, 4, 5, 7, 5, 4, 2, 3, 2, 0, -1)],
                  0.25, "pluck")
    for k in range(4):
        mix(menu, tone(note(-21), 0.9, "sine", decay=2, volume=0.25), k * 1.0)
    save_wav("Sounds/Music/menu.wav", menu[: int(4.0 * RATE)])
    select = melody([penta[i] if i >= 0 else None for i in (4, 5, 6, 5, 4, 2, 4, -1, 2, 3, 4, 3, 2, 0, 1, -1)],
                    0.25, "square", volume=0.15)
    save_wav("Sounds/Music/character_selection.wav", select[: int(4.0 * RATE)])

    drums = []
    for at in (0.0, 0.3, 0.6):
        mix(drums, drum(rng), at)
    save_wav("Sounds/Effects/ready_drums.wav", drums)

    clash = []
    for f, d in ((2630, 6), (3710, 7), (4980, 9), (1720, 5), (6120, 11)):
        mix(clash, tone(f, 0.7, "sine", attack=0.001, decay=d, volume=0.25), 0)
    mix(clash, noise(0.12, 30, 0.6, rng, lowpass=0.9), 0)
    save_wav("Sounds/Effects/swords_collision.wav", clash)

    miss = []
    for i in range(int(0.45 * RATE)):
        t = i / RATE
        miss.append(math.sin(2 * math.pi * (300 - 420 * t) * t) * math.exp(-5 * t) * 0.6)
    save_wav("Sounds/Effects/miss_hit.wav", miss)

    for k in range(3):
        swing = []
        n = int((0.22 + 0.04 * k) * RATE)
        prev = 0.0
        for i in range(n):
            t = i / n
            cut = 0.05 + 0.6 * math.sin(math.pi * t)
            prev = prev + cut * (rng.uniform(-1, 1) - prev)
            swing.append(prev * math.sin(math.pi * t) * 0.8)
        save_wav("Sounds/Effects/swing_%d.wav" % (k + 1), swing)

    save_wav("Sounds/Voices/title_1.wav", voice([("a", 1.0, 0.18), ("u", 1.2, 0.2), ("e", 1.1, 0.16), ("o", 0.9, 0.4)]))
    save_wav("Sounds/Voices/title_2.wav", voice([("o", 1.3, 0.2), ("e", 1.1, 0.18), ("a", 0.9, 0.45)]))
    save_wav("Sounds/Voices/select_your_frunkel.wav",
             voice([("e", 1.1, 0.14), ("e", 1.2, 0.14), ("o", 1.0, 0.14), ("u", 1.2, 0.18), ("a", 1.3, 0.16),
                    ("e", 1.0, 0.35)]))
    names = {"kenji": [("e", 1.2, 0.2), ("i", 1.0, 0.35)], "hanzo": [("a", 1.1, 0.22), ("o", 0.9, 0.35)],
             "yuki": [("u", 1.3, 0.22), ("i", 1.1, 0.3)], "ronin": [("o", 1.0, 0.22), ("i", 1.2, 0.32)],
             "oni": [("o", 0.8, 0.3), ("i", 0.7, 0.4)]}
    for name, syl in names.items():
        save_wav("Sounds/Voices/name_%s.wav" % name, voice(syl))
    save_wav("Sounds/Voices/round_win.wav", voice([("a", 1.0, 0.2), ("u", 1.1, 0.2), ("i", 1.4, 0.4)]))
    save_wav("Sounds/Voices/match_win.wav",
             voice([("a", 1.2, 0.18), ("e", 1.3, 0.18), ("i", 1.5, 0.5), ("o", 1.1, 0.3)], base=120))


if __name__ == "__main__":
    make_pictures()
    make_sounds()
    print("wrote the pictures and sounds under", os.path.abspath(ROOT))
