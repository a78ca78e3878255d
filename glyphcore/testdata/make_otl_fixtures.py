#!/usr/bin/python3
"""Makes the glyph class and substitution test fonts. Run with Debian's
python3 (fontTools):

    /usr/bin/python3 glyphcore/testdata/make_otl_fixtures.py glyphcore/testdata

The fonts are committed; the tests never need fontTools. Every font has the
same glyphs and character map (space, a-z, A-Z, U+0301 acute, U+0300 grave
and a few glyphs only substitutions reach); the glyphs are empty.

  otl.ttf           GDEF 1.2: glyph classes, mark attachment classes (acute
                    1, grave 2), a mark glyph set {grave}. GSUB: one lookup
                    per feature below, each lookup type and each context
                    format, lookup flags, script 'latn' with a default
                    language system, 'TRK ' (required feature 'rqrd', and
                    'liga') and 'DEU ' ('sub1', no required feature).
  gsub_limits.ttf   lookups that call themselves ('cycl') or each other
                    ('cyc2'), a lookup of 20000 subtables ('slow') and a rule
                    whose 300 records each lengthen the string ('grow').
  gsub_nogdef.ttf   otl.ttf without GDEF, for glyph classes built by the caller.
  gsub_damaged.ttf  otl.ttf with the subtable of 'sub1' and the coverage of
                    'sub2' moved past the end of the table.
"""
import io
import os
import struct
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.otlLib import builder as otl
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables import otTables as ot
from fontTools.ttLib.tables import _g_l_y_f as glyf

LOWER = [chr(c) for c in range(ord("a"), ord("z") + 1)]
UPPER = [c.upper() for c in LOWER]
GLYPHS = [".notdef", "space"] + LOWER + UPPER + [
    "acute", "grave", "f_i", "f_f_i", "e_e", "a.alt1", "a.alt2", "a.alt3", "component"]
CMAP = {0x20: "space", 0x301: "acute", 0x300: "grave"}
CMAP.update({ord(c): c for c in LOWER + UPPER})
VOWELS = set("aeiou")
CONSONANTS = [c for c in LOWER if c not in VOWELS]


def base_font():
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(GLYPHS)
    fb.setupCharacterMap(CMAP)
    empty = glyf.Glyph()
    empty.numberOfContours = 0
    fb.setupGlyf({g: empty for g in GLYPHS})
    fb.setupHorizontalMetrics({g: (500, 0) for g in GLYPHS})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupOS2()
    fb.setupPost()
    fb.setupNameTable({"familyName": "Quillmark OTL Test", "styleName": "Regular"})
    return fb


def lookup(subtables, flags=0, mark_set=None):
    return otl.buildLookup(subtables, flags, mark_set)


def single(mapping):
    return otl.buildSingleSubstSubtable(mapping)


def records(*pairs):
    out = []
    for seq, index in pairs:
        r = ot.SubstLookupRecord()
        r.SequenceIndex = seq
        r.LookupListIndex = index
        out.append(r)
    return out


def coverage(glyphs):
    return otl.buildCoverage(glyphs, {g: i for i, g in enumerate(GLYPHS)})


def classdef(mapping):
    cd = ot.ClassDef()
    cd.classDefs = dict(mapping)
    return cd


def context3(inputs, recs):
    st = ot.ContextSubst()
    st.Format = 3
    st.GlyphCount = len(inputs)
    st.Coverage = [coverage(g) for g in inputs]
    st.SubstLookupRecord = recs
    st.SubstCount = len(recs)
    return st


def gsub_table(lookups, features, scripts):
    """features: [(tag, [lookup index])]; scripts: {script: (default
    feature tags, {lang: (required tag or None, [feature tags])})}."""
    gsub = ot.GSUB()
    gsub.Version = 0x00010000
    gsub.LookupList = ot.LookupList()
    gsub.LookupList.Lookup = lookups
    gsub.FeatureList = ot.FeatureList()
    gsub.FeatureList.FeatureRecord = []
    index = {}
    for tag, lookup_indices in features:
        fr = ot.FeatureRecord()
        fr.FeatureTag = tag
        fr.Feature = ot.Feature()
        fr.Feature.FeatureParams = None
        fr.Feature.LookupListIndex = lookup_indices
        index[tag] = len(gsub.FeatureList.FeatureRecord)
        gsub.FeatureList.FeatureRecord.append(fr)

    def langsys(required, tags):
        ls = ot.LangSys()
        ls.LookupOrder = None
        ls.ReqFeatureIndex = index[required] if required else 0xFFFF
        ls.FeatureIndex = [index[t] for t in tags]
        return ls

    gsub.ScriptList = ot.ScriptList()
    gsub.ScriptList.ScriptRecord = []
    for script_tag, (default_tags, languages) in sorted(scripts.items()):
        sr = ot.ScriptRecord()
        sr.ScriptTag = script_tag
        sr.Script = ot.Script()
        sr.Script.DefaultLangSys = langsys(None, default_tags)
        sr.Script.LangSysRecord = []
        for lang_tag, (required, tags) in sorted(languages.items()):
            lr = ot.LangSysRecord()
            lr.LangSysTag = lang_tag
            lr.LangSys = langsys(required, tags)
            sr.Script.LangSysRecord.append(lr)
        gsub.ScriptList.ScriptRecord.append(sr)
    table = newTable("GSUB")
    table.table = gsub
    return table


def gdef_table():
    gdef = ot.GDEF()
    gdef.Version = 0x00010002
    classes = {g: 1 for g in ["space"] + LOWER + UPPER + ["a.alt1", "a.alt2", "a.alt3"]}
    classes.update({"f_i": 2, "f_f_i": 2, "e_e": 2, "acute": 3, "grave": 3, "component": 4})
    gdef.GlyphClassDef = classdef(classes)
    gdef.AttachList = None
    gdef.LigCaretList = None
    gdef.MarkAttachClassDef = classdef({"acute": 1, "grave": 2})
    gdef.MarkGlyphSetsDef = otl.buildMarkGlyphSetsDef([{"grave"}], {g: i for i, g in enumerate(GLYPHS)})
    table = newTable("GDEF")
    table.table = gdef
    return table


def otl_gsub():
    L = []  # (feature tag, lookup)

    # Helpers reached only through contextual rules, at the end of the list
    # (their indices are known in advance).
    n_main = 20
    UP, MULT2, LIGAT = n_main, n_main + 1, n_main + 2

    L.append(("sub1", lookup([single({"a": "A", "b": "B"})])))              # 0 type 1 format 1
    L.append(("sub2", lookup([single({"c": "X", "d": "Q"})])))              # 1 type 1 format 2
    L.append(("mult", lookup([otl.buildMultipleSubstSubtable({"x": ["k", "s"]})])))  # 2
    L.append(("altr", lookup([otl.buildAlternateSubstSubtable({"a": ["a.alt1", "a.alt2", "a.alt3"]})])))  # 3
    L.append(("liga", lookup([otl.buildLigatureSubstSubtable(
        {("f", "f", "i"): "f_f_i", ("f", "i"): "f_i"})], flags=0x0008)))    # 4 ignore marks

    ctx1 = ot.ContextSubst()                                                # 5 context format 1
    ctx1.Format = 1
    ctx1.Coverage = coverage(["s"])
    rule = ot.SubRule()
    rule.Input = ["t"]
    rule.GlyphCount = 2
    rule.SubstLookupRecord = records((1, UP))
    rule.SubstCount = 1
    rs = ot.SubRuleSet()
    rs.SubRule = [rule]
    rs.SubRuleCount = 1
    ctx1.SubRuleSet = [rs]
    ctx1.SubRuleSetCount = 1
    L.append(("ctx1", lookup([ctx1])))

    ctx2 = ot.ContextSubst()                                                # 6 context format 2
    ctx2.Format = 2
    ctx2.Coverage = coverage(CONSONANTS)
    ctx2.ClassDef = classdef({**{v: 1 for v in VOWELS}, **{c: 2 for c in CONSONANTS}})
    rule = ot.SubClassRule()
    rule.Class = [1, 2]
    rule.GlyphCount = 3
    rule.SubstLookupRecord = records((1, UP))
    rule.SubstCount = 1
    cs = ot.SubClassSet()
    cs.SubClassRule = [rule]
    cs.SubClassRuleCount = 1
    ctx2.SubClassSet = [None, None, cs]
    ctx2.SubClassSetCount = 3
    L.append(("ctx2", lookup([ctx2])))

    L.append(("ctx3", lookup([context3([["g"], ["h"]], records((0, UP), (1, UP)))])))  # 7 context format 3

    chn1 = ot.ChainContextSubst()                                           # 8 chaining format 1
    chn1.Format = 1
    chn1.Coverage = coverage(["u"])
    rule = ot.ChainSubRule()
    rule.Backtrack, rule.Input, rule.LookAhead = ["q"], [], ["i"]
    rule.BacktrackGlyphCount, rule.InputGlyphCount, rule.LookAheadGlyphCount = 1, 1, 1
    rule.SubstLookupRecord = records((0, UP))
    rule.SubstCount = 1
    rs = ot.ChainSubRuleSet()
    rs.ChainSubRule = [rule]
    rs.ChainSubRuleCount = 1
    chn1.ChainSubRuleSet = [rs]
    chn1.ChainSubRuleSetCount = 1
    L.append(("chn1", lookup([chn1])))

    chn2 = ot.ChainContextSubst()                                           # 9 chaining format 2
    chn2.Format = 2
    chn2.Coverage = coverage(CONSONANTS)
    chn2.BacktrackClassDef = classdef({v: 1 for v in VOWELS})
    chn2.InputClassDef = classdef({c: 1 for c in CONSONANTS})
    chn2.LookAheadClassDef = classdef({v: 1 for v in VOWELS})
    rule = ot.ChainSubClassRule()
    rule.Backtrack, rule.Input, rule.LookAhead = [1], [], [1]
    rule.BacktrackGlyphCount, rule.InputGlyphCount, rule.LookAheadGlyphCount = 1, 1, 1
    rule.SubstLookupRecord = records((0, UP))
    rule.SubstCount = 1
    cs = ot.ChainSubClassSet()
    cs.ChainSubClassRule = [rule]
    cs.ChainSubClassRuleCount = 1
    chn2.ChainSubClassSet = [None, cs]
    chn2.ChainSubClassSetCount = 2
    L.append(("chn2", lookup([chn2])))

    chn3 = ot.ChainContextSubst()                                           # 10 chaining format 3
    chn3.Format = 3
    chn3.BacktrackCoverage = [coverage(["w"])]
    chn3.InputCoverage = [coverage(["h"])]
    chn3.LookAheadCoverage = [coverage(["y"])]
    chn3.BacktrackGlyphCount, chn3.InputGlyphCount, chn3.LookAheadGlyphCount = 1, 1, 1
    chn3.SubstLookupRecord = records((0, UP))
    chn3.SubstCount = 1
    L.append(("chn3", lookup([chn3])))

    ext = ot.ExtensionSubst()                                               # 11 extension of type 1
    ext.Format = 1
    ext.ExtensionLookupType = 1
    ext.ExtSubTable = single({"z": "Z"})
    L.append(("extn", lookup([ext])))

    rev = ot.ReverseChainSingleSubst()                                      # 12 reverse chaining
    rev.Format = 1
    rev.Coverage = coverage(["n"])
    rev.BacktrackCoverage = []
    rev.LookAheadCoverage = [coverage(["n"])]
    rev.BacktrackGlyphCount, rev.LookAheadGlyphCount = 0, 1
    rev.Substitute = ["N"]
    rev.GlyphCount = 1
    L.append(("rvrs", lookup([rev])))

    L.append(("mkat", lookup([otl.buildLigatureSubstSubtable({("e", "e"): "e_e"})], flags=0x0100)))  # 13
    L.append(("mfs ", lookup([otl.buildLigatureSubstSubtable({("e", "e"): "e_e"})], flags=0x0010, mark_set=0)))  # 14
    L.append(("ignb", lookup([single({"a": "A", "acute": "grave"})], flags=0x0002)))  # 15
    L.append(("rqrd", lookup([single({"i": "I"})])))                        # 16
    # Sequence indices count the input as it stands after earlier records.
    L.append(("ctxm", lookup([context3([["m"], ["o"]], records((0, MULT2), (2, UP)))])))  # 17
    chnm = ot.ChainContextSubst()                                           # 18 chaining, skipping marks
    chnm.Format = 3
    chnm.BacktrackCoverage = [coverage(["w"])]
    chnm.InputCoverage = [coverage(["h"]), coverage(["o"])]
    chnm.LookAheadCoverage = [coverage(["y"])]
    chnm.BacktrackGlyphCount, chnm.InputGlyphCount, chnm.LookAheadGlyphCount = 1, 2, 1
    chnm.SubstLookupRecord = records((1, UP))
    chnm.SubstCount = 1
    L.append(("chnm", lookup([chnm], flags=0x0008)))
    # A nested ligature shortens the input; the next record counts the rest.
    L.append(("ctxl", lookup([context3([["c"], ["a"], ["t"]], records((1, LIGAT), (0, UP)))])))  # 19
    assert len(L) == n_main
    lookups = [lk for _, lk in L]
    lookups.append(lookup([single({c: c.upper() for c in LOWER})]))         # UP, also feature 'case'
    lookups.append(lookup([otl.buildMultipleSubstSubtable({"m": ["m", "m"]})]))  # MULT2
    lookups.append(lookup([otl.buildLigatureSubstSubtable({("a", "t"): "e_e"})]))  # LIGAT
    features = [(tag, [i]) for i, (tag, _) in enumerate(L)] + [("case", [UP])]
    return lookups, features


def build_otl():
    lookups, features = otl_gsub()
    fb = base_font()
    font = fb.font
    tags = [t for t, _ in features]
    default = [t for t in tags if t != "rqrd"]
    font["GSUB"] = gsub_table(lookups, features, {
        "latn": (default, {"TRK ": ("rqrd", ["liga"]), "DEU ": (None, ["sub1"])}),
    })
    font["GDEF"] = gdef_table()
    return font


def build_limits():
    fb = base_font()
    font = fb.font
    lookups = [
        lookup([context3([["a"]], records((0, 0)))]),                       # 0 calls itself
        lookup([context3([["b"]], records((0, 2)))]),                       # 1 calls 2
        lookup([context3([["b"]], records((0, 1)))]),                       # 2 calls 1
        lookup([single({"q": "Q"})] * 20000),                               # 3 many subtables
        lookup([context3([["a"]], records(*[(0, 5)] * 300))]),              # 4 grows the string
        lookup([otl.buildMultipleSubstSubtable({"a": ["a", "a"]})]),        # 5
    ]
    features = [("cycl", [0]), ("cyc2", [1]), ("slow", [3]), ("grow", [4])]
    font["GSUB"] = gsub_table(lookups, features, {"latn": ([t for t, _ in features], {})})
    return font


def save(font, path):
    buf = io.BytesIO()
    font.save(buf)
    data = buf.getvalue()
    with open(path, "wb") as f:
        f.write(data)
    return data


def table_offset(data, tag):
    count = struct.unpack(">H", data[4:6])[0]
    for i in range(count):
        rec = data[12 + 16 * i: 28 + 16 * i]
        if rec[:4] == tag:
            return struct.unpack(">I", rec[8:12])[0]
    raise KeyError(tag)


def damaged(data):
    data = bytearray(data)
    gsub = table_offset(data, b"GSUB")
    lookup_list = gsub + struct.unpack(">H", data[gsub + 8:gsub + 10])[0]

    def lookup_at(i):
        return lookup_list + struct.unpack(">H", data[lookup_list + 2 + 2 * i:lookup_list + 4 + 2 * i])[0]

    # Lookup 0: its one subtable offset points far past the table.
    struct.pack_into(">H", data, lookup_at(0) + 6, 0xFFF0)
    # Lookup 1: the subtable's coverage offset points past the table.
    sub = lookup_at(1) + struct.unpack(">H", data[lookup_at(1) + 6:lookup_at(1) + 8])[0]
    struct.pack_into(">H", data, sub + 2, 0xFFF0)
    return bytes(data)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    otl_bytes = save(build_otl(), os.path.join(out, "otl.ttf"))
    font = build_otl()
    del font["GDEF"]
    save(font, os.path.join(out, "gsub_nogdef.ttf"))
    save(build_limits(), os.path.join(out, "gsub_limits.ttf"))
    with open(os.path.join(out, "gsub_damaged.ttf"), "wb") as f:
        f.write(damaged(otl_bytes))


if __name__ == "__main__":
    main()
