// The bytecode interpreter, family by family, on the hand-made glyphs of
// hinting.ttf (see make_hint_fixtures.py): what each program leaves in the
// hinted outline against what the instruction set says it computes. At
// 10 pixels per em one font unit of the fixture is 1/64 pixel, so the
// expected coordinates read as font units as well as 26.6.
#include "test_util.h"

using namespace glyphcore_test;

namespace {

// One row per glyph and size. The glyph is loaded hinted at that size, and each listed column of
// its points is compared with the expected vector as a whole. That means the count of values must
// match the count of loaded points, not just each value.
struct Case {
  int glyph;
  int ppem;
  const char* what;
  std::vector<int32_t> x;  // hinted x of each point
  // An empty y skips the check. Comparing against an empty vector would instead demand a glyph
  // with no points.
  std::vector<int32_t> y;  // hinted y, or empty when not checked
};

// Adds two helpers over EngineTest. Load sets the size and loads with default flags, checking the
// return code. Column gathers one coordinate of every loaded point, so the tests compare whole
// outlines at once.
class HintTest : public EngineTest {
 protected:
  // expect lets the hostile cases demand a failure code. An ASSERT inside this void helper only
  // leaves the helper, so the calling test goes on, and its column checks then report the failure
  // again.
  void Load(int index, int ppem, TT_Error expect = TT_Err_Ok) {
    // The size is set before every load, so 'prep' state matches ppem even when cases switch
    // between 10 and 20 within one loop.
    SetPpem(ppem);
    ASSERT_EQ(TT_Load_Glyph(instance, glyph, static_cast<TT_UShort>(index), TTLOAD_DEFAULT), expect)
        << "glyph " << index << " at " << ppem;
  }
  // c indexes each point's entry from LoadedPoints: 0 is x, 1 is y, and the flip test reads 2 as
  // the on-curve flag.
  std::vector<int32_t> Column(int c) {
    std::vector<int32_t> out;
    for (const auto& p : LoadedPoints()) out.push_back(p[static_cast<size_t>(c)]);
    return out;
  }
};

}  // namespace

TEST_F(HintTest, InstructionFamilies) {
  Open(Fixture("hinting.ttf"));
  const Case cases[] = {
      {1, 10, "stack: DUP SWAP CINDEX MINDEX ROLL PUSHW DEPTH", {10, 7, 85, -89, -89, -300, 15}, {}},
      {2, 10, "arithmetic: MUL DIV ABS NEG FLOOR CEILING MAX MIN", {192, 48, -48, 20, -20, 64, -128, 128, -64, 3, -5}, {}},
      {3, 10, "logic and ODD/EVEN under the round state", {1, 1, 0, 0, 1, 0, 0, 1, 1, 1, 0, 1, 0}, {}},
      {4, 10, "IF/ELSE nesting, JMPR JROT JROF, CALL, LOOPCALL, IDEF", {20, 40, 50, 61, 69, 5, 10, 20, 6}, {}},
      {5, 10, "storage and CVT from 'fpgm', 'prep' and the glyph", {7, 10, 100, 128, 200, 55, 77, 100}, {}},
      {5, 20, "the same at 20 ppem: DELTAC1 in 'prep' applies", {7, 20, 200, 128, 464, 55, 77, 200}, {}},
      {6, 10, "a glyph's CVT and storage writes do not last", {64, 0}, {}},
      {7, 10, "MPPEM MPS GETINFO, SPVFS GPV SFVTPV GFV", {10, 640, 35, 0, 0, 9830, 13107, 9830}, {}},
      {8, 10, "ROUND in every state, SROUND and S45ROUND",
       {128, -128, 0, 96, 32, 96, 32, 64, -64, 128, 64, 100, 128, 80, 64, 90, 110}, {}},
      {9, 10, "MDAP, MIAP with and without the cut-in", {128, 320, 100}, {128, 128, 30}},
      {10, 10, "MDRP and MIRP: rounding, rp0, minimum distance, cut-in, auto flip",
       {0, 128, 250, 314, 340, 314, 378, 570, 350, 150, 314}, {}},
      {11, 10, "single width value and cut-in", {0, 100, 10}, {}},
      {12, 10, "MSIRP, ALIGNRP, ALIGNPTS", {0, 150, -20, -20, 205, 205}, {}},
      {13, 10, "SHPIX SHP SHC SHZ", {30, 30, 100, 100, 230, 230, 330, 330}, {10, 110, 110, 10, 10, 110, 110, 10}},
      {14, 10, "ISECT", {0, 200, 0, 200, 100}, {0, 200, 200, 0, 100}},
      {15, 10, "GC, MD, a projection vector off the axes", {0, 300, 300, -300, -500, 10}, {0, 400, 0, 0, 0, 0}},
      {16, 10, "DELTAP1 at its size", {0, 164, 200}, {}},
      {16, 11, "DELTAP1 one size up, an eighth pixel left", {0, 110, 212}, {}},
      {16, 26, "DELTAP2", {64, 260, 520}, {}},
      {17, 10, "IUP: interpolation, shifts outside, a lone touched point, an untouched contour",
       {-20, 45, 240, 290, 240, -20, 410, 510, 460, 600, 700, 650},
       {0, 0, 0, 100, 200, 200, 0, 0, 100, 0, 0, 50}},
      {18, 10, "IP with SLOOP", {0, 200, 80, 300}, {}},
      {19, 10, "twilight points: MIAP and MIRP set them, MIRP from one", {250, 164}, {}},
      {20, 10, "every glyph's twilight zone starts as 'prep' left it", {0, 64}, {}},
      {21, 10, "freedom and projection vectors off the axes, SPVTL perpendicular",
       {0, 200, 0, 0, 100, -200}, {0, 200, 0, 0, 0, 0}},
      {22, 10, "UTP then IUP", {0, 50, 100, 150, 20, 120, 120}, {}},
      {23, 10, "a glyph's own program", {0, 0, 100, 100}, {10, 110, 110, 10}},
      {24, 10, "composite: components hinted, offset rounded, then its own program",
       {0, 0, 100, 100, 192, 192, 292, 292}, {10, 110, 110, 10, 50, 110, 110, 10}},
  };
  // All cases share one face, instance and glyph. Each load therefore starts from whatever the
  // previous case and size left, which the 'prep' and twilight cases rely on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(c.glyph, c.ppem);
    EXPECT_EQ(Column(0), c.x);
    if (!c.y.empty()) {
      EXPECT_EQ(Column(1), c.y);
    }
  }
}

TEST_F(HintTest, FlipsChangeOnCurveFlags) {
  Open(Fixture("hinting.ttf"));
  Load(22, 10);
  // Column 2 is the on-curve flag of each point, 1 for on. Glyph 22 is the UTP-then-IUP glyph,
  // whose program also flips some points.
  EXPECT_EQ(Column(2), (std::vector<int32_t>{0, 1, 0, 0, 1, 1, 1}));
}

// The glyph's program moves the advance point 40 units right: 552/64 px,
// 9 whole pixels. A font whose 'head' flags say its programs leave the
// advance alone keeps the scaled advance, 500/64 px rounded to 8.
TEST_F(HintTest, AdvanceFromThePhantomPoints) {
  Open(Fixture("hinting.ttf"));
  Load(25, 10);
  TT_Big_Glyph_Metrics m;
  ASSERT_EQ(TT_Get_Glyph_Big_Metrics(glyph, &m), TT_Err_Ok);
  // 576 is 9 * 64: the advance after the program moved it, rounded to whole pixels.
  EXPECT_EQ(m.horiAdvance, 576);
  // The linear advance ignores hinting: 500 font units, which is 500/64 px at this size.
  EXPECT_EQ(m.linearHoriAdvance, 500);
  Load(24, 10);  // the composite: its own advance, whole
  ASSERT_EQ(TT_Get_Glyph_Big_Metrics(glyph, &m), TT_Err_Ok);
  // 384 is 6 * 64: the composite keeps its own advance rather than a component's.
  EXPECT_EQ(m.horiAdvance, 384);
  // 320 is 5 * 64, the smallest whole-pixel value at or above 292.
  EXPECT_EQ(m.bbox.xMax, 320);  // 292 fitted outward

  std::vector<uint8_t> font = ReadFile(Fixture("hinting.ttf"));
  // TableOffset gives 0 when the table is absent, as the assertion treats it.
  const size_t head = TableOffset(font, "head");
  ASSERT_NE(head, 0u);
  // Offset 16 of 'head' is its big-endian flags word. Bit 4 (0x10) says instructions may change
  // the advance. Clearing it makes the loader keep the scaled advance.
  PutU16(font, head + 16, static_cast<uint16_t>(((font[head + 16] << 8) | font[head + 17]) & ~0x10));
  TT_Face f;
  TT_Instance i;
  TT_Glyph g;
  ASSERT_EQ(TT_Open_Memory_Face(engine, font.data(), static_cast<TT_ULong>(font.size()), 0, &f), TT_Err_Ok);
  ASSERT_EQ(TT_New_Instance(f, &i), TT_Err_Ok);
  ASSERT_EQ(TT_New_Glyph(f, &g), TT_Err_Ok);
  // 72 dpi with a 10-point char size gives 10 ppem, the same scale as the other loads here.
  ASSERT_EQ(TT_Set_Instance_Resolutions(i, 72, 72), TT_Err_Ok);
  ASSERT_EQ(TT_Set_Instance_CharSize(i, 10 * 64), TT_Err_Ok);
  ASSERT_EQ(TT_Load_Glyph(i, g, 25, TTLOAD_DEFAULT), TT_Err_Ok);
  ASSERT_EQ(TT_Get_Glyph_Big_Metrics(g, &m), TT_Err_Ok);
  // 500/64 px is 7.8125 px, rounded to 8 px: 512.
  EXPECT_EQ(m.horiAdvance, 512);
}

// 'prep' turns drop-out control on at 12 ppem and below, smart without
// stubs, and switches the glyph programs off from 30 ppem.
TEST_F(HintTest, PrepDecidesDropoutAndWhetherGlyphsRun) {
  Open(Fixture("hinting.ttf"));
  TT_Outline o;
  // At 10 ppem 'prep' has turned drop-out control on.
  Load(23, 10);
  ASSERT_EQ(TT_Get_Glyph_Outline(glyph, &o), TT_Err_Ok);
  EXPECT_TRUE(o.second_pass);
  EXPECT_EQ(o.dropout_mode, TT_Dropout_Smart_NoStubs);
  // At 20 ppem drop-out stays off, yet the glyph's program still runs. Its four instructions are
  // the ones the trace test lists.
  Load(23, 20);
  ASSERT_EQ(TT_Get_Glyph_Outline(glyph, &o), TT_Err_Ok);
  EXPECT_FALSE(o.second_pass);
  TT_Hint_Info info;
  ASSERT_EQ(TT_Get_Glyph_Hint_Info(glyph, &info), TT_Err_Ok);
  EXPECT_TRUE(info.hinted);
  EXPECT_EQ(info.executed, 4u);

  // From 30 ppem 'prep' disables glyph programs, so nothing executes. At three times the 10 ppem
  // scale, each font unit is 3/64 px.
  Load(23, 30);
  ASSERT_EQ(TT_Get_Glyph_Hint_Info(glyph, &info), TT_Err_Ok);
  EXPECT_FALSE(info.hinted);
  EXPECT_EQ(info.executed, 0u);
  EXPECT_EQ(Column(0), (std::vector<int32_t>{30, 30, 330, 330}));  // scaled only
  TT_Glyph_Metrics m;
  ASSERT_EQ(TT_Get_Glyph_Metrics(glyph, &m), TT_Err_Ok);
  // No program ran, yet the advance is still whole pixels: 9 * 64.
  EXPECT_EQ(m.advance, 576);  // 600/64 px, whole

  // Unhinted loads keep drop-out control on, smart.
  SetPpem(20);
  // TTLOAD_SCALE_GLYPH alone scales without hinting. Drop-out control then stays on in smart mode
  // with stubs, whatever 'prep' would set.
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 23, TTLOAD_SCALE_GLYPH), TT_Err_Ok);
  ASSERT_EQ(TT_Get_Glyph_Outline(glyph, &o), TT_Err_Ok);
  EXPECT_TRUE(o.second_pass);
  EXPECT_EQ(o.dropout_mode, TT_Dropout_Smart);
}

// Point 3 of glyph 7 holds the GETINFO result. The rotation flag sets bit 8 (0x100), and the
// stretch flag adds bit 9 (0x300 with both). This works only if changing the flags makes the size
// state and 'prep' run again; otherwise the value would stay 0.
TEST_F(HintTest, GetinfoReportsRotationAndPrepRunsAgain) {
  Open(Fixture("hinting.ttf"));
  Load(7, 10);
  EXPECT_EQ(Column(0)[3], 0);
  ASSERT_EQ(TT_Set_Instance_Transform_Flags(instance, 1, 0), TT_Err_Ok);
  Load(7, 10);
  EXPECT_EQ(Column(0)[3], 0x100);
  ASSERT_EQ(TT_Set_Instance_Transform_Flags(instance, 1, 1), TT_Err_Ok);
  Load(7, 10);
  EXPECT_EQ(Column(0)[3], 0x300);
}

TEST_F(HintTest, HostileProgramsEndWithTheirCodes) {
  Open(Fixture("hinting.ttf"));
  const struct {
    int glyph;
    TT_Error error;
    const char* what;
  } cases[] = {
      {26, TT_Err_Hint_Budget_Exhausted, "a jump to itself"},
      {27, TT_Err_Hint_Call_Too_Deep, "a function calling itself"},
      {28, TT_Err_Hint_Stack_Overflow, "a loop that pushes"},
      {29, TT_Err_Hint_Stack_Underflow, "POP on an empty stack"},
      {30, TT_Err_Hint_Division_By_Zero, "DIV by 0"},
      {31, TT_Err_Hint_Point_Out_Of_Range, "MDAP of point 200"},
      {32, TT_Err_Hint_Contour_Out_Of_Range, "SHC of contour 5"},
      {33, TT_Err_Hint_Jump_Out_Of_Program, "JMPR past the end"},
      {34, TT_Err_Hint_Jump_Out_Of_Program, "JMPR into push data"},
      {35, TT_Err_Hint_Undefined_Function, "CALL of a function never defined"},
      {36, TT_Err_Hint_Function_Out_Of_Range, "CALL past 'maxp'"},
      {37, TT_Err_Hint_Invalid_Opcode, "opcode 0x92 without IDEF"},
      {38, TT_Err_Hint_Misplaced_Definition, "FDEF in a glyph program"},
      {39, TT_Err_Hint_CVT_Out_Of_Range, "RCVT 99"},
      {40, TT_Err_Hint_Storage_Out_Of_Range, "RS 99"},
      {41, TT_Err_Hint_ENDF_Outside_Function, "ENDF at top level"},
      {42, TT_Err_Hint_Zone_Out_Of_Range, "SZP0 2"},
      {43, TT_Err_Hint_Jump_Out_Of_Program, "a function jumping out of its body"},
      {44, TT_Err_Hint_Unmatched_Block, "IF false without EIF"},
      {45, TT_Err_Hint_Truncated_Program, "NPUSHB past the end"},
      {46, TT_Err_Hint_Budget_Exhausted, "LOOPCALL 14 million times"},
      {47, TT_Err_Hint_Invalid_Argument, "SLOOP -1"},
  };
  // Each hostile glyph must fail with its own code. The same code is kept in the hint info, no
  // points are left behind, and the error has a known message. The glyph still loads when only
  // scaled.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Load(c.glyph, 10, c.error);
    TT_Hint_Info info;
    ASSERT_EQ(TT_Get_Glyph_Hint_Info(glyph, &info), TT_Err_Ok);
    EXPECT_EQ(info.error, c.error);
    // An empty outline shows that a failed hinted load discards the partly moved points instead of
    // exposing them.
    EXPECT_EQ(Column(0), std::vector<int32_t>{});  // a failed load leaves nothing
    EXPECT_STRNE(TT_Error_String(c.error), "unknown error");
    // The same glyph loads unhinted.
    EXPECT_EQ(TT_Load_Glyph(instance, glyph, static_cast<TT_UShort>(c.glyph), TTLOAD_SCALE_GLYPH), TT_Err_Ok);
  }
  // A failed glyph leaves the size sound for the next one.
  Load(1, 10);
  EXPECT_EQ(Column(0)[0], 10);
}

TEST_F(HintTest, GlyphProgramWithoutFontTables) {
  Open(Fixture("hint_no_cvt.ttf"));
  // A font with a glyph program but without the font-wide tables still hints: the glyph's program
  // runs alone.
  Load(1, 10);
  EXPECT_EQ(Column(0), (std::vector<int32_t>{0, 0, 100, 100}));
}

// A broken 'prep' or 'fpgm' fails every hinted load, with its own code, at each of two sizes.
// Scaled-only loads keep working in between.
TEST_F(HintTest, FontAndSizeProgramErrorsFailHintedLoadsOnly) {
  const struct {
    const char* font;
    TT_Error error;
  } cases[] = {
      {"hint_bad_prep.ttf", TT_Err_Hint_Stack_Underflow},
      {"hint_bad_fpgm.ttf", TT_Err_Hint_Unmatched_Block},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font);
    TT_Face f;
    TT_Instance i;
    TT_Glyph g;
    ASSERT_EQ(TT_Open_Face(engine, Fixture(c.font).c_str(), &f), TT_Err_Ok);
    ASSERT_EQ(TT_New_Instance(f, &i), TT_Err_Ok);
    ASSERT_EQ(TT_New_Glyph(f, &g), TT_Err_Ok);
    // Two sizes check that the error is reported again after a size change, not just on the first
    // load.
    for (int size : {10, 12}) {
      ASSERT_EQ(TT_Set_Instance_CharSize(i, size * 64), TT_Err_Ok);
      EXPECT_EQ(TT_Load_Glyph(i, g, 1, TTLOAD_DEFAULT), c.error);
      EXPECT_EQ(TT_Load_Glyph(i, g, 1, TTLOAD_SCALE_GLYPH), TT_Err_Ok);
    }
  }
}

namespace {

// Trace callback. data must point at a vector of strings, which gets one line per instruction:
// program, offset, opcode name and depth. Depth is taken before the instruction runs: MDAP shows 1
// after PUSHB, which showed 0.
void Record(const TT_Hint_Step* s, void* data) {
  auto* lines = static_cast<std::vector<std::string>*>(data);
  lines->push_back(std::to_string(s->program) + " " + std::to_string(s->offset) + " " +
                   TT_Hint_Opcode_Name(s->opcode) + " " + std::to_string(s->depth));
}

}  // namespace

TEST_F(HintTest, TraceSeesEveryInstruction) {
  Open(Fixture("hinting.ttf"));
  std::vector<std::string> lines;
  ASSERT_EQ(TT_Set_Hint_Trace(face, Record, &lines), TT_Err_Ok);
  Load(23, 10);
  // 'fpgm' and 'prep' run first, then the glyph's four instructions.
  ASSERT_GE(lines.size(), 4u);
  // Program 0 comes first in the trace.
  EXPECT_EQ(lines.front().substr(0, 2), "0 ");
  const std::vector<std::string> glyph_lines(lines.end() - 4, lines.end());
  // The glyph program is program 2, and offsets are byte positions: PUSHB at 1 takes two bytes, so
  // MDAP is at 3.
  EXPECT_EQ(glyph_lines, (std::vector<std::string>{"2 0 SVTCA 0", "2 1 PUSHB 0", "2 3 MDAP 1", "2 4 IUP 0"}));
  lines.clear();
  // At an unchanged size 'fpgm' and 'prep' do not run again, so only the glyph's four instructions
  // appear.
  Load(23, 10);  // same size: only the glyph
  EXPECT_EQ(lines.size(), 4u);
  // A null callback removes tracing. After that, even the 'prep' run at the new size 11 records
  // nothing.
  ASSERT_EQ(TT_Set_Hint_Trace(face, nullptr, nullptr), TT_Err_Ok);
  lines.clear();
  Load(23, 11);
  EXPECT_TRUE(lines.empty());
}

// DejaVu Sans, Sans Mono and Serif at 9 to 20 pixels per em: every glyph
// hints without an error and gets a whole-pixel advance; the points on the
// baseline, the x-height and the cap height land on whole pixels; the
// stems of 'l', 'i', 'n' and 'H' are whole pixels wide.
namespace {

// Absolute paths of the system DejaVu install; these tests need those files present.
constexpr const char* kDejaVuFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
};

}  // namespace

// Each font gets its own face, instance and glyph. Every glyph is loaded at every size from 9 to
// 20 ppem, and failures and fractional advances are counted per size.
TEST_F(HintTest, DejaVuEveryGlyphAtSmallSizes) {
  for (const char* path : kDejaVuFonts) {
    SCOPED_TRACE(path);
    TT_Face f;
    TT_Instance i;
    TT_Glyph g;
    ASSERT_EQ(TT_Open_Face(engine, path, &f), TT_Err_Ok);
    ASSERT_EQ(TT_New_Instance(f, &i), TT_Err_Ok);
    ASSERT_EQ(TT_New_Glyph(f, &g), TT_Err_Ok);
    ASSERT_EQ(TT_Set_Instance_Resolutions(i, 72, 72), TT_Err_Ok);
    TT_Face_Properties p;
    ASSERT_EQ(TT_Get_Face_Properties(f, &p), TT_Err_Ok);
    for (int ppem = 9; ppem <= 20; ++ppem) {
      ASSERT_EQ(TT_Set_Instance_CharSize(i, ppem * 64), TT_Err_Ok);
      int failures = 0, fractional = 0;
      for (int index = 0; index < p.num_glyphs; ++index) {
        TT_Error e = TT_Load_Glyph(i, g, static_cast<TT_UShort>(index), TTLOAD_DEFAULT);
        if (e != TT_Err_Ok) {
          // The post-increment reports only the first failing glyph of each size; later failures
          // are just counted.
          if (failures++ == 0) ADD_FAILURE() << "glyph " << index << " at " << ppem << ": 0x" << std::hex << e;
          continue;
        }
        TT_Glyph_Metrics m;
        TT_Get_Glyph_Metrics(g, &m);
        // The advance is in 26.6, so whole pixels are multiples of 64.
        if (m.advance % 64 != 0) ++fractional;
      }
      EXPECT_EQ(failures, 0) << ppem;
      EXPECT_EQ(fractional, 0) << ppem;
    }
    TT_Close_Face(f);
  }
}

// Long vertical edges of an outline in font units: (x, index of a point on
// it), from pairs of neighbouring points with the same x.
std::vector<std::pair<int32_t, size_t>> VerticalEdges(const TT_Outline& o, int32_t min_length) {
  std::vector<std::pair<int32_t, size_t>> edges;
  int first = 0;
  // contours[c] is the index of the last point of contour c. The next contour starts just after
  // it.
  for (int c = 0; c < o.n_contours; ++c) {
    const int last = o.contours[c];
    for (int k = first; k <= last; ++k) {
      // The wrap to first closes the contour: for points 0 to 3, the edges are 0-1, 1-2, 2-3 and
      // 3-0.
      const int next = k == last ? first : k + 1;
      const TT_Vector a = o.points[k], b = o.points[next];
      if (a.x == b.x && std::abs(a.y - b.y) >= min_length) edges.emplace_back(a.x, static_cast<size_t>(k));
    }
    first = last + 1;
  }
  // An edge split by a crossbar (as in 'H') counts once.
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
              edges.end());
  return edges;
}

TEST_F(HintTest, DejaVuHeightsAndStemsOnThePixelGrid) {
  for (const char* path : kDejaVuFonts) {
    SCOPED_TRACE(path);
    Open(path);
    TT_Face_Properties p;
    ASSERT_EQ(TT_Get_Face_Properties(face, &p), TT_Err_Ok);
    TT_CharMap map{};
    for (TT_UShort k = 0; k < p.num_charmaps; ++k) {
      TT_UShort platform, encoding;
      TT_Get_CharMap_ID(face, k, &platform, &encoding);
      // Platform 3, encoding 1 is the Windows Unicode BMP cmap. If it is missing, map stays zeroed
      // and the glyph lookups below fail their checks.
      if (platform == 3 && encoding == 1) {
        ASSERT_EQ(TT_Get_CharMap(face, k, &map), TT_Err_Ok);
      }
    }
    auto top = [&](char c) {
      // Flags 0 loads without scaling or hinting, so bbox.yMax is in font units.
      EXPECT_EQ(TT_Load_Glyph(instance, glyph, TT_Char_Index(map, static_cast<TT_UShort>(c)), 0), TT_Err_Ok);
      TT_Glyph_Metrics m;
      TT_Get_Glyph_Metrics(glyph, &m);
      return m.bbox.yMax;
    };
    // The x-height and cap height as the flat tops of 'x' and 'H' give them.
    const int32_t x_height = top('x'), cap_height = top('H');
    const int32_t heights[] = {0, x_height, cap_height};
    for (int ppem = 9; ppem <= 20; ++ppem) {
      for (char c : std::string("lintHxEz")) {
        SCOPED_TRACE(std::string(1, c) + " at " + std::to_string(ppem));
        const TT_UShort index = TT_Char_Index(map, static_cast<TT_UShort>(c));
        ASSERT_NE(index, 0);
        // The unhinted load gives font units. Point indices match the hinted load below, which the
        // assertion on sizes checks.
        ASSERT_EQ(TT_Load_Glyph(instance, glyph, index, 0), TT_Err_Ok);
        const auto units = LoadedPoints();
        TT_Outline o;
        ASSERT_EQ(TT_Get_Glyph_Outline(glyph, &o), TT_Err_Ok);
        // Edges shorter than a third of the x-height are dropped. For example, an x-height of 1200
        // units keeps only edges of 400 units or more, leaving stems rather than serifs.
        const auto edges = VerticalEdges(o, x_height / 3);
        // The size is set only after the font-unit load, so the unscaled points and edges are
        // taken first.
        SetPpem(ppem);
        ASSERT_EQ(TT_Load_Glyph(instance, glyph, index, TTLOAD_DEFAULT), TT_Err_Ok);
        const auto hinted = LoadedPoints();
        ASSERT_EQ(units.size(), hinted.size());
        for (size_t k = 0; k < units.size(); ++k) {
          for (int32_t h : heights) {
            // Only points exactly at 0, the x-height or the cap height in font units are checked.
            // Each must land on a whole pixel once hinted.
            if (units[k][1] == h) {
              EXPECT_EQ(hinted[k][1] % 64, 0) << "point " << k << " at height " << h;
            }
          }
        }
        // 't', 'x', 'E' and 'z' check heights only; stems are measured on 'l', 'i', 'n' and 'H'.
        if (std::string("linH").find(c) == std::string::npos) continue;
        // Stems: the long vertical edges, left to right, two per stem.
        ASSERT_TRUE(edges.size() == 2 || edges.size() == 4) << edges.size();
        for (size_t k = 0; k + 1 < edges.size(); k += 2) {
          // The stem width is the hinted x difference of its two edge points, in 26.6. It must be
          // whole pixels and at least one pixel.
          const int32_t stem = hinted[edges[k + 1].second][0] - hinted[edges[k].second][0];
          EXPECT_EQ(stem % 64, 0) << "stem " << k / 2 << " of " << stem;
          EXPECT_GE(stem, 64);
        }
      }
    }
  }
}
