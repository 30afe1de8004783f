#!/usr/bin/python3
# Writes the thumbnail reader's seed PNGs: small pictures in each colour type
# with the text chunks thumbnail caches carry (tEXt, zTXt, iTXt).
import os
import struct
import zlib

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "thumbnailpng")


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(name, width, height, colour, depth, rows, extra=b""):
    head = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0)
    raw = b"".join(b"\0" + row for row in rows)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + extra +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)


def row(pixels):
    return bytes(value for pixel in pixels for value in pixel)


texts = (chunk(b"tEXt", b"Thumb::URI\0file:///photos/a.jpg") +
         chunk(b"tEXt", b"Thumb::MTime\x001700000000") +
         chunk(b"zTXt", b"Thumb::Size\0\0" + zlib.compress(b"123456")) +
         chunk(b"iTXt", "Thumb::Title\0\0\0\0\0Ærø ☀".encode("utf-8")))
png("rgb_text.png", 4, 3, 2, 8, [row([(x * 60, y * 80, 128) for x in range(4)]) for y in range(3)], texts)
png("rgba.png", 3, 2, 6, 8, [row([(x * 80, 0, 255, x * 120) for x in range(3)]) for _ in range(2)])
png("grey16.png", 2, 2, 0, 16, [b"\x00\x00\xff\xff", b"\x80\x00\x40\x00"])
png("grey_alpha.png", 2, 2, 4, 8, [b"\x10\xff\x20\x80", b"\x30\x00\x40\xff"])
png("palette_trns.png", 4, 1, 3, 2, [b"\x1b"],
    chunk(b"PLTE", b"\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff") + chunk(b"tRNS", b"\x00\x80"))
