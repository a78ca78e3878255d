#!/usr/bin/python3
# Makes the tiny fonts that the featureline tests run on. Run with Debian's
# python3 (it carries fontTools); the fonts it writes are committed, so the
# tests never need fontTools.
#
#   /usr/bin/python3 viewers/testdata/make_featureline_fixtures.py
#
# Every glyph is a box whose height names it, so a test reads the glyph
# sequence a picture shows from the heights of its runs of ink.
#
# feature.ttf  1024 units per em; at 72 dpi and 64 points one pixel is 16
#              units. Each box's ink is 32 px wide, 8 px into a 64 px advance,
#              and (1 + GLYPH_ORDER index) * 4 px high. GSUB: 'liga' (f i ->
#              f_i), 'salt' (a -> one of a.alt1, a.alt2), 'ss01' (V -> f i,
#              so a string grows) and, for language
#              TRK of script latn only, the required feature 'locl' (a ->
#              a.locl); a second language system DEU has none. GDEF makes
#              'acute' (U+0301) a mark; its ink lies over the glyph before it.
#              'kern' holds one pair, A V = -100 units: at 8 points (a scale
#              of 0.5) that is one pixel.
# arabic.ttf   the same boxes for beh and alef in their forms, with
#              init/medi/fina/isol for script arab and no GDEF: fatha
#              (U+064E) is a mark only through the classes the program builds.
# feature_sbit.ttf 1000 units per em; 'A' is a solid outline box and has an
#              embedded bitmap in the one strike (20 ppem): a hollow frame
#              12 x 16 px. 'B' is an outline only.
# gdef_bad.ttf, gsub_bad.ttf  feature.ttf with the GDEF, or the GSUB, table
#              given major version 2, which no engine may read as version 1.
# kern_bad.ttf feature.ttf with a 'kern' header of version 2: neither the
#              Windows (0) nor the Apple (1.0) layout, so there is no
#              subtable directory to read.
# pair.ttc     two fonts: in the first 'A' is 16 px high at 20 ppem and the
#              only map is (3,1); in the second 'A' is 6 px high and a (1,0)
#              map comes before the (3,1) map.
# pair_bad.ttc pair.ttc with the second font's offset past the end of the
#              file: the first font opens, the second does not.
import os
import struct

from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
from fontTools.ttLib import TTCollection, TTFont, newTable
from fontTools.ttLib.tables._k_e_r_n import KernTable_format_0

from make_fixtures import HERE, build, empty_glyph, rect, subtable, table_record, write_sfnt

FEATURE_ORDER = [".notdef", "space", "A", "V", "f", "i", "f_i", "a", "a.locl", "a.alt1", "a.alt2", "acute"]
FEATURE_UNICODE = {0x20: "space", 0x41: "A", 0x56: "V", 0x66: "f", 0x69: "i", 0x61: "a", 0x301: "acute"}
FEATURE_FEA = """
languagesystem DFLT dflt;
languagesystem latn dflt;
languagesystem latn TRK;
languagesystem latn DEU;

feature liga { sub f i by f_i; } liga;
feature salt { sub a from [a.alt1 a.alt2]; } salt;
feature ss01 { sub V by f i; } ss01;
feature locl {
  script latn;
  language TRK required;
  sub a by a.locl;
} locl;

table GDEF {
  GlyphClassDef [A V f i a a.locl a.alt1 a.alt2], [f_i], [acute], ;
} GDEF;
"""

ARABIC_ORDER = [".notdef", "space", "beh", "beh.isol", "beh.init", "beh.medi", "beh.fina",
                "alef", "alef.fina", "fatha"]
ARABIC_UNICODE = {0x20: "space", 0x628: "beh", 0x627: "alef", 0x64E: "fatha"}
ARABIC_FEA = """
languagesystem arab dflt;
feature isol { sub beh by beh.isol; } isol;
feature init { sub beh by beh.init; } init;
feature medi { sub beh by beh.medi; } medi;
feature fina { sub beh by beh.fina; sub alef by alef.fina; } fina;
"""


def box_glyphs(order, marks):
    """Boxes 32 px wide (at 16 units a pixel), heights by index; a mark's
    ink sits over the glyph before it, though it keeps an advance."""
    glyphs = {".notdef": (empty_glyph(), 1024), "space": (empty_glyph(), 1024)}
    for index, name in enumerate(order):
        if name in glyphs:
            continue
        height = (index + 1) * 64
        if name in marks:
            glyphs[name] = (rect(-896, 0, -384, height), 1024)
        else:
            glyphs[name] = (rect(128, 0, 640, height), 1024)
    return glyphs


def add_features(path, fea):
    font = TTFont(path, recalcTimestamp=False)
    addOpenTypeFeaturesFromString(font, fea)
    font.save(path)


def make_feature():
    path = os.path.join(HERE, "feature.ttf")
    build(path, FEATURE_ORDER, box_glyphs(FEATURE_ORDER, {"acute"}),
          [subtable(4, 3, 1, FEATURE_UNICODE)], "Feature", upem=1024)
    add_features(path, FEATURE_FEA)
    font = TTFont(path, recalcTimestamp=False)
    kern = newTable("kern")
    kern.version = 0
    sub = KernTable_format_0()
    sub.version = 0
    sub.coverage = 1
    sub.format = 0
    sub.kernTable = {("A", "V"): -100}
    kern.kernTables = [sub]
    font["kern"] = kern
    font.save(path)
    for tag, name in ((b"GDEF", "gdef_bad.ttf"), (b"GSUB", "gsub_bad.ttf"), (b"kern", "kern_bad.ttf")):
        data = bytearray(open(path, "rb").read())
        offset, _ = table_record(data, tag)
        struct.pack_into(">H", data, offset, 2)
        open(os.path.join(HERE, name), "wb").write(bytes(data))


def make_arabic():
    path = os.path.join(HERE, "arabic.ttf")
    build(path, ARABIC_ORDER, box_glyphs(ARABIC_ORDER, {"fatha"}),
          [subtable(4, 3, 1, ARABIC_UNICODE)], "Arabic", upem=1024)
    add_features(path, ARABIC_FEA)


# The strike's one bitmap: a frame 12 px wide and 16 px high.
FRAME_WIDTH = 12
FRAME_HEIGHT = 16


def frame_rows():
    rows = []
    for y in range(FRAME_HEIGHT):
        bits = 0
        for x in range(FRAME_WIDTH):
            if y in (0, FRAME_HEIGHT - 1) or x in (0, FRAME_WIDTH - 1):
                bits |= 0x8000 >> x
        rows.append(struct.pack(">H", bits))  # 12 px: two bytes a row
    return b"".join(rows)


def line_metrics(ascender, descender, width_max):
    # ascender, descender, widthMax, caret slope numerator and denominator,
    # caret offset, minOriginSB, minAdvanceSB, maxBeforeBL, minAfterBL, 2 pads.
    return struct.pack(">bbBbbbbbbbbb", ascender, descender, width_max, 1, 0, 0, 0, 0, 0, 0, 0, 0)


def sbit_tables(glyph_id, ppem):
    # EBDT: header, then one image in format 6 (big metrics, byte-aligned):
    # height, width, horiBearingX, horiBearingY, horiAdvance, vertBearingX,
    # vertBearingY, vertAdvance.
    image = struct.pack(">BBbbBbbB", FRAME_HEIGHT, FRAME_WIDTH, 2, FRAME_HEIGHT, 16,
                        -FRAME_WIDTH // 2, 2, 20) + frame_rows()
    ebdt = struct.pack(">I", 0x00020000) + image
    # EBLC: header, one bitmapSizeTable, its indexSubTableArray of one entry,
    # and an index subtable in format 1 (32-bit offsets into the image data).
    array_offset = 8 + 48
    subtable_offset = 8  # from the array's start: the array has one 8-byte entry
    index = struct.pack(">HHI", 1, 6, 4) + struct.pack(">II", 0, len(image))
    array = struct.pack(">HHI", glyph_id, glyph_id, subtable_offset)
    size = struct.pack(">IIII", array_offset, len(array) + len(index), 1, 0)
    size += line_metrics(16, -4, FRAME_WIDTH) + line_metrics(10, -10, FRAME_HEIGHT)
    size += struct.pack(">HHBBBb", glyph_id, glyph_id, ppem, ppem, 1, 1)
    eblc = struct.pack(">II", 0x00020000, 1) + size + array + index
    return eblc, ebdt


def make_sbit():
    path = os.path.join(HERE, "feature_sbit.ttf")
    order = [".notdef", "space", "A", "B"]
    glyphs = {".notdef": (empty_glyph(), 500), "space": (empty_glyph(), 500),
              "A": (rect(100, 0, 600, 800), 800), "B": (rect(100, 0, 600, 400), 800)}
    build(path, order, glyphs, [subtable(4, 3, 1, {0x20: "space", 0x41: "A", 0x42: "B"})], "Sbit")
    font = TTFont(path, recalcTimestamp=False)
    tables = {tag: font.reader[tag] for tag in font.reader.keys()}
    tables["EBLC"], tables["EBDT"] = sbit_tables(order.index("A"), 20)
    write_sfnt(path, tables)


def make_pair():
    order = [".notdef", "A"]
    tall = {".notdef": (empty_glyph(), 500), "A": (rect(100, 0, 600, 800), 800)}
    short = {".notdef": (empty_glyph(), 500), "A": (rect(100, 0, 600, 300), 800)}
    first = os.path.join(HERE, "pair-0.tmp.ttf")
    second = os.path.join(HERE, "pair-1.tmp.ttf")
    build(first, order, tall, [subtable(4, 3, 1, {0x41: "A"})], "PairTall")
    build(second, order, short, [subtable(0, 1, 0, {0x41: "A"}), subtable(4, 3, 1, {0x41: "A"})], "PairShort")
    collection = TTCollection()
    collection.fonts = [TTFont(first, recalcTimestamp=False), TTFont(second, recalcTimestamp=False)]
    path = os.path.join(HERE, "pair.ttc")
    collection.save(path)
    os.remove(first)
    os.remove(second)
    # The collection header: tag, version, font count, then one offset a font.
    data = bytearray(open(path, "rb").read())
    struct.pack_into(">I", data, 16, len(data) + 16)
    open(os.path.join(HERE, "pair_bad.ttc"), "wb").write(bytes(data))


if __name__ == "__main__":
    make_feature()
    make_arabic()
    make_sbit()
    make_pair()
