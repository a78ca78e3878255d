// Glyph loading: simple, empty and composite glyphs with their component
// flags, scaling, the pre-hinting grid fitting, metrics and damaged glyphs.
#include "test_util.h"

using namespace glyphcore_test;

namespace {

using Points = std::vector<std::vector<int32_t>>;

// Points are {x, y, on-curve flag}; the square's corners span 100..600 by 0..500 font units, moved
// by dx and dy.
Points Square(int dx = 0, int dy = 0) {
  return {{100 + dx, 0 + dy, 1}, {100 + dx, 500 + dy, 1}, {600 + dx, 500 + dy, 1}, {600 + dx, 0 + dy, 1}};
}
// The apex is off-curve, so each triangle tests the flag as well as the positions.
Points Triangle(int dx = 0, int dy = 0) { return {{0 + dx, 0 + dy, 1}, {250 + dx, 500 + dy, 0}, {500 + dx, 0 + dy, 1}}; }
// Appends b after a, as a composite's components follow each other in the loaded outline.
Points Join(Points a, const Points& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One expected outcome for a glyph: its points in order and its advance.
struct Assembly {
  int glyph;
  const char* what;
  Points points;  // font units
  int advance;
};

class GlyphTest : public EngineTest {};

}  // namespace

// Loaded without the scale flag, points stay in font units: the composite
// arithmetic shows exactly.
TEST_F(GlyphTest, CompositeAssemblyInFontUnits) {
  Open(Fixture("simple.ttf"));
  // The derived cases rest on the square: at half size it spans 50..300 by 0..250, x 1.5 and y 0.5
  // give 150..900 by 0..250, and the 2x2 matrix sends (x, y) to (-y, x), so (100, 0) becomes (0,
  // 100). Matched points put the triangle's first point on the square's corner (600, 500), and
  // cases 11 and 12 both start from the half-size square, so their offsets come to 100 and 200
  // units.
  const Assembly cases[] = {
      {2, "simple", Square(), 700},
      {3, "off-curve point", Triangle(), 500},
      {4, "byte and word offsets", Join(Square(50, -20), Triangle(1000, 300)), 1600},
      {5, "scale", {{50, 0, 1}, {50, 250, 1}, {300, 250, 1}, {300, 0, 1}}, 400},
      {6, "x and y scale", {{150, 0, 1}, {150, 250, 1}, {900, 250, 1}, {900, 0, 1}}, 1000},
      {7, "2x2 (a quarter turn)", {{0, 100, 1}, {-500, 100, 1}, {-500, 600, 1}, {0, 600, 1}}, 600},
      {8, "matched points", Join(Square(), Triangle(600, 500)), 1200},
      {9, "use my metrics", Join(Triangle(100, 0), Square()), 700},
      {10, "round to grid (unhinted: no effect)", Square(33, 0), 700},
      {11, "scaled component offset", {{150, 0, 1}, {150, 250, 1}, {400, 250, 1}, {400, 0, 1}}, 500},
      {12, "unscaled component offset", {{250, 0, 1}, {250, 250, 1}, {500, 250, 1}, {500, 0, 1}}, 500},
      {13, "nested", Join(Square(50, 80), Triangle(1000, 400)), 1600},
      {14, "overlap", Join(Square(), Square(200, 200)), 900},
  };
  for (const Assembly& c : cases) {
    ASSERT_EQ(TT_Load_Glyph(instance, glyph, static_cast<TT_UShort>(c.glyph), 0), TT_Err_Ok) << c.what;
    EXPECT_EQ(LoadedPoints(), c.points) << c.what;
    TT_Glyph_Metrics m;
    ASSERT_EQ(TT_Get_Glyph_Metrics(glyph, &m), TT_Err_Ok);
    // In the use-my-metrics case, 700 matches the plain square, glyph 2.
    EXPECT_EQ(m.advance, c.advance) << c.what;
  }
  TT_Outline o;
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 13, 0), TT_Err_Ok);
  ASSERT_EQ(TT_Get_Glyph_Outline(glyph, &o), TT_Err_Ok);
  // The nested glyph's first contour is the four-point square ending at index 3, the second the
  // three-point triangle ending at 6.
  ASSERT_EQ(o.n_contours, 2);
  EXPECT_EQ(o.contours[0], 3);
  EXPECT_EQ(o.contours[1], 6);
}

TEST_F(GlyphTest, EmptyGlyphHasOnlyMetrics) {
  Open(Fixture("simple.ttf"));
  SetPpem(10);
  // Flags 3 scale and fit to the grid; the empty glyph still gets a rounded advance and a zero
  // box.
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 1, 3), TT_Err_Ok);
  TT_Outline o;
  ASSERT_EQ(TT_Get_Glyph_Outline(glyph, &o), TT_Err_Ok);
  EXPECT_EQ(o.n_points, 0);
  EXPECT_EQ(o.n_contours, 0);
  TT_Glyph_Metrics m;
  ASSERT_EQ(TT_Get_Glyph_Metrics(glyph, &m), TT_Err_Ok);
  EXPECT_EQ(m.advance, 192);  // 250 units at 10 ppem = 2.5 px, rounded to 3 px
  EXPECT_EQ(m.bbox.xMin, 0);
  EXPECT_EQ(m.bbox.xMax, 0);
}

TEST_F(GlyphTest, ScaledAndHintedMetrics) {
  Open(Fixture("simple.ttf"));
  SetPpem(11);  // 0.704 px per unit
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 2, 1), TT_Err_Ok);
  // Values are in 1/64 px: 100 units give 70.4, rounded to 70; 600 give 422.4, so 422; the 700
  // advance gives 492.8, so 493.
  EXPECT_EQ(LoadedPoints(), (Points{{70, 0, 1}, {70, 352, 1}, {422, 352, 1}, {422, 0, 1}}));
  TT_Big_Glyph_Metrics b;
  ASSERT_EQ(TT_Get_Glyph_Big_Metrics(glyph, &b), TT_Err_Ok);
  EXPECT_EQ(b.bbox.xMin, 70);
  EXPECT_EQ(b.bbox.xMax, 422);
  EXPECT_EQ(b.bbox.yMax, 352);
  EXPECT_EQ(b.horiAdvance, 493);
  EXPECT_EQ(b.linearHoriAdvance, 493);
  EXPECT_EQ(b.horiBearingX, 70);
  EXPECT_EQ(b.horiBearingY, 352);

  // Hinting without the glyph programs: the box outward, advances whole.
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 2, 3), TT_Err_Ok);
  ASSERT_EQ(TT_Get_Glyph_Big_Metrics(glyph, &b), TT_Err_Ok);
  EXPECT_EQ(b.bbox.xMin, 64);
  EXPECT_EQ(b.bbox.yMin, 0);
  EXPECT_EQ(b.bbox.xMax, 448);
  EXPECT_EQ(b.bbox.yMax, 384);
  EXPECT_EQ(b.horiAdvance, 512);
  EXPECT_EQ(b.linearHoriAdvance, 493);
  EXPECT_EQ(b.vertAdvance % 64, 0);
  TT_Glyph_Metrics m;
  ASSERT_EQ(TT_Get_Glyph_Metrics(glyph, &m), TT_Err_Ok);
  EXPECT_EQ(m.bearingX, 64);
  EXPECT_EQ(m.bearingY, 384);
  EXPECT_EQ(m.advance, 512);
}

TEST_F(GlyphTest, RoundToGridOffsetsOnlyWhenHinting) {
  Open(Fixture("simple.ttf"));
  SetPpem(10);  // the 33-unit offset is 21.12/64 px
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 10, 1), TT_Err_Ok);
  // At 10 ppem the square's x of 100 units is 64, exactly one pixel, so unhinted the offset adds
  // 21, while hinting rounds 21.12 down to 0.
  EXPECT_EQ(LoadedPoints()[0][0], 64 + 21);
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 10, 3), TT_Err_Ok);
  EXPECT_EQ(LoadedPoints()[0][0], 64);
  SetPpem(20);  // 42.24/64 px rounds up to one pixel
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 10, 3), TT_Err_Ok);
  // At 20 ppem the square starts at 128, and the rounded offset adds a whole pixel.
  EXPECT_EQ(LoadedPoints()[0][0], 128 + 64);
}

TEST_F(GlyphTest, VerticalMetricsFromVmtxOrMadeUp) {
  // 'vmtx' gives the square an advance height of 1100 and a top bearing of 80.
  Open(Fixture("vertical.ttf"));
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 2, 0), TT_Err_Ok);
  TT_Big_Glyph_Metrics b;
  ASSERT_EQ(TT_Get_Glyph_Big_Metrics(glyph, &b), TT_Err_Ok);
  EXPECT_EQ(b.vertAdvance, 1100);
  EXPECT_EQ(b.vertBearingY, 80);
  // The vertical x bearing is the left edge 100 less half the 700 advance width.
  EXPECT_EQ(b.vertBearingX, 100 - 700 / 2);
  EXPECT_EQ(b.linearVertAdvance, 1100);

  // Without them: the 'OS/2' typographic ascender 800 and descender -200.
  TT_Face f;
  TT_Glyph g;
  TT_Instance i;
  ASSERT_EQ(TT_Open_Face(engine, Fixture("simple.ttf").c_str(), &f), TT_Err_Ok);
  ASSERT_EQ(TT_New_Glyph(f, &g), TT_Err_Ok);
  ASSERT_EQ(TT_New_Instance(f, &i), TT_Err_Ok);
  ASSERT_EQ(TT_Load_Glyph(i, g, 2, 0), TT_Err_Ok);
  ASSERT_EQ(TT_Get_Glyph_Big_Metrics(g, &b), TT_Err_Ok);
  // 800 minus -200 gives 1000, and the top bearing is the ascender less the square's top of 500.
  EXPECT_EQ(b.vertAdvance, 1000);
  EXPECT_EQ(b.vertBearingY, 800 - 500);

  // Without 'OS/2' either: the 'hhea' ascender 900 and descender -300.
  std::vector<uint8_t> font = ReadFile(Fixture("simple.ttf"));
  ASSERT_FALSE(font.empty());
  ASSERT_NE(TableOffset(font, "OS/2"), 0u);
  // Renaming the directory tag hides 'OS/2' without moving any other table.
  for (int t = 0; t < (font[4] << 8 | font[5]); ++t) {
    uint8_t* tag = &font[12 + 16 * static_cast<size_t>(t)];
    if (std::equal(tag, tag + 4, "OS/2")) std::copy_n("xS/2", 4, tag);
  }
  ASSERT_EQ(TableOffset(font, "OS/2"), 0u);
  ASSERT_EQ(TT_Open_Memory_Face(engine, font.data(), static_cast<TT_ULong>(font.size()), 0, &f), TT_Err_Ok);
  ASSERT_EQ(TT_New_Glyph(f, &g), TT_Err_Ok);
  ASSERT_EQ(TT_New_Instance(f, &i), TT_Err_Ok);
  ASSERT_EQ(TT_Load_Glyph(i, g, 2, 0), TT_Err_Ok);
  ASSERT_EQ(TT_Get_Glyph_Big_Metrics(g, &b), TT_Err_Ok);
  // 900 minus -300 gives 1200.
  EXPECT_EQ(b.vertAdvance, 1200);
  EXPECT_EQ(b.vertBearingY, 900 - 500);
}

TEST_F(GlyphTest, DejaVuMetrics) {
  Open(kDejaVu);
  // At 12 ppem and 2048 units per em, each unit is 0.375/64 px: the 1401 advance gives 525.375, so
  // 525, and 2048 gives exactly 768.
  SetPpem(12);
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 36, 1), TT_Err_Ok);  // 'A'
  TT_Big_Glyph_Metrics b;
  ASSERT_EQ(TT_Get_Glyph_Big_Metrics(glyph, &b), TT_Err_Ok);
  EXPECT_EQ(b.bbox.xMin, 6);
  EXPECT_EQ(b.bbox.yMin, 0);
  EXPECT_EQ(b.bbox.xMax, 519);
  EXPECT_EQ(b.bbox.yMax, 560);
  EXPECT_EQ(b.horiAdvance, 525);  // 1401 units
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 36, 3), TT_Err_Ok);
  ASSERT_EQ(TT_Get_Glyph_Big_Metrics(glyph, &b), TT_Err_Ok);
  // Hinting rounds 525 to 512, eight whole pixels; the linear advance keeps 525.
  EXPECT_EQ(b.horiAdvance, 512);
  EXPECT_EQ(b.linearHoriAdvance, 525);
  // No 'vhea': 'OS/2' typographic 1556 and -492 make 2048 units.
  EXPECT_EQ(b.vertAdvance, 768);
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 36, 0), TT_Err_Ok);
  ASSERT_EQ(TT_Get_Glyph_Big_Metrics(glyph, &b), TT_Err_Ok);
  EXPECT_EQ(b.horiAdvance, 1401);
  // In font units the box starts at 16, which scaled gives the 6 seen earlier.
  EXPECT_EQ(b.bbox.xMin, 16);
  EXPECT_EQ(b.vertAdvance, 2048);
  EXPECT_EQ(b.vertBearingY, 1556 - b.bbox.yMax);
}

// DejaVu Sans Mono has four long metrics for 3377 glyphs: past them the
// last advance repeats and the left side bearings come from their own array.
TEST_F(GlyphTest, MetricsPastTheLongPairs) {
  // The font is read from a fixed system path, so the test needs that file installed.
  Open("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
  const struct {
    int glyph, lsb;
  } cases[] = {{0, 104}, {3, 0}, {4, 516}, {36, 37}, {3376, 193}};
  for (const auto& c : cases) {
    ASSERT_EQ(TT_Load_Glyph(instance, glyph, static_cast<TT_UShort>(c.glyph), 0), TT_Err_Ok) << c.glyph;
    TT_Glyph_Metrics m;
    ASSERT_EQ(TT_Get_Glyph_Metrics(glyph, &m), TT_Err_Ok);
    // Every glyph reports 1233, the repeated last advance, while the bearing varies per glyph.
    EXPECT_EQ(m.advance, 1233) << c.glyph;
    EXPECT_EQ(m.bbox.xMin, c.lsb) << c.glyph;
  }
}

// 'eacute' is 'e' and 'acute' moved by (139, 0), with round-to-grid and
// use-my-metrics; 'uni1EC7' nests the composite 'uni1EB9'.
TEST_F(GlyphTest, DejaVuCompositeAssembly) {
  Open(kDejaVu);
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 72, 0), TT_Err_Ok);
  Points e = LoadedPoints();
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 118, 0), TT_Err_Ok);
  Points acute = LoadedPoints();
  // Moving the accent by hand predicts the composite's second component in font units.
  for (auto& p : acute) p[0] += 139;
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 171, 0), TT_Err_Ok);
  EXPECT_EQ(LoadedPoints(), Join(e, acute));
  TT_Glyph_Metrics m, em;
  TT_Get_Glyph_Metrics(glyph, &m);
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 72, 0), TT_Err_Ok);
  TT_Get_Glyph_Metrics(glyph, &em);
  // The composite's advance equals the base letter's, as use-my-metrics makes it.
  EXPECT_EQ(m.advance, em.advance);

  // Hinted at 12 ppem, the 139-unit offset (52/64 px) is rounded to a pixel
  // and the accent is hinted as it is alone.
  SetPpem(12);
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 118, 3), TT_Err_Ok);
  Points acute_px = LoadedPoints();
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 171, 3), TT_Err_Ok);
  Points composite = LoadedPoints();
  ASSERT_GT(composite.size(), acute_px.size());
  // The accent's points form the tail of the composite, since the base letter comes first.
  Points tail(composite.end() - static_cast<std::ptrdiff_t>(acute_px.size()), composite.end());
  // 139 units are 52.125/64 px at 12 ppem, which round to one pixel of 64.
  for (auto& p : acute_px) p[0] += 64;
  EXPECT_EQ(tail, acute_px);

  // Glyph 2501 nests a composite inside a composite; the point count only checks that something
  // loaded.
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 2501, 3), TT_Err_Ok);
  EXPECT_GT(LoadedPoints().size(), 20u);
}

TEST_F(GlyphTest, EveryDejaVuGlyphLoads) {
  Open(kDejaVu);
  TT_Face_Properties p;
  ASSERT_EQ(TT_Get_Face_Properties(face, &p), TT_Err_Ok);
  // Each flag set loads every glyph; ASSERT stops at the first failure and names its index.
  for (int flags : {0, 1, 3})
    for (int g = 0; g < p.num_glyphs; ++g)
      ASSERT_EQ(TT_Load_Glyph(instance, glyph, static_cast<TT_UShort>(g), flags), TT_Err_Ok) << g;
}

struct Broken {
  const char* font;
  int glyph;
  TT_Error error;
  const char* what;
};

TEST_F(GlyphTest, DamagedGlyphsGiveCodes) {
  const Broken cases[] = {
      {"damaged/glyphs.ttf", 4, TT_Err_Composite_Too_Deep, "composite includes itself"},
      {"damaged/glyphs.ttf", 5, TT_Err_Composite_Too_Deep, "two composites include each other"},
      {"damaged/glyphs.ttf", 7, TT_Err_Damaged_Glyph, "contour end before the previous one"},
      {"damaged/glyphs.ttf", 8, TT_Err_Damaged_Glyph, "points announced but not there"},
      {"damaged/glyphs.ttf", 9, TT_Err_Damaged_Glyph, "component not in the font"},
      {"damaged/glyphs.ttf", 10, TT_Err_Damaged_Glyph, "matched point past the component"},
      {"damaged/glyphs.ttf", 26, TT_Err_Ok, "16 levels of composites"},
      {"damaged/glyphs.ttf", 27, TT_Err_Composite_Too_Deep, "17 levels of composites"},
      {"damaged/glyphs.ttf", 31, TT_Err_Invalid_Glyph_Index, "past the glyph count"},
      {"damaged/loca_past_glyf.ttf", 2, TT_Err_Damaged_Table, "'loca' past 'glyf'"},
      {"damaged/loca_past_glyf.ttf", 3, TT_Err_Damaged_Table, "'loca' range ending before it starts"},
      {"damaged/loca_past_glyf.ttf", 1, TT_Err_Ok, "a sound glyph of the same font"},
  };
  for (const Broken& c : cases) {
    TT_Engine e;
    // A fresh engine per case keeps one damaged font's state from reaching the next, and Done at
    // the end releases all of it.
    ASSERT_EQ(TT_Init_Quillmark(&e), TT_Err_Ok);
    TT_Face f;
    TT_Instance i;
    TT_Glyph g;
    ASSERT_EQ(TT_Open_Face(e, Fixture(c.font).c_str(), &f), TT_Err_Ok);
    ASSERT_EQ(TT_New_Instance(f, &i), TT_Err_Ok);
    ASSERT_EQ(TT_New_Glyph(f, &g), TT_Err_Ok);
    // A sound glyph first, so that a failed load must also clear it.
    ASSERT_EQ(TT_Load_Glyph(i, g, 0, 3), TT_Err_Ok);
    for (int flags : {1, 3}) {
      // Both scaled and hinted loads must give the same code.
      EXPECT_EQ(TT_Load_Glyph(i, g, static_cast<TT_UShort>(c.glyph), flags), c.error) << c.what;
      if (c.error != TT_Err_Ok) {
        TT_Outline o;
        TT_Glyph_Metrics m;
        TT_Get_Glyph_Outline(g, &o);
        TT_Get_Glyph_Metrics(g, &m);
        // A failed load must leave no points and no advance from the earlier sound glyph.
        EXPECT_EQ(o.n_points, 0) << c.what;
        EXPECT_EQ(m.advance, 0) << c.what;
      }
    }
    TT_Done_Quillmark(e);
  }
}

TEST_F(GlyphTest, BadLoadArguments) {
  Open(Fixture("simple.ttf"));
  // Index 15 equals this font's glyph count, one past the last.
  EXPECT_EQ(TT_Load_Glyph(instance, glyph, 15, 3), TT_Err_Invalid_Glyph_Index);
  // Flags 4 is outside the accepted values.
  EXPECT_EQ(TT_Load_Glyph(instance, glyph, 2, 4), TT_Err_Invalid_Argument);
  // Null result pointers are refused rather than written through.
  EXPECT_EQ(TT_Get_Glyph_Metrics(glyph, nullptr), TT_Err_Invalid_Argument);
  EXPECT_EQ(TT_Get_Glyph_Outline(glyph, nullptr), TT_Err_Invalid_Argument);
}
