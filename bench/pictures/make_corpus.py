#!/usr/bin/env python3
"""Writes COUNT photo-like 6000 x 4000 JPEGs into FOLDER: soft colour fields,
a few shapes and sensor-like grain, so they compress like real photographs
(several MB each). Usage: make_corpus.py FOLDER [COUNT]"""
import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter

W, H = 6000, 4000


def picture(seed):
    rnd = random.Random(seed)
    # Large soft colour fields: a small random picture blown up smoothly.
    base = Image.new("RGB", (12, 8))
    base.putdata([tuple(rnd.randrange(30, 230) for _ in range(3)) for _ in range(96)])
    img = base.resize((W, H), Image.BICUBIC)
    draw = ImageDraw.Draw(img)
    for _ in range(40):
        x, y = rnd.randrange(W), rnd.randrange(H)
        r = rnd.randrange(60, 700)
        colour = tuple(rnd.randrange(256) for _ in range(3))
        if rnd.random() < 0.5:
            draw.ellipse([x - r, y - r, x + r, y + r], fill=colour)
        else:
            draw.rectangle([x - r, y - r // 2, x + r, y + r // 2], fill=colour)
    img = img.filter(ImageFilter.GaussianBlur(3))
    # Grain: grey noise at a quarter of the resolution, scaled up a little.
    grain = Image.effect_noise((W // 2, H // 2), 24).resize((W, H), Image.BILINEAR)
    grain = Image.merge("RGB", (grain, grain, grain))
    return ImageChops.add(img, grain, scale=1.0, offset=-128)


def main():
    folder = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 25
    os.makedirs(folder, exist_ok=True)
    for i in range(count):
        path = os.path.join(folder, "photo_%02d.jpg" % (i + 1))
        if not os.path.exists(path):
            picture(1000 + i).save(path, quality=92)
        print(path, os.path.getsize(path) // 1024, "KiB", flush=True)


if __name__ == "__main__":
    main()
