#!/usr/bin/env python3
# Draws FILEERROR.png (73 x 80): a dog-eared page crossed out in red, shown in
# place of a picture that cannot be loaded. Run again only to change the drawing.
from PIL import Image, ImageDraw

W, H = 73, 80
FOLD = 16
img = Image.new("RGB", (W, H), (255, 255, 255))
d = ImageDraw.Draw(img)
page = [(4, 2), (W - 5 - FOLD, 2), (W - 5, 2 + FOLD), (W - 5, H - 3), (4, H - 3)]
d.polygon(page, fill=(250, 250, 250), outline=(96, 96, 96))
d.polygon([(W - 5 - FOLD, 2), (W - 5 - FOLD, 2 + FOLD), (W - 5, 2 + FOLD)],
          fill=(210, 210, 210), outline=(96, 96, 96))
for y in range(26, H - 14, 7):  # ruled lines of text
    d.line([(12, y), (W - 13, y)], fill=(190, 190, 200))
cx, cy, r = W // 2, H // 2 + 4, 18
d.line([(cx - r, cy - r), (cx + r, cy + r)], fill=(210, 20, 20), width=6)
d.line([(cx - r, cy + r), (cx + r, cy - r)], fill=(210, 20, 20), width=6)
img.save("FILEERROR.png", optimize=True)
