// Outline records: the glyph's own record, made outlines, copies,
// transforms, and the checks before the scan converter.
#include <climits>

#include "test_util.h"

using namespace glyphcore_test;

namespace {
// Uses EngineTest's engine, face, instance and glyph handles.
class OutlineTest : public EngineTest {};

// Copies the n_points points into a vector, so two outlines can be compared with the TT_Vector
// equality below.
std::vector<TT_Vector> PointsOf(const TT_Outline& o) { return {o.points, o.points + o.n_points}; }
}  // namespace

// File-local equality and printing let gtest compare vectors of points and show them on failure.
static bool operator==(const TT_Vector& a, const TT_Vector& b) { return a.x == b.x && a.y == b.y; }
static std::ostream& operator<<(std::ostream& os, const TT_Vector& v) { return os << "(" << v.x << ", " << v.y << ")"; }

TEST_F(OutlineTest, GlyphRecordSharesTheGlyphsPoints) {
  Open(Fixture("simple.ttf"));
  SetPpem(10);
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 2, 1), TT_Err_Ok);
  TT_Outline o;
  ASSERT_EQ(TT_Get_Glyph_Outline(glyph, &o), TT_Err_Ok);
  // The record is lent: its arrays belong to the glyph, as the checks below show.
  EXPECT_FALSE(o.owner);
  // In 26.6, 640 and -64 are 10 pixels right and 1 pixel down. The move acts on the glyph's own
  // points: point 0 goes from (64, 0) to (704, -64).
  ASSERT_EQ(TT_Translate_Outline(&o, 640, -64), TT_Err_Ok);
  TT_Outline again;
  ASSERT_EQ(TT_Get_Glyph_Outline(glyph, &again), TT_Err_Ok);
  EXPECT_EQ(again.points, o.points);
  EXPECT_EQ(again.points[0].x, 64 + 640);
  EXPECT_EQ(again.points[0].y, -64);
  // Releasing a lent record does not touch the glyph.
  EXPECT_EQ(TT_Done_Outline(&o), TT_Err_Ok);
  ASSERT_EQ(TT_Get_Glyph_Outline(glyph, &again), TT_Err_Ok);
  // The glyph still has its 4 points after the lent record is released.
  EXPECT_EQ(again.n_points, 4);
  // Loading again starts from the font.
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 2, 1), TT_Err_Ok);
  ASSERT_EQ(TT_Get_Glyph_Outline(glyph, &again), TT_Err_Ok);
  EXPECT_EQ(again.points[0].x, 64);
}

TEST_F(OutlineTest, NewCopyDone) {
  Open(kDejaVu);
  ASSERT_EQ(TT_Set_Instance_CharSize(instance, 400 * 64), TT_Err_Ok);
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 171, 3), TT_Err_Ok);
  TT_Outline src;
  ASSERT_EQ(TT_Get_Glyph_Outline(glyph, &src), TT_Err_Ok);
  // Clearing these on the source lets the copy be checked for carrying them over; second_pass is
  // checked below.
  src.high_precision = false;
  src.second_pass = false;
  src.dropout_mode = 0;

  TT_Outline copy;
  // Sized from the source's counts, the new owning record is exactly large enough for the copy.
  ASSERT_EQ(TT_New_Outline(src.n_points, src.n_contours, &copy), TT_Err_Ok);
  EXPECT_TRUE(copy.owner);
  ASSERT_EQ(TT_Copy_Outline(&src, &copy), TT_Err_Ok);
  EXPECT_EQ(PointsOf(copy), PointsOf(src));
  EXPECT_EQ(std::vector<uint16_t>(copy.contours, copy.contours + copy.n_contours),
            std::vector<uint16_t>(src.contours, src.contours + src.n_contours));
  EXPECT_FALSE(copy.second_pass);
  // In 26.6, 10240 and 7200 are 160 and 112.5 pixels.
  ASSERT_EQ(TT_Translate_Outline(&copy, 640 * 16, 450 * 16), TT_Err_Ok);
  EXPECT_EQ(copy.points[0].x, src.points[0].x + 10240);
  EXPECT_EQ(copy.points[0].y, src.points[0].y + 7200);

  // A target too small for the source.
  TT_Outline small;
  ASSERT_EQ(TT_New_Outline(3, 1, &small), TT_Err_Ok);
  EXPECT_EQ(TT_Copy_Outline(&src, &small), TT_Err_Invalid_Outline);
  // A record whose arrays the engine did not make, with no room.
  TT_Outline foreign{};
  EXPECT_EQ(TT_Copy_Outline(&src, &foreign), TT_Err_Invalid_Outline);

  // A plain struct copy of the owning record, so stale holds the same array pointers that
  // TT_Done_Outline(&copy) frees next.
  TT_Outline stale = copy;
  EXPECT_EQ(TT_Done_Outline(&copy), TT_Err_Ok);
  EXPECT_EQ(copy.points, nullptr);
  EXPECT_EQ(TT_Copy_Outline(&src, &stale), TT_Err_Invalid_Outline);  // not a write into freed arrays
  EXPECT_EQ(TT_Done_Outline(&stale), TT_Err_Invalid_Outline);  // not a second free
  EXPECT_EQ(TT_Done_Outline(&small), TT_Err_Ok);
  // A negative contour count is refused when the record is made.
  EXPECT_EQ(TT_New_Outline(4, -1, &small), TT_Err_Invalid_Argument);
}

// A plain TEST without the fixture: building and transforming outlines needs no engine or face.
TEST(Outline, TransformAndTranslate) {
  TT_Outline o;
  ASSERT_EQ(TT_New_Outline(3, 1, &o), TT_Err_Ok);
  o.points[0] = {64, 0};
  o.points[1] = {0, 128};
  o.points[2] = {-640, 320};
  // One contour whose end index 2 is the last of the 3 points.
  o.contours[0] = 2;
  // The quarter turn sends (64, 0) to (0, 64) and (0, 128) to (-128, 0), so the second matrix
  // value multiplies y into x and the third multiplies x into y. At 45 degrees each product is
  // rounded to the nearest unit on its own before the sum: x for (-640, 320) is -452.54 + 226.27,
  // rounded as -453 + 226 = -227 rather than -226.
  struct {
    TT_Matrix m;
    std::vector<TT_Vector> expected;
  } cases[] = {
      {{65536, 0, 0, 65536}, {{64, 0}, {0, 128}, {-640, 320}}},
      {{0, -65536, 65536, 0}, {{0, 64}, {-128, 0}, {-320, -640}}},         // a quarter turn
      {{4 * 65536, 0, 0, 4 * 65536}, {{256, 0}, {0, 512}, {-2560, 1280}}},  // zoom 4:1
      {{46340, 46340, -46340, 46340}, {{45, -45}, {91, 91}, {-227, 679}}},  // 45 degrees
  };
  for (const auto& c : cases) {
    TT_Outline t;
    // A fresh owning copy for each case, so one case's transform never feeds the next.
    ASSERT_EQ(TT_New_Outline(3, 1, &t), TT_Err_Ok);
    ASSERT_EQ(TT_Copy_Outline(&o, &t), TT_Err_Ok);
    ASSERT_EQ(TT_Transform_Outline(&t, &c.m), TT_Err_Ok);
    EXPECT_EQ(PointsOf(t), c.expected) << c.m.xx << " " << c.m.xy;
    TT_Done_Outline(&t);
  }
  // Saturating, not wrapping.
  ASSERT_EQ(TT_Translate_Outline(&o, INT_MAX, INT_MIN), TT_Err_Ok);
  // 64 + INT_MAX is clamped at INT_MAX, while 0 + INT_MIN is exact.
  EXPECT_EQ(o.points[0].x, INT_MAX);
  EXPECT_EQ(o.points[0].y, INT_MIN);
  TT_BBox box;
  ASSERT_EQ(TT_Get_Outline_BBox(&o, &box), TT_Err_Ok);
  // The other points moved without clamping: -640 + INT_MAX and 320 + INT_MIN.
  EXPECT_EQ(box.xMin, INT_MAX - 640);
  EXPECT_EQ(box.xMax, INT_MAX);
  EXPECT_EQ(box.yMin, INT_MIN);
  EXPECT_EQ(box.yMax, INT_MIN + 320);
  TT_Done_Outline(&o);
}

TEST_F(OutlineTest, RenderCallsCheckOutlineAndTarget) {
  // 64 bytes, more than any target below claims, so only the claimed size limits a render.
  uint8_t bits[64] = {};
  TT_Vector points[4] = {{0, 0}, {0, 256}, {256, 256}, {256, 0}};
  uint8_t flags[4] = {1, 1, 1, 1};
  // The first end, 3, is the last of the 4 points. The second entry is read only in the
  // two-contour case, where it does not rise.
  uint16_t ends[2] = {3, 3};
  // Fields in order are rows, pitch in bytes, width in pixels, direction, bits and size: 8 rows of
  // 2 bytes make 16 bytes, with 16 one-bit pixels in each row.
  RasterTarget target{8, 2, 16, 0, bits, sizeof bits};

  // Builds lent records over the local arrays; only the two counts vary between cases.
  auto outline = [&](int16_t contours, uint16_t n) {
    TT_Outline o{};
    o.n_contours = contours;
    o.n_points = n;
    o.points = points;
    o.flags = flags;
    o.contours = ends;
    return o;
  };
  TT_Outline good = outline(1, 4);
  EXPECT_EQ(TT_Get_Outline_Bitmap(engine, &good, &target), TT_Err_Ok);
  // A default-constructed engine handle is not an engine.
  EXPECT_EQ(TT_Get_Outline_Bitmap(TT_Engine{}, &good, &target), TT_Err_Invalid_Handle);
  EXPECT_EQ(TT_Get_Outline_Bitmap(engine, nullptr, &target), TT_Err_Invalid_Argument);

  struct {
    TT_Outline o;
    const char* what;
  } bad[] = {
      {outline(1, 3), "contour end past the point count"},
      {outline(2, 4), "contour ends not rising"},
      {outline(-1, 4), "negative contour count"},
      {outline(1, 0), "contours without points"},
  };
  bad[3].o.contours = ends;
  TT_Outline null_points = good;
  null_points.points = nullptr;
  TT_Outline null_ends = good;
  null_ends.contours = nullptr;
  for (const auto& b : bad) {
    // The bitmap and pixmap paths must refuse the same malformed outlines.
    EXPECT_EQ(TT_Get_Outline_Bitmap(engine, &b.o, &target), TT_Err_Invalid_Outline) << b.what;
    EXPECT_EQ(TT_Get_Outline_Pixmap(engine, &b.o, &target), TT_Err_Invalid_Outline) << b.what;
  }
  EXPECT_EQ(TT_Get_Outline_Bitmap(engine, &null_points, &target), TT_Err_Invalid_Outline);
  EXPECT_EQ(TT_Get_Outline_Bitmap(engine, &null_ends, &target), TT_Err_Invalid_Outline);

  // In the 1-bit cases, a width of 17 needs 3 bytes a row but pitch 2 gives 16 pixels, and 8 rows
  // of 2 bytes need 16 bytes but 15 are given. In the 8-bit cases, each pixel takes a byte, so
  // pitch must reach the width. A target with 0 rows is accepted even with no bits.
  struct {
    RasterTarget t;
    int bits_per_pixel;
    TT_Error error;
    const char* what;
  } targets[] = {
      {{8, 2, 16, 0, bits, 16}, 1, TT_Err_Ok, "exact size"},
      {{8, 2, 16, 1, bits, 16}, 1, TT_Err_Ok, "bottom-up"},
      {{8, 2, 17, 0, bits, 16}, 1, TT_Err_Invalid_Target, "pitch too small for the width"},
      {{8, 2, 16, 0, bits, 15}, 1, TT_Err_Invalid_Target, "size too small for the rows"},
      {{8, 2, 16, 0, nullptr, 16}, 1, TT_Err_Invalid_Target, "no bits"},
      {{-1, 2, 16, 0, bits, 16}, 1, TT_Err_Invalid_Target, "negative rows"},
      {{8, -2, 16, 0, bits, 16}, 1, TT_Err_Invalid_Target, "negative pitch"},
      {{0, 0, 0, 0, nullptr, 0}, 1, TT_Err_Ok, "empty target: nothing to do"},
      {{4, 16, 16, 0, bits, 64}, 8, TT_Err_Ok, "gray exact"},
      {{4, 15, 16, 0, bits, 64}, 8, TT_Err_Invalid_Target, "gray pitch below the width"},
  };
  // One-bit targets go through the bitmap call and 8-bit targets through the pixmap call.
  for (const auto& t : targets) {
    TT_Error e = t.bits_per_pixel == 1 ? TT_Get_Outline_Bitmap(engine, &good, &t.t)
                                       : TT_Get_Outline_Pixmap(engine, &good, &t.t);
    EXPECT_EQ(e, t.error) << t.what;
  }
  EXPECT_EQ(TT_Get_Outline_Bitmap(engine, &good, nullptr), TT_Err_Invalid_Target);

  Open(Fixture("simple.ttf"));
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 2, 3), TT_Err_Ok);
  // Pitch 1 holds 8 one-bit pixels or one gray pixel, fewer than the width of 16, so the glyph
  // renders refuse the target just as the outline renders do.
  RasterTarget short_target{8, 1, 16, 0, bits, 8};
  EXPECT_EQ(TT_Get_Glyph_Bitmap(glyph, &short_target, 0, 0), TT_Err_Invalid_Target);
  EXPECT_EQ(TT_Get_Glyph_Pixmap(glyph, &short_target, 0, 0), TT_Err_Invalid_Target);
  // A default-constructed glyph handle is refused before the target is looked at.
  EXPECT_EQ(TT_Get_Glyph_Bitmap(TT_Glyph{}, &target, 0, 0), TT_Err_Invalid_Handle);
}
