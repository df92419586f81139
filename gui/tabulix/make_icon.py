#!/usr/bin/env python3
"""Draws the program icon of tabulix (a small table sheet) and writes tabulix.ico.

Run once by hand when the picture changes: python3 make_icon.py tabulix.ico
The icon holds a 16x16 and a 32x32 picture, 32 bits per pixel with alpha.
"""
import struct
import sys

BLUE = (0x1F, 0x4E, 0x9A, 0xFF)
LIGHT = (0xDC, 0xE8, 0xF8, 0xFF)
WHITE = (0xFF, 0xFF, 0xFF, 0xFF)
GRID = (0x9A, 0xB0, 0xD0, 0xFF)
GREEN = (0x2E, 0x8B, 0x3E, 0xFF)
CLEAR = (0, 0, 0, 0)


def picture(size):
    """Rows of RGBA pixels, top row first."""
    s = size / 32.0
    px = [[CLEAR] * size for _ in range(size)]
    left, top, right, bottom = round(2 * s), round(3 * s), size - 1 - round(2 * s), size - 1 - round(3 * s)
    header = top + max(2, round(6 * s))
    cols = [left + round(10 * s), left + round(19 * s)]
    rows = list(range(header + max(2, round(5 * s)), bottom, max(3, round(5 * s))))
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            edge = x in (left, right) or y in (top, bottom)
            if edge:
                c = BLUE
            elif y < header:
                c = BLUE
            elif x in cols or y in rows or y == header:
                c = GRID
            elif x < cols[0]:
                c = LIGHT
            else:
                c = WHITE
            px[y][x] = c
    # A green tick in the lower right cell: the values are in tolerance.
    for i in range(max(2, round(3 * s))):
        for d in range(max(1, round(2 * s))):
            x, y = right - round(9 * s) + i, bottom - round(5 * s) + i - d
            if 0 <= y < size:
                px[y][x] = GREEN
    for i in range(max(3, round(7 * s))):
        for d in range(max(1, round(2 * s))):
            x, y = right - round(9 * s) + max(2, round(3 * s)) - 1 + i, bottom - round(3 * s) - i - d
            if 0 <= y < size and x < right:
                px[y][x] = GREEN
    return px


def dib(size):
    px = picture(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b''.join(bytes((b, g, r, a)) for row in reversed(px) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    and_mask = bytearray()
    for row in reversed(px):
        bits = bytearray(mask_row)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        and_mask += bits
    return header + xor + bytes(and_mask)


def main(path):
    sizes = [16, 32]
    images = [dib(n) for n in sizes]
    out = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for n, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', n, n, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, 'wb') as f:
        f.write(out + b''.join(images))


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'tabulix.ico')
