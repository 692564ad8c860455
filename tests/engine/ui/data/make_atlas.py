#!/usr/bin/env python3
"""Writes the test atlas Square.png (16x8) and its frame list Square.json.

"方块1" (left 8x8): top half red, bottom half blue, so a test can tell up from down.
"框" (right 8x8): a 2-pixel green border around a white centre, for nine-slicing.
"""
import json
import pathlib
import struct
import zlib

WIDTH, HEIGHT = 16, 8
RED, BLUE, GREEN, WHITE = (255, 0, 0, 255), (0, 0, 255, 255), (0, 255, 0, 255), (255, 255, 255, 255)


def pixel(x, y):
    if x < 8:
        return RED if y < 4 else BLUE
    inner = 2 <= x - 8 < 6 and 2 <= y < 6
    return WHITE if inner else GREEN


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(WIDTH)) for y in range(HEIGHT))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)) +
       chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))

here = pathlib.Path(__file__).parent
(here / "Square.png").write_bytes(png)
frames = {"frames": [
    {"name": "方块1", "x": 0, "y": 0, "w": 8, "h": 8, "pivot": [0.5, 0.25]},
    {"name": "框", "x": 8, "y": 0, "w": 8, "h": 8, "border": [2, 2, 2, 2]},
]}
(here / "Square.json").write_text(json.dumps(frames, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")
