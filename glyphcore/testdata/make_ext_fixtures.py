#!/usr/bin/python3
"""Makes the test fonts of the embedded-bitmap, glyph-name and kerning
extensions. Run with Debian's python3 (fontTools):

    /usr/bin/python3 glyphcore/testdata/make_ext_fixtures.py glyphcore/testdata

The fonts are committed; the tests never need fontTools. 'EBLC', 'EBDT',
'kern' and the 'post' tables other than format 2 are built byte by byte
here, so that each field is exactly what the tests expect.

  sbit.ttf              four strikes: 12 ppem 1-bit (every index format
                        1-5, image formats 1, 2, 5, 6, 7, 8, 9, nested and
                        clipped composites, a self-including composite,
                        short data, a missing component, an unknown image
                        format), 16 ppem 8-bit with vertical metrics, 20 ppem
                        2-bit, 24 ppem 4-bit; 'post' format 2; a Windows
                        'kern' with a format 0 and a format 2 subtable
  post1.ttf             'post' format 1 over 260 glyphs; an Apple 'kern'
                        (format 0 horizontal, format 0 cross-stream
                        vertical, format 2, format 1)
  post25.ttf            'post' format 2.5
  post3.ttf             'post' format 3
  bench_sbit.ttf        for the benchmark: 600 glyphs of 10 x 16 pixels in a
                        16 ppem 1-bit strike (index format 3, image format
                        1) and a 17 ppem 8-bit one (index 1, image 2)
  damaged/sbit_index.ttf  sbit.ttf with the 12 ppem strike's index array
                        past the table
  damaged/post_names.ttf  'post' format 2: a name index past the strings, a
                        string past the table
  damaged/kern.ttf      a format 0 subtable announcing more pairs than the
                        table holds
"""
import io
import os
import struct
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.standardGlyphOrder import standardGlyphOrder
from fontTools.ttLib.tables.DefaultTable import DefaultTable

UPEM = 1000
# The same fonts, byte for byte, on every run.
os.environ["SOURCE_DATE_EPOCH"] = "1700000000"


def square():
    pen = TTGlyphPen(None)
    pen.moveTo((100, 0))
    pen.lineTo((100, 700))
    pen.lineTo((500, 700))
    pen.lineTo((500, 0))
    pen.closePath()
    return pen.glyph()


def build(names, raw_tables=(), post_names=True):
    fb = FontBuilder(UPEM, isTTF=True)
    fb.setupGlyphOrder(names)
    cmap = {0x41 + i: n for i, n in enumerate(names[1:27])}
    fb.setupCharacterMap(cmap)
    fb.setupGlyf({n: square() for n in names})
    fb.setupHorizontalMetrics({n: (600, 100) for n in names})
    fb.setupHorizontalHeader(ascent=900, descent=-300)
    fb.setupNameTable({"familyName": "Extensions", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=900, usWinDescent=300)
    fb.setupPost(keepGlyphNames=post_names)
    for tag, data in raw_tables:
        t = DefaultTable(tag)
        t.data = data
        fb.font[tag] = t
    buf = io.BytesIO()
    fb.font.save(buf)
    return buf.getvalue()


# ---------------------------------------------------------------------------
# Embedded bitmaps.

def pic(*rows):
    """A 1-bit picture from rows of '.' and '#'."""
    return [[1 if c == "#" else 0 for c in row] for row in rows]


def pack(pixels, depth, padded):
    """Pixels, most significant bits first; padded: each line on whole bytes."""
    bits = []
    out = bytearray()

    def flush():
        while len(bits) % 8:
            bits.append(0)
        for i in range(0, len(bits), 8):
            out.append(int("".join(map(str, bits[i:i + 8])), 2))
        bits.clear()

    for row in pixels:
        for v in row:
            bits.extend((v >> (depth - 1 - b)) & 1 for b in range(depth))
        if padded:
            flush()
    flush()
    return bytes(out)


def small(h, w, bx, by, adv):
    return struct.pack(">BBbbB", h, w, bx, by, adv)


def big(h, w, hbx, hby, hadv, vbx, vby, vadv):
    return struct.pack(">BBbbBbbB", h, w, hbx, hby, hadv, vbx, vby, vadv)


def composite(components):
    return struct.pack(">H", len(components)) + b"".join(struct.pack(">Hbb", g, x, y) for g, x, y in components)


def line_metrics(ascender, descender, width):
    return struct.pack(">bbBbbbbbbbbb", ascender, descender, width, 1, 1, 0, 0, 0, 0, 0, 0, 0)


class Range:
    """One index subtable: images (glyph -> bytes, ascending), and for
    index formats 2 and 5 the shared big metrics."""

    def __init__(self, index_format, image_format, images, metrics=None, first=None, last=None):
        self.index_format = index_format
        self.image_format = image_format
        self.images = images
        self.metrics = metrics
        glyphs = sorted(images)
        self.first = glyphs[0] if first is None else first
        self.last = glyphs[-1] if last is None else last


def build_sbit(strikes):
    """strikes: [(ppem, depth, flags, hori, vert, [Range])]: the 'EBLC' and
    'EBDT' bytes."""
    ebdt = bytearray(struct.pack(">I", 0x00020000))
    records = []
    blocks = []  # per strike: the index subtable array and its subtables
    for ppem, depth, flags, hori, vert, ranges in strikes:
        subtables = []
        for r in ranges:
            image_offset = len(ebdt)
            glyphs = sorted(r.images)
            offsets = {}
            for g in glyphs:
                offsets[g] = len(ebdt) - image_offset
                ebdt += r.images[g]
            end = len(ebdt) - image_offset
            head = struct.pack(">HHI", r.index_format, r.image_format, image_offset)
            if r.index_format in (1, 3):
                table = []
                for g in range(r.first, r.last + 2):
                    table.append(offsets.get(g, None))
                # A glyph without an image has the next one's offset.
                nxt = end
                for i in range(len(table) - 1, -1, -1):
                    if table[i] is None:
                        table[i] = nxt
                    nxt = table[i]
                table[-1] = end
                fmt = ">I" if r.index_format == 1 else ">H"
                body = b"".join(struct.pack(fmt, o) for o in table)
                if len(body) % 4:
                    body += b"\0\0"
            elif r.index_format == 2:
                size = len(r.images[glyphs[0]])
                body = struct.pack(">I", size) + r.metrics
            elif r.index_format == 4:
                body = struct.pack(">I", len(glyphs))
                body += b"".join(struct.pack(">HH", g, offsets[g]) for g in glyphs)
                body += struct.pack(">HH", 0, end)
            elif r.index_format == 5:
                size = len(r.images[glyphs[0]])
                body = struct.pack(">I", size) + r.metrics + struct.pack(">I", len(glyphs))
                body += b"".join(struct.pack(">H", g) for g in glyphs)
                if len(body) % 4:
                    body += b"\0\0"
            subtables.append((r, head + body))
        array = bytearray()
        data = bytearray()
        array_size = 8 * len(subtables)
        for r, sub in subtables:
            array += struct.pack(">HHI", r.first, r.last, array_size + len(data))
            data += sub
        blocks.append(bytes(array + data))
        start = min(r.first for r in ranges)
        end = max(r.last for r in ranges)
        records.append((len(subtables), len(data), hori, vert, start, end, ppem, depth, flags))

    eblc = bytearray(struct.pack(">HHI", 2, 0, len(strikes)))
    offset = 8 + 48 * len(strikes)
    for (count, size, hori, vert, start, end, ppem, depth, flags), block in zip(records, blocks):
        eblc += struct.pack(">IIII", offset, size, count, 0) + hori + vert
        eblc += struct.pack(">HHBBBb", start, end, ppem, ppem, depth, flags)
        offset += len(block)
    for block in blocks:
        eblc += block
    return bytes(eblc), bytes(ebdt)


P1 = pic("#...#", ".#.#.", "..#..")
P2 = pic("##........", ".........#")
P3 = pic("###", "#.#", "###")
P3I = pic(".#.", "#.#", ".#.")
PX = pic("#.#", ".#.", "#.#")


def sbit_strikes():
    h12 = line_metrics(10, -2, 10)
    v12 = line_metrics(0, 0, 0)
    m3 = big(3, 3, 0, 3, 4, -2, 0, 4)
    strike12 = [
        Range(1, 1, {1: small(3, 5, 0, 8, 6) + pack(P1, 1, True),
                     2: small(2, 10, 1, 2, 11) + pack(P2, 1, True)}, last=3),
        Range(3, 2, {4: small(3, 5, 1, 8, 7) + pack(P1, 1, False),
                     5: small(3, 3, 0, 3, 4) + pack(P3, 1, False)}),
        Range(2, 5, {6: pack(P3, 1, False), 7: pack(P3I, 1, False)}, metrics=m3),
        Range(4, 6, {8: big(2, 10, 1, 2, 11, -5, 1, 12) + pack(P2, 1, True),
                     10: big(3, 5, 0, 8, 6, -3, 2, 12) + pack(P1, 1, True)}),
        Range(5, 5, {11: pack(P3, 1, False), 13: pack(PX, 1, False)}, metrics=m3),
        Range(1, 7, {14: big(2, 10, 1, 2, 11, -5, 1, 12) + pack(P2, 1, False)}),
        Range(3, 8, {15: small(4, 8, 0, 4, 9) + b"\0" + composite([(6, 0, 0), (5, 4, 1)])}),
        Range(1, 9, {16: big(5, 10, 0, 5, 11, -5, 1, 12) + composite([(15, 0, 0), (11, 8, 3)]),
                     17: big(3, 3, 0, 3, 4, -2, 0, 4) + composite([(17, 0, 0)])}),
        # Claims 8 x 8 pixels and holds two bytes.
        Range(1, 1, {18: small(8, 8, 0, 8, 9) + b"\xff\xff"}),
        Range(1, 9, {19: big(3, 3, 0, 3, 4, -2, 0, 4) + composite([(9, 0, 0)])}),
        Range(1, 3, {20: small(1, 1, 0, 1, 2) + b"\x80"}),
    ]
    h16 = line_metrics(12, -4, 4)
    v16 = line_metrics(8, -8, 4)
    m16 = big(1, 3, 0, 1, 4, -1, 0, 2)
    strike16 = [
        Range(1, 1, {1: small(2, 3, -1, 1, 4) + pack([[0, 127, 128], [255, 200, 1]], 8, True)}),
        Range(2, 5, {6: pack([[128, 0, 255]], 8, False), 7: pack([[127, 129, 0]], 8, False)}, metrics=m16),
        Range(4, 7, {8: big(2, 2, 0, 2, 3, -1, 0, 3) + pack([[255, 0], [0, 255]], 8, False)}),
        Range(3, 8, {15: small(3, 4, 0, 3, 5) + b"\0" + composite([(1, 0, 0), (8, 2, 1)])}),
    ]
    strike20 = [Range(1, 2, {1: small(2, 4, 0, 2, 5) + pack([[0, 1, 2, 3], [3, 2, 1, 0]], 2, False)})]
    strike24 = [Range(1, 1, {1: small(2, 3, 0, 2, 4) + pack([[7, 8, 15], [0, 9, 1]], 4, True)})]
    return [(12, 1, 1, h12, v12, strike12), (16, 8, 2, h16, v16, strike16),
            (20, 2, 1, h12, v12, strike20), (24, 4, 1, h12, v12, strike24)]


# ---------------------------------------------------------------------------
# Kerning.

def kern_format0(pairs):
    n = len(pairs)
    entry = 1
    while entry * 2 <= n:
        entry *= 2
    head = struct.pack(">HHHH", n, entry * 6, entry.bit_length() - 1, n * 6 - entry * 6)
    return head + b"".join(struct.pack(">HHh", *p) for p in pairs)


def kern_format2(header_size):
    """Left glyphs 2, 3 on rows 0 and 1, glyph 4 on no row; right glyphs 2,
    3 on columns 0 and 1, glyph 4 past the row."""
    left_at = header_size + 8
    right_at = left_at + 10
    array_at = right_at + 10
    body = struct.pack(">HHHH", 4, left_at, right_at, array_at)
    body += struct.pack(">HHHHH", 2, 3, array_at, array_at + 4, 0)
    body += struct.pack(">HHHHH", 2, 3, 0, 2, 6)
    body += struct.pack(">hhhh", 10, -10, 20, -20)
    return body


def windows_kern(subtables):
    out = struct.pack(">HH", 0, len(subtables))
    for fmt, coverage, body in subtables:
        out += struct.pack(">HHH", 0, 6 + len(body), fmt << 8 | coverage) + body
    return out


def apple_kern(subtables):
    out = struct.pack(">II", 0x00010000, len(subtables))
    for fmt, coverage, body in subtables:
        out += struct.pack(">IHH", 8 + len(body), coverage | fmt, 0) + body
    return out


# ---------------------------------------------------------------------------
# 'post'.

def post_header(fmt):
    return struct.pack(">iihhIIIII", fmt, 0, -100, 50, 0, 0, 0, 0, 0)


def pascal(*names):
    return b"".join(bytes([len(n)]) + n.encode("ascii") for n in names)


def patch_table(font, tag, fn):
    """Rewrites one table's bytes in place (same length)."""
    data = bytearray(font)
    n = struct.unpack_from(">H", data, 4)[0]
    for i in range(n):
        rec = 12 + 16 * i
        if data[rec:rec + 4] == tag.encode("ascii"):
            offset, length = struct.unpack_from(">II", data, rec + 8)
            data[offset:offset + length] = fn(bytes(data[offset:offset + length]))
            return bytes(data)
    raise KeyError(tag)


def bench_strikes(count):
    def picture(g, depth):
        top = (1 << depth) - 1
        return [[top if (x * 7 + y * 3 + g) % 5 < 2 else 0 for x in range(10)] for y in range(16)]
    mono = {g: small(16, 10, 1, 13, 12) + pack(picture(g, 1), 1, True) for g in range(1, count)}
    gray = {g: small(16, 10, 1, 13, 12) + pack(picture(g, 8), 8, False) for g in range(1, count)}
    h = line_metrics(13, -3, 12)
    return [(16, 1, 1, h, line_metrics(0, 0, 0), [Range(3, 1, mono)]),
            (17, 8, 1, h, line_metrics(0, 0, 0), [Range(1, 2, gray)])]


def main(out):
    os.makedirs(os.path.join(out, "damaged"), exist_ok=True)
    names = [".notdef", "space", "A", "B"] + ["sb%02d" % i for i in range(4, 24)]
    eblc, ebdt = build_sbit(sbit_strikes())
    win_kern = windows_kern([(0, 1, kern_format0([(2, 3, -50), (2, 5, 30), (3, 2, -20)])),
                             (2, 1, kern_format2(6))])
    sbit = build(names, [("EBLC", eblc), ("EBDT", ebdt), ("kern", win_kern)])

    def damage_index(table):
        t = bytearray(table)
        struct.pack_into(">I", t, 8, 0xFFFFFF00)  # the first strike's index array offset
        return bytes(t)

    post1_names = list(standardGlyphOrder) + ["extra1", "extra2"]
    apple = apple_kern([(0, 0x0000, kern_format0([(1, 2, -40), (2, 1, 15)])),
                        (0, 0xC000, kern_format0([(1, 1, 5)])),
                        (2, 0x0000, kern_format2(8)),
                        (1, 0x0000, b"\0" * 8)])
    post25_names = [".notdef", "A", "B", "space", "bad", "x5"]
    post25 = post_header(0x00025000) + struct.pack(">H", 6) + struct.pack(">6b", 0, 35, 35, 0, -10, 127)
    damaged_names = post_header(0x00020000) + struct.pack(">H5H", 5, 0, 258, 259, 260, 3)
    damaged_names += pascal("alpha") + b"\x0abet"
    bench_names = [".notdef"] + ["g%03d" % i for i in range(1, 600)]
    bench = build(bench_names, [(tag, data) for tag, data in zip(("EBLC", "EBDT"), build_sbit(bench_strikes(600)))])
    files = {
        "sbit.ttf": sbit,
        "bench_sbit.ttf": bench,
        "post1.ttf": build(post1_names, [("post", post_header(0x00010000)), ("kern", apple)]),
        "post25.ttf": build(post25_names, [("post", post25)]),
        "post3.ttf": build(names[:4], [("post", post_header(0x00030000))]),
        "damaged/sbit_index.ttf": patch_table(sbit, "EBLC", damage_index),
        "damaged/post_names.ttf": build([".notdef", "g1", "g2", "g3", "g4", "g5"], [("post", damaged_names)]),
        "damaged/kern.ttf": build(names[:4], [("kern", windows_kern([(0, 1, struct.pack(">HHHH", 100, 0, 0, 0) +
                                                                      struct.pack(">HHh", 1, 2, 3))]))]),
    }
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))
