#!/usr/bin/python3
# Writes the raster fuzzer's seed inputs (corpus/) in the byte layout that
# raster_fuzzer.cpp reads: setup, width, rows, extra pitch, drop-out mode,
# shift (two i16, or two i32 when setup bit 0x20), contour count, the point
# count of each contour, a bad-end marker (0xFF), then per point x, y (i16,
# or i32 when scale bits (setup >> 2) & 7 are 7) and a flag byte.
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus')


def seed(name, setup, w, h, extra, mode, dx, dy, contours, bad=0, big=False):
    b = bytes([setup, w, h, extra, mode])
    b += struct.pack('>ii', dx, dy) if setup & 0x20 else struct.pack('>hh', dx, dy)
    b += bytes([len(contours)])
    for c in contours:
        b += bytes([len(c)])
    b += bytes([bad])
    for c in contours:
        for (x, y, on) in c:
            b += struct.pack('>ii', x, y) if big else struct.pack('>hh', x, y)
            b += bytes([on])
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(b)


seed('square_hole', 0x03, 20, 20, 1, 1, 0, 0,
     [[(64, 64, 1), (64, 1000, 1), (1000, 1000, 1), (1000, 64, 1)],
      [(300, 300, 1), (700, 300, 1), (700, 700, 1), (300, 700, 1)]])
seed('circle_off', 0x01, 40, 30, 0, 2, 32, -16,
     [[(100, 100, 0), (100, 1800, 0), (1800, 1800, 0), (1800, 100, 0)]])
seed('stem_nostubs', 0x03, 8, 8, 0, 6, 0, 0,
     [[(134, 45, 1), (134, 275, 1), (154, 275, 1), (154, 45, 1)]])
seed('huge', 0x3F, 30, 30, 2, 1, 0x7fffff00, -0x7fffff00,
     [[(-2**31, -2**31, 1), (2**31 - 1, 5, 0), (3, 2**31 - 1, 1), (-2**31, 7, 1)]], big=True)
seed('bad_end', 0x02, 10, 10, 0, 0, 0, 0, [[(0, 0, 1), (300, 300, 1), (300, 0, 1)]], bad=0xFF)
# Found by fuzzing: an outline in the target that leaves every row without a
# cell (a line there and back) once made the gray sort step past an empty
# array.
seed('no_cells', 0x00, 12, 9, 0, 0, 0, 0, [[(70, 70, 1), (400, 300, 1)]])
