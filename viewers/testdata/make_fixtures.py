#!/usr/bin/python3
# Makes the tiny TrueType fonts that the viewer tests run on. Run with Debian's python3 (it carries fontTools); the fonts it writes are
# committed, so the tests never need fontTools.
#
#   /usr/bin/python3 viewers/testdata/make_fixtures.py
#
# All fonts have 1000 units per em, so at 72 dpi a size of P points is P
# pixels per em and 10 units are one pixel at 100 points. Every outline edge
# lies on a multiple of 10 units, so pixel columns in the tests are exact.
#
# boxes.ttf    rectangles with chosen bearings; 'X' is a damaged glyph that no
#              engine can load; (1,0) map sends 'A' to the narrow box, so a
#              viewer that takes it by mistake draws the wrong width.
# maconly.ttf  the same glyphs with only a (1,0) map.
# unifirst.ttf a (0,0) map that sends 'A' to the narrow box, then a (3,1) map
#              that sends it to the wide one: the (0,0) map is listed first.
# many.ttf     600 glyphs, every one a small triangle.
# empty.ttf    no glyphs at all.
# huge.ttf     16 units per em and advances of 32767 units: at 6000 points
#              (8000 pixels per em) one advance is about 2^30 in 26.6, so a
#              few of them pass the 32-bit range.
# sbit.ttf     boxes with embedded bitmaps in one strike of 16 pixels per em
#              (12 points at 96 dpi), written by hand: glyphs 1 and 2 have
#              bitmaps unlike their outlines, glyph 3's bitmap data is cut
#              short by the end of 'EBDT', glyphs 0, 4 and 5 have none.
# names.ttf    'post' format 2 names, one of them 200 characters long, and a
#              (3,1) map with gaps: nothing at code 0, the last code 0x4000.
import os
import struct

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import cmap_format_0, cmap_format_4

HERE = os.path.dirname(os.path.abspath(__file__))
UPEM = 1000


def rect(x0, y0, x1, y1):
    pen = TTGlyphPen(None)
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()
    return pen.glyph()


def triangle():
    pen = TTGlyphPen(None)
    pen.moveTo((100, 0))
    pen.lineTo((300, 600))
    pen.lineTo((500, 0))
    pen.closePath()
    return pen.glyph()


def empty_glyph():
    return TTGlyphPen(None).glyph()


# name: (outline, advance). Boxes in units: 100 units = 10 pixels at 100 pt.
BOX_GLYPHS = {
    ".notdef": (rect(50, 0, 450, 700), 500),
    "space": (empty_glyph(), 500),
    "wide": (rect(0, 0, 1000, 500), 1000),        # 'A': ink = advance
    "inset": (rect(100, 0, 1000, 500), 1000),     # 'B': 10 px left bearing
    "overhang": (rect(-100, 0, 900, 500), 1000),  # 'C': ink 10 px left of the pen
    "descender": (rect(0, -200, 1000, 500), 1000),  # 'D': 20 px below the baseline
    "narrow": (rect(0, 0, 200, 500), 200),        # U+00E9
    "damaged": (rect(0, 0, 1000, 500), 1000),     # 'X', broken after compiling
}
BOX_ORDER = list(BOX_GLYPHS)
BOX_UNICODE = {0x20: "space", 0x41: "wide", 0x42: "inset", 0x43: "overhang",
               0x44: "descender", 0xE9: "narrow", 0x58: "damaged"}


def left_bearing(glyph):
    # The engine places the outline by its left side bearing, so it must
    # match the outline's leftmost point.
    if glyph.numberOfContours == 0:
        return 0
    return min(x for x, _ in glyph.coordinates)


def subtable(fmt, platform, encoding, mapping):
    table = cmap_format_4(4) if fmt == 4 else cmap_format_0(0)
    table.platformID = platform
    table.platEncID = encoding
    table.language = 0
    table.cmap = dict(mapping)
    return table


def build(path, order, glyphs, subtables, family, glyph_names=True, upem=UPEM):
    fb = FontBuilder(upem, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupGlyf({name: glyphs[name][0] for name in order})
    fb.setupHorizontalMetrics({name: (glyphs[name][1], left_bearing(glyphs[name][0])) for name in order})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupCharacterMap({})
    fb.font["cmap"].tables = subtables
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    fb.setupPost(keepGlyphNames=glyph_names)
    fb.setupMaxp()
    # A fixed date keeps the fonts byte-identical from run to run.
    fb.font["head"].created = fb.font["head"].modified = 0x7C259DC0
    fb.font.recalcTimestamp = False
    fb.save(path)


def table_record(data, tag):
    count = struct.unpack(">H", data[4:6])[0]
    for i in range(count):
        entry = 12 + 16 * i
        if data[entry:entry + 4] == tag:
            return struct.unpack(">II", data[entry + 8:entry + 16])
    raise KeyError(tag)


def damage_glyph(path, glyph_id):
    """Gives the glyph one contour of 40001 points in 12 bytes of data."""
    data = bytearray(open(path, "rb").read())
    loca_offset, _ = table_record(data, b"loca")
    glyf_offset, _ = table_record(data, b"glyf")
    head_offset, _ = table_record(data, b"head")
    if struct.unpack(">h", data[head_offset + 50:head_offset + 52])[0]:
        start = struct.unpack(">I", data[loca_offset + 4 * glyph_id:loca_offset + 4 * glyph_id + 4])[0]
    else:
        start = 2 * struct.unpack(">H", data[loca_offset + 2 * glyph_id:loca_offset + 2 * glyph_id + 2])[0]
    at = glyf_offset + start
    # numberOfContours 1, the box as it was, endPtsOfContours[0] = 40000,
    # instructionLength 0, then the real glyph's flag bytes, far too few.
    struct.pack_into(">h", data, at, 1)
    struct.pack_into(">H", data, at + 10, 40000)
    struct.pack_into(">H", data, at + 12, 0)
    open(path, "wb").write(bytes(data))


def make_boxes():
    unicode_map = {code: name for code, name in BOX_UNICODE.items()}
    mac_map = {code: name for code, name in BOX_UNICODE.items() if code < 256}
    mac_map[0x41] = "narrow"
    path = os.path.join(HERE, "boxes.ttf")
    build(path, BOX_ORDER, BOX_GLYPHS,
          [subtable(0, 1, 0, mac_map), subtable(4, 3, 1, unicode_map)], "Boxes")
    damage_glyph(path, BOX_ORDER.index("damaged"))

    mac_only = {code: name for code, name in BOX_UNICODE.items() if code < 256 and name != "damaged"}
    build(os.path.join(HERE, "maconly.ttf"), BOX_ORDER, BOX_GLYPHS,
          [subtable(0, 1, 0, mac_only)], "MacOnly")

    first = {0x41: "narrow"}
    then = {0x41: "wide"}
    build(os.path.join(HERE, "unifirst.ttf"), BOX_ORDER, BOX_GLYPHS,
          [subtable(4, 0, 0, first), subtable(4, 3, 1, then)], "UniFirst")


def make_many():
    order = [".notdef"] + ["g%03d" % i for i in range(1, 600)]
    glyphs = {name: (triangle(), 600) for name in order}
    build(os.path.join(HERE, "many.ttf"), order, glyphs,
          [subtable(4, 3, 1, {0x41: "g001"})], "Many")


def make_empty():
    """A font with no glyphs: maxp 0, loca of one entry, empty glyf and hmtx."""
    path = os.path.join(HERE, "empty.ttf")
    build(path, [".notdef"], {".notdef": (empty_glyph(), 500)},
          [subtable(4, 3, 1, {})], "Empty", glyph_names=False)
    font = TTFont(path, recalcTimestamp=False)
    tables = {tag: font.reader[tag] for tag in font.reader.keys()}
    tables["maxp"] = tables["maxp"][:4] + struct.pack(">H", 0) + tables["maxp"][6:]
    long_loca = struct.unpack(">h", tables["head"][50:52])[0]
    tables["loca"] = struct.pack(">I" if long_loca else ">H", 0)
    tables["glyf"] = b""
    tables["hmtx"] = b""
    hhea = bytearray(tables["hhea"])
    struct.pack_into(">H", hhea, 34, 0)
    tables["hhea"] = bytes(hhea)
    write_sfnt(path, tables)


def make_huge():
    # 'A' is a box of one unit, 500 pixels at 8000 pixels per em.
    order = [".notdef", "dot"]
    glyphs = {".notdef": (empty_glyph(), 32767), "dot": (rect(0, 0, 1, 1), 32767)}
    build(os.path.join(HERE, "huge.ttf"), order, glyphs,
          [subtable(4, 3, 1, {0x41: "dot"})], "Huge", upem=16)


def write_sfnt(path, tables):
    tags = sorted(tables)
    count = len(tags)
    power = 1
    while power * 2 <= count:
        power *= 2
    header = struct.pack(">IHHHH", 0x00010000, count, power * 16,
                         power.bit_length() - 1, count * 16 - power * 16)
    offset = 12 + 16 * count
    directory = b""
    body = b""
    for tag in tags:
        data = tables[tag]
        padded = data + b"\0" * (-len(data) % 4)
        checksum = sum(struct.unpack(">%dI" % (len(padded) // 4), padded)) & 0xFFFFFFFF
        directory += struct.pack(">4sIII", tag.encode(), checksum, offset + len(body), len(data))
        body += padded
    open(path, "wb").write(header + directory + body)


def small_bitmap(width, height, bearing_x, bearing_y, advance, rows):
    """Image format 1: small metrics, then byte-aligned rows."""
    data = struct.pack(">BBbbB", height, width, bearing_x, bearing_y, advance)
    for row in rows:
        data += bytes(row)
    return data


def make_sbit():
    order = [".notdef", "full", "wide", "cut", "plain", "last"]
    glyphs = {
        ".notdef": (rect(50, 0, 450, 700), 500),
        "full": (rect(0, 0, 1000, 500), 1000),   # 16 x 8 px outline
        "wide": (rect(0, 0, 500, 1000), 500),    # 8 x 16 px outline
        "cut": (rect(0, 0, 500, 500), 500),
        "plain": (rect(0, 0, 500, 500), 500),
        "last": (rect(0, 0, 500, 500), 500),
    }
    path = os.path.join(HERE, "sbit.ttf")
    build(path, order, glyphs, [subtable(4, 3, 1, {0x41 + i: name for i, name in enumerate(order[1:])})],
          "Sbit")
    font = TTFont(path, recalcTimestamp=False)
    tables = {tag: font.reader[tag] for tag in font.reader.keys()}

    # EBDT: header, then the images of glyphs 1 and 2, then glyph 3's, which
    # claims 8 rows of which only 2 bytes are in the table.
    ebdt = struct.pack(">I", 0x00020000)
    first_images = ebdt_start = len(ebdt)
    # Glyph 1: a solid 8 x 8 block, 1 px right of the pen, its top 8 px up.
    image1 = small_bitmap(8, 8, 1, 8, 10, [[0xFF]] * 8)
    # Glyph 2: 12 px wide, 3 rows, the middle one empty, 2 px below the baseline.
    image2 = small_bitmap(12, 3, 0, 1, 13, [[0xFF, 0xF0], [0x00, 0x00], [0xFF, 0xF0]])
    ebdt += image1 + image2
    cut_start = len(ebdt)
    image3 = small_bitmap(8, 8, 0, 8, 9, [[0xFF], [0xFF]])
    ebdt += image3

    # EBLC: one strike of two index subtables, both index format 1.
    ranges = [
        (1, 2, first_images, [0, len(image1), len(image1) + len(image2)]),
        (3, 3, cut_start, [0, 5 + 8]),  # says 8 rows: runs past the table's end
    ]
    array = b""
    subtables = b""
    array_size = 8 * len(ranges)
    for first, last, image_offset, offsets in ranges:
        array += struct.pack(">HHI", first, last, array_size + len(subtables))
        subtables += struct.pack(">HHI", 1, 1, image_offset)
        subtables += b"".join(struct.pack(">I", o) for o in offsets)
    index_tables = array + subtables
    hori = struct.pack(">bbBbbbbbbbbb", 12, -4, 16, 1, 0, 0, 0, 0, 12, -4, 0, 0)
    vert = struct.pack(">bbBbbbbbbbbb", 8, -8, 16, 0, 1, 0, 0, 0, 0, 0, 0, 0)
    header_size = 8
    size_record = struct.pack(">IIII", header_size + 48, len(index_tables), len(ranges), 0)
    size_record += hori + vert + struct.pack(">HHBBBb", 1, 3, 16, 16, 1, 1)
    assert len(size_record) == 48
    eblc = struct.pack(">II", 0x00020000, 1) + size_record + index_tables
    assert ebdt_start == 4
    tables["EBLC"] = eblc
    tables["EBDT"] = ebdt
    write_sfnt(path, tables)


LONG_NAME = "L" + "o" * 198 + "g"


def make_names():
    order = [".notdef", "space", "alpha.test", "A", LONG_NAME, "broken"]
    glyphs = {
        ".notdef": (rect(50, 0, 450, 700), 500),
        "space": (empty_glyph(), 500),
        "alpha.test": (rect(100, 0, 600, 500), 700),
        "A": (rect(0, 0, 600, 700), 600),
        LONG_NAME: (rect(0, 0, 300, 300), 300),
        "broken": (rect(0, 0, 1000, 500), 1000),
    }
    path = os.path.join(HERE, "names.ttf")
    build(path, order, glyphs,
          [subtable(4, 3, 1, {0x20: "space", 0x41: "A", 0x3B1: "alpha.test", 0x4000: LONG_NAME,
                              0x58: "broken"})], "Names")
    damage_glyph(path, order.index("broken"))


if __name__ == "__main__":
    make_boxes()
    make_many()
    make_empty()
    make_huge()
    make_sbit()
    make_names()
