#!/usr/bin/python3
"""Makes the hinting test fonts. Run with Debian's python3 (fontTools):

    /usr/bin/python3 glyphcore/testdata/make_hint_fixtures.py glyphcore/testdata

The fonts are committed; the tests never need fontTools.

  hinting.ttf         hand-made glyphs whose programs exercise each family of
                      instructions, with an 'fpgm' (functions 0-4, an IDEF),
                      a 'prep' and a 'cvt '; 640 units per em, so that at
                      10 pixels per em one unit is 1/64 pixel and a program's
                      26.6 values read as font units
  hint_bad_prep.ttf   a 'prep' that pops an empty stack
  hint_bad_fpgm.ttf   an 'fpgm' whose FDEF has no ENDF
  hint_no_cvt.ttf     a glyph program, but no 'cvt ', 'fpgm' or 'prep'

Glyph programs that compute values write them into the x coordinates of
"output" points (all at the origin) with SCFS, so a test reads the values
from the hinted outline. They rely on the projection vector being the x
axis at the start of every glyph, although 'prep' leaves it on y.
"""
import array
import io
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables import _g_l_y_f as glyf
from fontTools.ttLib.tables import ttProgram

UPEM = 640


def program(text, raw_tail=b"", raw_head=b""):
    p = ttProgram.Program()
    code = b""
    if text.strip():
        q = ttProgram.Program()
        q.fromAssembly(text)
        code = q.getBytecode()
    p.fromBytecode(raw_head + code + raw_tail)
    return p


def glyph(contours, text="", raw_tail=b"", raw_head=b""):
    """A simple glyph from contours of (x, y) or (x, y, on) points."""
    g = glyf.Glyph()
    pts, flags, ends = [], [], []
    for c in contours:
        for p in c:
            pts.append((p[0], p[1]))
            flags.append(p[2] if len(p) > 2 else 1)
        ends.append(len(pts) - 1)
    g.numberOfContours = len(contours)
    g.coordinates = glyf.GlyphCoordinates(pts)
    g.flags = bytearray(flags)
    g.endPtsOfContours = ends
    g.program = program(text, raw_tail, raw_head)
    return g


def outputs(exprs, first=0):
    """A program writing each expression's value into point first + i."""
    lines = []
    for i, e in enumerate(exprs):
        lines += ["PUSH[ ] %d" % (first + i), e, "SCFS[ ]"]
    return "\n".join(lines)


def output_glyph(exprs, raw_tail=b""):
    return glyph([[(0, 0)] * len(exprs)], outputs(exprs), raw_tail)


def component(name, x=0, y=0, flags=0):
    c = glyf.GlyphComponent()
    c.glyphName = name
    c.flags = flags
    c.x, c.y = x, y
    return c


def composite(components, text):
    g = glyf.Glyph()
    g.numberOfContours = -1
    g.components = components
    g.program = program(text)
    return g


FPGM = """
PUSH[ ] 0
FDEF[ ]
PUSH[ ] 64
ADD[ ]
ENDF[ ]
PUSH[ ] 1
FDEF[ ]
PUSH[ ] 0 0
RS[ ]
PUSH[ ] 1
ADD[ ]
WS[ ]
ENDF[ ]
PUSH[ ] 2
FDEF[ ]
PUSH[ ] 2
CALL[ ]
ENDF[ ]
PUSH[ ] 3
FDEF[ ]
IF[ ]
PUSH[ ] 10
ELSE[ ]
PUSH[ ] 20
EIF[ ]
ENDF[ ]
PUSH[ ] 4
FDEF[ ]
PUSH[ ] 100
JMPR[ ]
ENDF[ ]
PUSH[ ] 145
IDEF[ ]
PUSH[ ] 5
ADD[ ]
ENDF[ ]
PUSH[ ] 1 7
WS[ ]
"""

# What 'prep' leaves for the glyphs: storage 2 = ppem, cvt 4 = 2 px, delta
# base 10, cvt 5 one pixel larger at 20 ppem, drop-out control at 12 ppem
# and below (smart, no stubs), glyph programs off from 30 ppem, twilight
# point 2 at cvt 1 (1 px). The round
# state, vectors, loop and rp0 it sets must not reach the glyphs.
PREP = """
PUSH[ ] 2
MPPEM[ ]
WS[ ]
PUSH[ ] 4 128
WCVTP[ ]
PUSH[ ] 10
SDB[ ]
PUSH[ ] 175 5 1
DELTAC1[ ]
PUSH[ ] 268
SCANCTRL[ ]
PUSH[ ] 5
SCANTYPE[ ]
RTHG[ ]
SVTCA[0]
PUSH[ ] 3
SLOOP[ ]
PUSH[ ] 5
SRP0[ ]
MPPEM[ ]
PUSH[ ] 30
GTEQ[ ]
IF[ ]
PUSH[ ] 1 1
INSTCTRL[ ]
EIF[ ]
SVTCA[1]
PUSH[ ] 0
SZP0[ ]
PUSH[ ] 2 1
MIAP[0]
SVTCA[0]
"""

CVT = [100, 64, 150, -30, 0, 200]

SQUARE = [(10, 10), (10, 110), (110, 110), (110, 10)]

# (name, glyph maker, advance); the order is the glyph index the tests use.
GLYPHS = [
    (".notdef", lambda: glyph([[(0, 0), (0, 100), (100, 100), (100, 0)]]), 200),
    # 1
    ("stack", lambda: output_glyph([
        "PUSH[ ] 5\nDUP[ ]\nADD[ ]",
        "PUSH[ ] 3 10\nSWAP[ ]\nSUB[ ]",
        "PUSH[ ] 40 5 2\nCINDEX[ ]\nADD[ ]\nADD[ ]",
        "PUSH[ ] 100 10 1 3\nMINDEX[ ]\nSUB[ ]\nADD[ ]",
        "PUSH[ ] 1 10 100\nROLL[ ]\nSUB[ ]\nSUB[ ]",
        "PUSH[ ] -300",
        "PUSH[ ] 6 6\nDEPTH[ ]\nADD[ ]\nADD[ ]",
    ]), 100),
    # 2
    ("arith", lambda: output_glyph([
        "PUSH[ ] 96 128\nMUL[ ]",
        "PUSH[ ] 96 128\nDIV[ ]",
        "PUSH[ ] -96 128\nDIV[ ]",
        "PUSH[ ] -20\nABS[ ]",
        "PUSH[ ] 20\nNEG[ ]",
        "PUSH[ ] 100\nFLOOR[ ]",
        "PUSH[ ] -100\nFLOOR[ ]",
        "PUSH[ ] 100\nCEILING[ ]",
        "PUSH[ ] -100\nCEILING[ ]",
        "PUSH[ ] 3 -5\nMAX[ ]",
        "PUSH[ ] 3 -5\nMIN[ ]",
    ]), 100),
    # 3
    ("logic", lambda: output_glyph([
        "PUSH[ ] 1 2\nLT[ ]",
        "PUSH[ ] 2 2\nLTEQ[ ]",
        "PUSH[ ] 1 2\nGT[ ]",
        "PUSH[ ] 1 2\nGTEQ[ ]",
        "PUSH[ ] 3 3\nEQ[ ]",
        "PUSH[ ] 3 3\nNEQ[ ]",
        "PUSH[ ] 1 0\nAND[ ]",
        "PUSH[ ] 1 0\nOR[ ]",
        "PUSH[ ] 0\nNOT[ ]",
        "PUSH[ ] 64\nODD[ ]",
        "PUSH[ ] 100\nODD[ ]",
        "PUSH[ ] 100\nEVEN[ ]",
        "PUSH[ ] 32\nEVEN[ ]",
    ]), 100),
    # 4
    # point 8: the font's own opcode 0x91 (IDEF in 'fpgm': adds 5) on 1
    ("control", lambda: glyph([[(0, 0)] * 9], outputs([
        "PUSH[ ] 1 0\nIF[ ]\nPUSH[ ] 10\nELSE[ ]\nIF[ ]\nPUSH[ ] 20\nELSE[ ]\nPUSH[ ] 30\nEIF[ ]\nEIF[ ]",
        "PUSH[ ] 40 3\nJMPR[ ]\nPUSH[ ] 99",
        "PUSH[ ] 50 3 1\nJROT[ ]\nPUSH[ ] 99",
        "PUSH[ ] 60 3 1\nJROF[ ]\nPUSH[ ] 1\nADD[ ]",
        "PUSH[ ] 5 0\nCALL[ ]",
        "PUSH[ ] 5 1\nLOOPCALL[ ]\nPUSH[ ] 0\nRS[ ]",
        "PUSH[ ] 1 3\nCALL[ ]",
        "PUSH[ ] 0 3\nCALL[ ]",
    ]) + "\nPUSH[ ] 8 1", raw_tail=bytes([0x91, 0x48])), 100),
    # 5
    ("storage", lambda: output_glyph([
        "PUSH[ ] 1\nRS[ ]",
        "PUSH[ ] 2\nRS[ ]",
        "PUSH[ ] 0\nRCVT[ ]",
        "PUSH[ ] 4\nRCVT[ ]",
        "PUSH[ ] 5\nRCVT[ ]",
        "PUSH[ ] 3 55\nWS[ ]\nPUSH[ ] 3\nRS[ ]",
        "PUSH[ ] 1 77\nWCVTP[ ]\nPUSH[ ] 1\nRCVT[ ]",
        "PUSH[ ] 1 100\nWCVTF[ ]\nPUSH[ ] 1\nRCVT[ ]",
    ]), 100),
    # 6: what glyph 5 wrote is gone
    ("storage_after", lambda: output_glyph(["PUSH[ ] 1\nRCVT[ ]", "PUSH[ ] 3\nRS[ ]"]), 100),
    # 7
    ("state", lambda: output_glyph([
        "MPPEM[ ]",
        "MPS[ ]",
        "PUSH[ ] 1\nGETINFO[ ]",
        "PUSH[ ] 6\nGETINFO[ ]",
        "PUSH[ ] 32\nGETINFO[ ]",
        "PUSH[ ] 3 4\nSPVFS[ ]\nGPV[ ]\nPOP[ ]\nSVTCA[1]",
        "PUSH[ ] 3 4\nSPVFS[ ]\nGPV[ ]\nSWAP[ ]\nPOP[ ]\nSVTCA[1]",
        "PUSH[ ] 3 4\nSPVFS[ ]\nSFVTPV[ ]\nGFV[ ]\nPOP[ ]\nSVTCA[1]",
    ]), 100),
    # 8
    ("round", lambda: output_glyph([
        "PUSH[ ] 100\nROUND[00]",
        "PUSH[ ] -100\nROUND[00]",
        "PUSH[ ] 20\nROUND[00]",
        "RTHG[ ]\nPUSH[ ] 100\nROUND[00]",
        "PUSH[ ] 20\nROUND[00]",
        "RTDG[ ]\nPUSH[ ] 100\nROUND[00]",
        "PUSH[ ] 20\nROUND[00]",
        "RDTG[ ]\nPUSH[ ] 100\nROUND[00]",
        "PUSH[ ] -100\nROUND[00]",
        "RUTG[ ]\nPUSH[ ] 100\nROUND[00]",
        "PUSH[ ] 20\nROUND[00]",
        "ROFF[ ]\nPUSH[ ] 100\nROUND[00]",
        "PUSH[ ] 72\nSROUND[ ]\nPUSH[ ] 100\nROUND[00]",
        "PUSH[ ] 88\nSROUND[ ]\nPUSH[ ] 100\nROUND[00]",
        "PUSH[ ] 68\nSROUND[ ]\nPUSH[ ] 100\nROUND[00]",
        "PUSH[ ] 72\nS45ROUND[ ]\nPUSH[ ] 100\nROUND[00]",
        "PUSH[ ] 8\nS45ROUND[ ]\nPUSH[ ] 100\nROUND[00]",
    ]), 100),
    # 9
    ("mdap_miap", lambda: glyph([[(100, 100), (300, 170), (500, 30)]], """
SVTCA[1]
PUSH[ ] 0
MDAP[1]
PUSH[ ] 1 0
MIAP[1]
PUSH[ ] 2 0
MIAP[0]
SVTCA[0]
PUSH[ ] 0 0
MIAP[1]
PUSH[ ] 1 2
MIAP[1]
"""), 600),
    # 10
    ("mdrp_mirp", lambda: glyph([[(0, 0), (100, 0), (250, 0), (330, 0), (340, 0), (255, 0), (400, 0), (600, 0),
                                   (300, 0), (200, 0), (260, 0)]], """
SVTCA[1]
PUSH[ ] 0
MDAP[1]
PUSH[ ] 1
MDRP[00100]
PUSH[ ] 2
MDRP[10000]
PUSH[ ] 3
MDRP[01100]
PUSH[ ] 4
MDRP[01000]
PUSH[ ] 5
MDRP[01100]
PUSH[ ] 6 2
MIRP[00100]
PUSH[ ] 7 0
MIRP[00100]
PUSH[ ] 8 0
MIRP[00000]
PUSH[ ] 9 0
MIRP[00000]
PUSH[ ] 10 3
MIRP[01100]
"""), 700),
    # 11
    ("single_width", lambda: glyph([[(0, 0), (80, 0), (10, 0)]], """
PUSH[ ] 48
SSWCI[ ]
PUSH[ ] 100
SSW[ ]
PUSH[ ] 0
MDAP[0]
PUSH[ ] 1
MDRP[00000]
PUSH[ ] 2
MDRP[00000]
"""), 200),
    # 12
    ("msirp_align", lambda: glyph([[(0, 0), (100, 0), (333, 0), (50, 0), (200, 0), (210, 0)]], """
PUSH[ ] 0
MDAP[0]
PUSH[ ] 1 150
MSIRP[0]
PUSH[ ] 2 -20
MSIRP[1]
PUSH[ ] 3
ALIGNRP[ ]
PUSH[ ] 4 5
ALIGNPTS[ ]
"""), 400),
    # 13
    ("shifts", lambda: glyph([[(0, 0), (0, 100), (100, 100), (100, 0)],
                              [(200, 0), (200, 100), (300, 100), (300, 0)]], """
PUSH[ ] 0 30
SHPIX[ ]
PUSH[ ] 0
SRP2[ ]
PUSH[ ] 1
SHP[0]
PUSH[ ] 1
SHC[0]
SVTCA[0]
PUSH[ ] 2 10
SHPIX[ ]
PUSH[ ] 2
SRP1[ ]
PUSH[ ] 1
SHZ[1]
"""), 400),
    # 14
    ("isect", lambda: glyph([[(0, 0), (200, 200), (0, 200), (200, 0), (7, 7)]], """
PUSH[ ] 4 0 1 2 3
ISECT[ ]
"""), 300),
    # 15
    ("measure", lambda: glyph([[(0, 0), (300, 400), (0, 0), (0, 0), (0, 0), (0, 0)]], outputs([
        "PUSH[ ] 1\nGC[0]",
        "PUSH[ ] 0 1\nMD[0]",
        "PUSH[ ] 0 1\nSPVTL[0]\nPUSH[ ] 1\nGC[0]\nSVTCA[1]",
        "PUSH[ ] 0 1\nSPVTL[0]\nMPPEM[ ]\nSVTCA[1]",
    ], first=2)), 400),
    # 16
    ("deltas", lambda: glyph([[(0, 0), (100, 0), (200, 0)]], """
PUSH[ ] 23 2 15 1 2
DELTAP1[ ]
PUSH[ ] 15 0 1
DELTAP2[ ]
"""), 300),
    # 17
    ("iup", lambda: glyph([[(0, 0), (50, 0), (200, 0), (250, 100), (200, 200), (0, 200)],
                           [(400, 0), (500, 0), (450, 100)],
                           [(600, 0), (700, 0), (650, 50)]], """
PUSH[ ] 0 -20
SHPIX[ ]
PUSH[ ] 2 40
SHPIX[ ]
PUSH[ ] 6 10
SHPIX[ ]
IUP[1]
IUP[0]
"""), 800),
    # 18
    ("ip", lambda: glyph([[(0, 0), (100, 0), (40, 0), (150, 0)]], """
PUSH[ ] 1 100
SHPIX[ ]
PUSH[ ] 0
SRP1[ ]
PUSH[ ] 1
SRP2[ ]
PUSH[ ] 2 3 2
SLOOP[ ]
IP[ ]
"""), 300),
    # 19
    ("twilight", lambda: glyph([[(300, 0), (0, 0)]], """
PUSH[ ] 0
SZP0[ ]
PUSH[ ] 0 0
MIAP[0]
PUSH[ ] 0 2
MIRP[00000]
PUSH[ ] 0
SZP1[ ]
PUSH[ ] 0
SRP0[ ]
PUSH[ ] 1 1
MIRP[00000]
PUSH[ ] 0
SZP2[ ]
PUSH[ ] 1
GC[0]
PUSH[ ] 1
SZP2[ ]
PUSH[ ] 1
SWAP[ ]
SCFS[ ]
"""), 400),
    # 20: every glyph's twilight zone starts as 'prep' left it: point 1
    # at 0 (glyph 19 moved it for itself only), point 2 at 64
    ("twilight_after", lambda: glyph([[(0, 0), (0, 0)]], """
PUSH[ ] 0
SZP2[ ]
PUSH[ ] 1
GC[0]
PUSH[ ] 2
GC[0]
PUSH[ ] 1
SZP2[ ]
PUSH[ ] 1
SWAP[ ]
SCFS[ ]
PUSH[ ] 0
SWAP[ ]
SCFS[ ]
"""), 100),
    # 21
    ("vectors", lambda: glyph([[(0, 0), (100, 100), (100, 0), (0, 0), (100, 0), (0, 0)]], """
PUSH[ ] 16384 16384
SFVFS[ ]
PUSH[ ] 1 200
SCFS[ ]
PUSH[ ] 16384 16384
SPVFS[ ]
SFVTCA[1]
PUSH[ ] 2 0
SCFS[ ]
PUSH[ ] 5 3 4
SPVTL[1]
PUSH[ ] 1
GC[0]
SVTCA[1]
SCFS[ ]
"""), 300),
    # 22
    ("flip", lambda: glyph([[(0, 0, 1), (50, 50, 0), (100, 0, 1), (150, 0, 1)],
                            [(0, 200), (100, 200), (100, 300)]], """
PUSH[ ] 0
FLIPPT[ ]
PUSH[ ] 2 3
FLIPRGOFF[ ]
PUSH[ ] 1 1
FLIPRGON[ ]
PUSH[ ] 4 10
SHPIX[ ]
PUSH[ ] 5 20
SHPIX[ ]
PUSH[ ] 4
UTP[ ]
IUP[1]
"""), 300),
    # 23
    ("square", lambda: glyph([SQUARE], """
SVTCA[1]
PUSH[ ] 0
MDAP[1]
IUP[1]
"""), 200),
    # 24: two hinted squares, the second 200 units (3.125 px) right,
    # rounded to 3 px; the composite's program lifts the second's point 0.
    ("composite", lambda: composite([component("square"), component("square", 200, 0, glyf.ROUND_XY_TO_GRID)],
                                    "SVTCA[0]\nPUSH[ ] 4 40\nSHPIX[ ]"), 400),
    # 25: the advance phantom point (4 + 1) moved by 40 units
    ("advance", lambda: glyph([[(0, 0), (0, 100), (100, 100), (100, 0)]], "PUSH[ ] 5 40\nSHPIX[ ]"), 500),
]

# Programs that must end with an error code: (name, assembly, raw bytes).
HOSTILE = [
    ("infinite_loop", "PUSH[ ] -3\nJMPR[ ]", b""),            # 26
    ("recursion", "PUSH[ ] 2\nCALL[ ]", b""),                  # 27
    ("stack_overflow", "PUSH[ ] 7\nPUSH[ ] -5\nJMPR[ ]", b""),  # 28
    ("stack_underflow", "POP[ ]", b""),                        # 29
    ("division_by_zero", "PUSH[ ] 1 0\nDIV[ ]", b""),          # 30
    ("point_out_of_range", "PUSH[ ] 200\nMDAP[1]", b""),       # 31
    ("contour_out_of_range", "PUSH[ ] 5\nSHC[0]", b""),        # 32
    ("jump_out", "PUSH[ ] 100\nJMPR[ ]", b""),                 # 33
    ("jump_into_push", "PUSH[ ] 2\nJMPR[ ]\nPUSH[ ] 1 2 3", b""),  # 34
    ("undefined_function", "PUSH[ ] 6\nCALL[ ]", b""),         # 35
    ("function_out_of_range", "PUSH[ ] 50\nCALL[ ]", b""),     # 36
    ("unknown_opcode", "", b"\x92"),                           # 37
    ("fdef_in_glyph", "PUSH[ ] 7\nFDEF[ ]\nENDF[ ]", b""),     # 38
    ("cvt_out_of_range", "PUSH[ ] 99\nRCVT[ ]", b""),          # 39
    ("storage_out_of_range", "PUSH[ ] 99\nRS[ ]", b""),        # 40
    ("endf_outside", "ENDF[ ]", b""),                          # 41
    ("zone_out_of_range", "PUSH[ ] 2\nSZP0[ ]", b""),          # 42
    ("function_jumps_out", "PUSH[ ] 4\nCALL[ ]", b""),         # 43
    ("unmatched_if", "PUSH[ ] 0\nIF[ ]\nPUSH[ ] 1", b""),     # 44
    ("truncated_push", "", b"\x40\x0a\x01"),                   # 45
    ("long_loopcall", "PUSH[ ] 30000 30000\nMUL[ ]\nPUSH[ ] 1\nLOOPCALL[ ]", b""),  # 46
    ("negative_loop", "PUSH[ ] -1\nSLOOP[ ]", b""),            # 47
]

for name, text, raw in HOSTILE:
    GLYPHS.append((name, (lambda t=text, r=raw: glyph([SQUARE], t, raw_tail=r)), 200))


def build(glyphs, fpgm, prep, cvt, path):
    names = [n for n, _, _ in glyphs]
    fb = FontBuilder(UPEM, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({})
    built = {n: make() for n, make, _ in glyphs}
    fb.setupGlyf(built)
    glyf_table = fb.font["glyf"]
    metrics = {}
    for n, _, advance in glyphs:
        g = glyf_table[n]
        g.recalcBounds(glyf_table)
        metrics[n] = (advance, getattr(g, "xMin", 0))
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=600, descent=-200)
    fb.setupNameTable({"familyName": "Hinting", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=500, sTypoDescender=-140, usWinAscent=600, usWinDescent=200)
    fb.setupPost()
    font = fb.font
    # Bit 4: the instructions may change the advance.
    font["head"].flags |= 0x10
    for tag, text in (("fpgm", fpgm), ("prep", prep)):
        t = newTable(tag)
        t.program = program(text)
        font[tag] = t
    if cvt:
        t = newTable("cvt ")
        t.values = array.array("h", cvt)
        font["cvt "] = t
    buf = io.BytesIO()
    font.save(buf)
    # 'maxp' as the programs need it, set after fontTools has recounted.
    font = TTFont(io.BytesIO(buf.getvalue()))
    m = font["maxp"]
    m.maxZones = 2
    m.maxTwilightPoints = 4
    m.maxStorage = 8
    m.maxFunctionDefs = 8
    m.maxInstructionDefs = 1
    m.maxStackElements = 64
    buf = io.BytesIO()
    font.save(buf)
    with open(path, "wb") as f:
        f.write(buf.getvalue())


def main(out):
    build(GLYPHS, FPGM, PREP, CVT, os.path.join(out, "hinting.ttf"))
    small = GLYPHS[:1] + [g for g in GLYPHS if g[0] == "square"]
    build(small, FPGM, "POP[ ]", CVT, os.path.join(out, "hint_bad_prep.ttf"))
    build(small, "PUSH[ ] 0\nFDEF[ ]\nPUSH[ ] 1", "", CVT, os.path.join(out, "hint_bad_fpgm.ttf"))
    build(small, "", "", None, os.path.join(out, "hint_no_cvt.ttf"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))
