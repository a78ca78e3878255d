#!/usr/bin/python3
"""Makes the engine's test fonts. Run with Debian's python3 (fontTools):

    /usr/bin/python3 glyphcore/testdata/make_fixtures.py glyphcore/testdata

The fonts are committed; the tests never need fontTools.

  simple.ttf      simple, empty and composite glyphs (every component flag),
                  a format 4 (3, 1) map and a format 0 (1, 0) map
  cmaps.ttf       one subtable of each format, sound and damaged (hand-built 'cmap')
  vertical.ttf    'vhea' and 'vmtx'
  collection.ttc  simple.ttf and vertical.ttf
  damaged/*.ttf   truncated, 'loca' past 'glyf', self-including composites,
                  a contour end past the point count, units per em 0
"""
import io
import os
import struct
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables import _g_l_y_f as glyf
from fontTools.ttLib.tables.DefaultTable import DefaultTable
from fontTools.ttLib.ttCollection import TTCollection

UPEM = 1000


def polygon(points_and_flags):
    """A one-contour glyph from [(x, y, on), ...], kept exactly as given."""
    g = glyf.Glyph()
    g.numberOfContours = 1
    g.coordinates = glyf.GlyphCoordinates([(x, y) for x, y, _ in points_and_flags])
    g.flags = bytearray(1 if on else 0 for _, _, on in points_and_flags)
    g.endPtsOfContours = [len(points_and_flags) - 1]
    g.program = None
    from fontTools.ttLib.tables import ttProgram
    g.program = ttProgram.Program()
    g.program.fromBytecode(b"")
    return g


def empty():
    g = glyf.Glyph()
    g.numberOfContours = 0
    return g


def component(name, x=0, y=0, flags=0, transform=None, points=None):
    c = glyf.GlyphComponent()
    c.glyphName = name
    c.flags = flags
    if points is not None:
        c.firstPt, c.secondPt = points
    else:
        c.x, c.y = x, y
    if transform is not None:
        c.transform = transform
    return c


def composite(*components):
    g = glyf.Glyph()
    g.numberOfContours = -1
    g.components = list(components)
    return g


ROUND = glyf.ROUND_XY_TO_GRID
USE_METRICS = glyf.USE_MY_METRICS
SCALED_OFFSET = glyf.SCALED_COMPONENT_OFFSET
UNSCALED_OFFSET = glyf.UNSCALED_COMPONENT_OFFSET
OVERLAP = glyf.OVERLAP_COMPOUND

SQUARE = [(100, 0, 1), (100, 500, 1), (600, 500, 1), (600, 0, 1)]
TRIANGLE = [(0, 0, 1), (250, 500, 0), (500, 0, 1)]

# Glyph order of simple.ttf: name, glyph, advance. The left side bearing is
# the glyph's xMin, as fonts carry it.
SIMPLE_GLYPHS = [
    (".notdef", lambda: polygon([(100, 0, 1), (100, 700, 1), (400, 700, 1), (400, 0, 1)]), 500),
    ("space", empty, 250),
    ("square", lambda: polygon(SQUARE), 700),
    ("triangle", lambda: polygon(TRIANGLE), 500),
    # byte offsets for the first component, word offsets for the second
    ("comp_offset", lambda: composite(component("square", 50, -20), component("triangle", 1000, 300)), 1600),
    ("comp_scale", lambda: composite(component("square", transform=[[0.5, 0], [0, 0.5]])), 400),
    ("comp_xyscale", lambda: composite(component("square", transform=[[1.5, 0], [0, 0.5]])), 1000),
    ("comp_2x2", lambda: composite(component("square", transform=[[0, 1], [-1, 0]])), 600),
    # triangle point 0 meets square point 2 (600, 500)
    ("comp_points", lambda: composite(component("square"), component("triangle", points=(2, 0))), 1200),
    ("comp_metrics", lambda: composite(component("triangle", 100, 0), component("square", flags=USE_METRICS)), 999),
    ("comp_round", lambda: composite(component("square", 33, 0, flags=ROUND)), 700),
    ("comp_scaled_offset",
     lambda: composite(component("square", 200, 0, flags=SCALED_OFFSET, transform=[[0.5, 0], [0, 0.5]])), 500),
    ("comp_unscaled_offset",
     lambda: composite(component("square", 200, 0, flags=UNSCALED_OFFSET, transform=[[0.5, 0], [0, 0.5]])), 500),
    ("comp_nested", lambda: composite(component("comp_offset", 0, 100)), 1600),
    ("comp_overlap", lambda: composite(component("square", flags=OVERLAP), component("square", 200, 200)), 900),
]


def build(glyphs, cmap, path=None, vertical=None, os2=True, family="Fixture"):
    names = [n for n, _, _ in glyphs]
    fb = FontBuilder(UPEM, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap(cmap)
    built = {n: make() for n, make, _ in glyphs}
    fb.setupGlyf(built)
    glyf_table = fb.font["glyf"]
    metrics = {}
    for n, _, advance in glyphs:
        g = glyf_table[n]
        g.recalcBounds(glyf_table)
        metrics[n] = (advance, getattr(g, "xMin", 0))
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=900, descent=-300)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    if os2:
        fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=900, usWinDescent=300)
    fb.setupPost()
    if vertical:
        fb.setupVerticalHeader(ascent=500, descent=-500)
        fb.setupVerticalMetrics(vertical)
    return fb.font


def save(font, path):
    font.save(path)


def simple_font():
    cmap = {0x41 + i: n for i, (n, _, _) in enumerate(SIMPLE_GLYPHS[2:])}
    cmap[0x20] = "space"
    font = build(SIMPLE_GLYPHS, cmap)
    # Add a Macintosh Roman format 0 map beside the (3, 1) and (0, 3) maps.
    from fontTools.ttLib.tables._c_m_a_p import cmap_format_0
    sub = cmap_format_0(0)
    sub.platformID, sub.platEncID, sub.language = 1, 0, 0
    sub.cmap = {0x41: "square", 0x42: "triangle"}
    font["cmap"].tables.append(sub)
    return font


# ---------------------------------------------------------------------------
# A hand-built 'cmap' with one subtable of each format, sound and damaged.

def be(fmt, *values):
    return struct.pack(">" + fmt, *values)


def format0(mapping):
    table = bytearray(256)
    for code, glyph in mapping.items():
        table[code] = glyph
    return be("HHH", 0, 262, 0) + bytes(table)


def format2():
    # One-byte codes through sub-header 0; high byte 0x81 leads two-byte
    # codes through sub-header 1 (0x8140 -> 4, 0x8141 -> 5, 0x8142 -> 0).
    keys = [0] * 256
    keys[0x81] = 8
    sub0_glyphs = [0] * 256
    sub0_glyphs[0x41] = 3
    sub1_glyphs = [4, 5, 0]
    # Sub-headers: firstCode, entryCount, idDelta, idRangeOffset (from its own position).
    header_size = 6 + 512
    subs_size = 2 * 8
    arrays_start = header_size + subs_size
    sub0_array = arrays_start
    sub1_array = arrays_start + 512
    sub0 = be("HHhH", 0, 256, 0, sub0_array - (header_size + 6))
    sub1 = be("HHhH", 0x40, 3, 0, sub1_array - (header_size + 8 + 6))
    body = be("256H", *keys) + sub0 + sub1 + be("256H", *sub0_glyphs) + be("3H", *sub1_glyphs)
    return be("HHH", 2, 6 + len(body), 0) + body


def format4(segments, glyph_array=()):
    """segments: (start, end, delta, range_offset_or_None_for_array_index)."""
    seg_count = len(segments)
    ends = [s[1] for s in segments]
    starts = [s[0] for s in segments]
    deltas = [s[2] & 0xFFFF for s in segments]
    offsets = []
    for i, s in enumerate(segments):
        if s[3] is None:
            offsets.append(0)
        else:
            # s[3] is an index into glyph_array; the offset counts from this entry.
            offsets.append((seg_count - i) * 2 + s[3] * 2)
    body = be("HHHH", seg_count * 2, 0, 0, 0)
    body += be(f"{seg_count}H", *ends) + be("H", 0) + be(f"{seg_count}H", *starts)
    body += be(f"{seg_count}H", *deltas) + be(f"{seg_count}H", *offsets)
    body += be(f"{len(glyph_array)}H", *glyph_array)
    return be("HHH", 4, 6 + len(body), 0) + body


def format6(first, glyphs):
    return be("HHHHH", 6, 10 + 2 * len(glyphs), 0, first, len(glyphs)) + be(f"{len(glyphs)}H", *glyphs)


def format10(first, glyphs):
    return be("HHIIII", 10, 0, 20 + 2 * len(glyphs), 0, first, len(glyphs)) + be(f"{len(glyphs)}H", *glyphs)


def format12(fmt, groups):
    body = b"".join(be("III", *g) for g in groups)
    return be("HHIII", fmt, 0, 16 + len(body), 0, len(groups)) + body


def cmaps_table():
    subtables = [
        # (platform, encoding, bytes)
        (0, 3, format4([(0x41, 0x43, 1 - 0x41, None), (0x61, 0x62, 0, 0), (0xFFFF, 0xFFFF, 1, None)], [4, 5])),
        (1, 0, format0({0x41: 2, 0xE9: 7})),
        (3, 2, format2()),
        (1, 1, format6(0x30, [1, 2, 3])),
        (0, 4, format10(0x41, [6, 5, 4])),
        (3, 10, format12(12, [(0x41, 0x43, 1), (0x10000, 0x10002, 4)])),
        (0, 6, format12(13, [(0x100, 0x1FF, 5)])),
        # Damaged: the range offset of segment 0 points far past the table.
        (3, 0, format4([(0x41, 0x41, 0, 30000), (0xFFFF, 0xFFFF, 1, None)])),
        # Damaged: a glyph index past the font's glyphs.
        (3, 7, format4([(0x41, 0x41, 500 - 0x41, None), (0xFFFF, 0xFFFF, 1, None)])),
        # Unknown format.
        (3, 8, be("HHH", 99, 6, 0)),
        # Damaged: more groups than the table holds.
        (3, 9, be("HHIII", 12, 0, 16, 0, 0x10000000)),
    ]
    # Damaged: segment count past the end; last, so that it runs off the table.
    subtables.append((3, 5, be("HHHHHHH", 4, 200, 0, 400, 0, 0, 0) + be("4H", 0x41, 0xFFFF, 0, 0x41)))
    header = be("HH", 0, len(subtables))
    offset = 4 + 8 * len(subtables)
    records = b""
    data = b""
    for platform, encoding, sub in subtables:
        records += be("HHI", platform, encoding, offset + len(data))
        data += sub
        while len(data) % 2:
            data += b"\0"
    return header + records + data


def cmaps_font():
    font = simple_font()
    raw = DefaultTable("cmap")
    raw.data = cmaps_table()
    font["cmap"] = raw
    return font


def vertical_font():
    glyphs = SIMPLE_GLYPHS[:4]
    vmetrics = {".notdef": (1000, 100), "space": (1000, 0), "square": (1100, 80), "triangle": (900, 150)}
    return build(glyphs, {0x41: "square"}, vertical=vmetrics, family="Vertical")


# ---------------------------------------------------------------------------
# Damaged fonts.

def raw_glyph(data):
    g = glyf.Glyph(data)
    return g


def simple_raw(ends, flags, xs, ys, bbox=(0, 0, 100, 100)):
    """A simple glyph from raw fields (for contour ends the font gets wrong)."""
    data = be("hhhhh", len(ends), *bbox) + be(f"{len(ends)}H", *ends) + be("H", 0)
    data += bytes(flags) + be(f"{len(xs)}h", *xs) + be(f"{len(ys)}h", *ys)
    return data


def composite_raw(*components):
    """components: (glyph id, dx, dy, more)."""
    data = be("hhhhh", -1, 0, 0, 100, 100)
    for gid, dx, dy, more in components:
        flags = 0x0001 | 0x0002 | (0x0020 if more else 0)
        data += be("HHhh", flags, gid, dx, dy)
    return data


def damaged_glyph_font():
    """Glyphs 4.. are broken in different ways; 0-3 are sound."""
    glyphs = list(SIMPLE_GLYPHS[:4])
    raw = {}
    # 4: includes itself
    raw["self_ref"] = composite_raw((4, 0, 0, False))
    # 5 and 6: include each other
    raw["cycle_a"] = composite_raw((2, 0, 0, True), (6, 0, 0, False))
    raw["cycle_b"] = composite_raw((5, 0, 0, False))
    # 7: contour ends 5 then 3: the second contour ends before the first
    raw["bad_ends"] = simple_raw([5, 3], [1] * 6, [0, 10, 0, 0, 0, 0], [0, 0, 10, 0, 0, 0])
    # 8: flags and coordinates missing for the points the ends announce
    raw["short_points"] = simple_raw([40], [1] * 4, [0, 10, 0, -10], [0, 0, 10, 0])
    # 9: a component that is not a glyph of the font
    raw["bad_component"] = composite_raw((900, 0, 0, False))
    # 10: point matching with a point number past the component's points
    raw["bad_match"] = be("hhhhh", -1, 0, 0, 100, 100) + be("HHBB", 0x0020, 2, 0, 0) + be("HHBB", 0, 3, 1, 77)
    # 11..30: a chain of 20 composites, each holding the previous one;
    # 11 holds the sound glyph 2
    chain = []
    for i in range(20):
        chain.append((f"chain{i}", composite_raw((2 if i == 0 else 10 + i, 0, 1, False))))
    names = [n for n, _, _ in glyphs] + list(raw.keys()) + [n for n, _ in chain]
    raw.update(dict(chain))

    fb = FontBuilder(UPEM, isTTF=True)
    fb.font.recalcBBoxes = False
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({0x41: "square"})
    built = {n: make() for n, make, _ in glyphs}
    for n, data in raw.items():
        built[n] = raw_glyph(data)
    fb.setupGlyf(built, calcGlyphBounds=False)
    for n, _, _ in glyphs:
        fb.font["glyf"][n].recalcBounds(fb.font["glyf"])
    metrics = {n: (500, 0) for n in names}
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=900, descent=-300)
    fb.setupNameTable({"familyName": "Damaged", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200)
    fb.setupPost()
    return fb.font


def table_records(data):
    num = struct.unpack(">H", data[4:6])[0]
    records = {}
    for i in range(num):
        tag, _, off, length = struct.unpack(">4sIII", data[12 + 16 * i: 28 + 16 * i])
        records[tag.decode("latin-1")] = (12 + 16 * i, off, length)
    return records


def loca_past_glyf(data):
    """Moves the end of glyph 2 (the start of glyph 3) past the end of 'glyf'."""
    data = bytearray(data)
    recs = table_records(data)
    head_off = recs["head"][1]
    long_format = struct.unpack(">h", data[head_off + 50: head_off + 52])[0] == 1
    _, loca_off, _ = recs["loca"]
    _, _, glyf_len = recs["glyf"]
    if long_format:
        struct.pack_into(">I", data, loca_off + 3 * 4, glyf_len + 400)
    else:
        struct.pack_into(">H", data, loca_off + 3 * 2, (glyf_len + 400) // 2)
    return bytes(data)


def zero_upem(data):
    data = bytearray(data)
    head_off = table_records(data)["head"][1]
    struct.pack_into(">H", data, head_off + 18, 0)
    return bytes(data)


def to_bytes(font):
    buf = io.BytesIO()
    font.save(buf)
    return buf.getvalue()


def main(out):
    os.makedirs(os.path.join(out, "damaged"), exist_ok=True)
    simple = to_bytes(simple_font())
    vertical = to_bytes(vertical_font())
    files = {
        "simple.ttf": simple,
        "cmaps.ttf": to_bytes(cmaps_font()),
        "vertical.ttf": vertical,
        "damaged/glyphs.ttf": to_bytes(damaged_glyph_font()),
        "damaged/truncated.ttf": simple[: len(simple) * 6 // 10],
        "damaged/loca_past_glyf.ttf": loca_past_glyf(simple),
        "damaged/zero_upem.ttf": zero_upem(simple),
    }
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    ttc = TTCollection()
    ttc.fonts = [TTFont(io.BytesIO(simple)), TTFont(io.BytesIO(vertical))]
    ttc.save(os.path.join(out, "collection.ttc"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))
