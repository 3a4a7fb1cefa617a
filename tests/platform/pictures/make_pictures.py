#!/usr/bin/env python3
"""Makes the damaged and oversized pictures the picture reader's tests read.

gamma_past_the_end.png (183 bytes): a sound 3 x 3 header, then a gAMA chunk
that declares 524,292 bytes although the file ends 142 bytes later (what a
whole picture would hold follows it). cover_8000x8000.png: a complete
8000 x 8000 two-colour picture of a few kilobytes.
"""
import struct
import zlib


def chunk(kind, data):
    return (struct.pack('>I', len(data)) + kind + data +
            struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))


SIGNATURE = b'\x89PNG\r\n\x1a\n'

png = SIGNATURE + chunk(b'IHDR', struct.pack('>IIBBBBB', 3, 3, 8, 6, 0, 0, 0))
png += struct.pack('>I', 524292) + b'gAMA' + struct.pack('>I', 45455)
raw = b''.join(b'\x00' + bytes([200, 80, 40, 255] * 3) for _ in range(3))
png += chunk(b'tEXt', b'Comment\x00' + b'x' * 44)
png += chunk(b'IDAT', zlib.compress(raw, 0))
png += chunk(b'IEND', b'')
assert len(png) == 183
open('gamma_past_the_end.png', 'wb').write(png)

side = 8000
png = SIGNATURE + chunk(b'IHDR', struct.pack('>IIBBBBB', side, side, 1, 3, 0, 0, 0))
png += chunk(b'PLTE', bytes([0x2B, 0x2B, 0x2B, 0xFF, 0xF6, 0xE0]))
png += chunk(b'IDAT', zlib.compress((b'\x00' + bytes(side // 8)) * side, 9))
png += chunk(b'IEND', b'')
open('cover_8000x8000.png', 'wb').write(png)
