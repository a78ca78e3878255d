// Scan converter tests: hand-made outlines, pictures as text rows (top row
// first), "." and "#" for bitmaps, "0"-"4" for gray levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "raster/geometry.h"
#include "raster/gray.h"
#include "raster/mono.h"
#include "raster/raster.h"

// From raster_test_alloc.cpp: counts allocations while counting is on.
extern bool g_counting;
extern int g_allocations;

namespace glyphcore::raster {
namespace {

TT_F26Dot6 F(double pixels) { return static_cast<TT_F26Dot6>(std::lround(pixels * 64)); }

struct Pt {
  double x, y;
  bool on = true;
};

// An outline made of contours given in pixels.
class Shape {
 public:
  Shape& Contour(std::initializer_list<Pt> pts) {
    for (const Pt& p : pts) {
      points_.push_back({F(p.x), F(p.y)});
      flags_.push_back(p.on ? 1 : 0);
    }
    ends_.push_back(static_cast<uint16_t>(points_.size() - 1));
    return *this;
  }
  // Clockwise (TrueType's outer contours) unless `hole`.
  Shape& Rect(double x0, double y0, double x1, double y1, bool hole = false) {
    if (hole) return Contour({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    return Contour({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
  }
  Shape& Raw(std::initializer_list<TT_Vector> pts) {
    for (const TT_Vector& p : pts) {
      points_.push_back(p);
      flags_.push_back(1);
    }
    ends_.push_back(static_cast<uint16_t>(points_.size() - 1));
    return *this;
  }
  Shape& Dropout(uint8_t mode, bool second_pass = true) {
    mode_ = mode;
    second_pass_ = second_pass;
    return *this;
  }
  TT_Outline Outline() {
    TT_Outline o{};
    o.n_contours = static_cast<int16_t>(ends_.size());
    o.n_points = static_cast<uint16_t>(points_.size());
    o.points = points_.data();
    o.flags = flags_.data();
    o.contours = ends_.data();
    o.second_pass = second_pass_;
    o.dropout_mode = mode_;
    return o;
  }

 private:
  std::vector<TT_Vector> points_;
  std::vector<uint8_t> flags_;
  std::vector<uint16_t> ends_;
  uint8_t mode_ = 0;
  bool second_pass_ = false;
};

std::string Picture(std::initializer_list<const char*> rows) {
  std::string s;
  for (const char* r : rows) s += std::string(r) + "\n";
  return s;
}

// A raster with guard bytes after its `size`, so that writes past the end
// show up.
struct Raster {
  Raster(int w, int h, int bytes_per_pixel_or_0_for_bits, int direction = 1, uint8_t fill = 0) {
    mono = bytes_per_pixel_or_0_for_bits == 0;
    t.width = w;
    t.rows = h;
    t.pitch = mono ? (w + 7) / 8 : w;
    t.direction = direction;
    t.size = t.pitch * h;
    storage.assign(static_cast<size_t>(t.size) + kGuard, fill);
    std::memset(storage.data() + t.size, 0xA5, kGuard);
    t.bits = storage.data();
  }
  bool GuardIntact() const {
    for (size_t i = 0; i < kGuard; ++i)
      if (storage[static_cast<size_t>(t.size) + i] != 0xA5) return false;
    return true;
  }
  uint8_t* Line(int y) { return storage.data() + static_cast<size_t>(t.direction == 1 ? y : t.rows - 1 - y) * t.pitch; }
  // Top row first.
  std::string Text() {
    std::string s;
    for (int y = t.rows - 1; y >= 0; --y) {
      for (int x = 0; x < t.width; ++x) {
        if (mono) {
          s += ((Line(y)[x / 8] >> (7 - x % 8)) & 1) ? '#' : '.';
        } else {
          s += static_cast<char>(Line(y)[x]);
        }
      }
      s += "\n";
    }
    return s;
  }
  static constexpr size_t kGuard = 16;
  bool mono;
  RasterTarget t{};
  std::vector<uint8_t> storage;
};

const uint8_t kDigits[5] = {'0', '1', '2', '3', '4'};

std::string RenderMono(Shape& shape, int w, int h, int direction = 1, TT_F26Dot6 dx = 0, TT_F26Dot6 dy = 0) {
  Raster r(w, h, 0, direction);
  Rasterizer rz;
  TT_Outline o = shape.Outline();
  EXPECT_EQ(rz.RenderMono(o, dx, dy, r.t), TT_Err_Ok);
  EXPECT_TRUE(r.GuardIntact());
  return r.Text();
}

std::string RenderGray(Shape& shape, int w, int h, int direction = 1, TT_F26Dot6 dx = 0, TT_F26Dot6 dy = 0,
                       uint8_t fill = '0') {
  Raster r(w, h, 1, direction, fill);
  Rasterizer rz;
  TT_Outline o = shape.Outline();
  EXPECT_EQ(rz.RenderGray(o, dx, dy, r.t, kDigits), TT_Err_Ok);
  EXPECT_TRUE(r.GuardIntact());
  return r.Text();
}

// ---------------------------------------------------------------------------
// The centre rule.

struct CentreCase {
  const char* name;
  Shape shape;
  std::string picture;
};

TEST(RasterMonoCentreRule, SetsPixelsWhoseCentresLieInsideOrOnTheOutline) {
  std::vector<CentreCase> cases;
  cases.push_back({"pixel-aligned square", Shape().Rect(1, 1, 3, 3), Picture({"....", ".##.", ".##.", "...."})});
  // Edges through pixel centres count as inside: three pixels, not two.
  cases.push_back({"square on centres", Shape().Rect(0.5, 0.5, 2.5, 2.5), Picture({"....", "###.", "###.", "###."})});
  cases.push_back({"square around one centre", Shape().Rect(0.6, 0.6, 2.4, 2.4),
                   Picture({"....", "....", ".#..", "...."})});
  cases.push_back({"counter-clockwise square", Shape().Rect(0.5, 0.5, 2.5, 2.5, true),
                   Picture({"....", "###.", "###.", "###."})});
  // The diagonal runs through the centres of the pixels it passes.
  cases.push_back({"triangle", Shape().Contour({{0, 0}, {4, 4}, {4, 0}}), Picture({"...#", "..##", ".###", "####"})});
  // Every vertex sits on a pixel centre.
  cases.push_back({"diamond", Shape().Contour({{2.5, 0.5}, {0.5, 2.5}, {2.5, 4.5}, {4.5, 2.5}}),
                   Picture({"..#..", ".###.", "#####", ".###.", "..#.."})});
  cases.push_back({"shape beside no centre", Shape().Rect(0.6, 0.6, 1.4, 1.4), Picture({"...", "...", "..."})});
  for (CentreCase& c : cases) {
    const int w = static_cast<int>(c.picture.find('\n'));
    const int h = static_cast<int>(c.picture.size()) / (w + 1);
    EXPECT_EQ(RenderMono(c.shape, w, h), c.picture) << c.name;
  }
}

TEST(RasterMonoCentreRule, ShiftMovesTheOutline) {
  Shape s;
  s.Rect(0, 0, 1, 2);
  EXPECT_EQ(RenderMono(s, 4, 3, 1, F(2), F(1)), Picture({"..#.", "..#.", "...."}));
  EXPECT_EQ(RenderMono(s, 4, 3, 1, F(-0.5), F(0)), Picture({"....", "#...", "#..."}));
}

TEST(RasterMonoCentreRule, BothLineOrdersShowTheSamePicture) {
  Shape s;
  s.Contour({{1, 1}, {1, 4}, {2, 4}, {2, 2}, {4, 2}, {4, 1}});
  const std::string expected = Picture({".....", ".#...", ".#...", ".###.", "....."});
  EXPECT_EQ(RenderMono(s, 5, 5, 1), expected);
  EXPECT_EQ(RenderMono(s, 5, 5, 0), expected);
  EXPECT_EQ(RenderMono(s, 5, 5, -1), expected);

  // Bottom-up: the first stored line is the bottom one.
  Raster up(8, 3, 0, 1);
  Raster down(8, 3, 0, 0);
  Shape bar;
  bar.Rect(0, 0, 8, 1);
  Rasterizer rz;
  TT_Outline o = bar.Outline();
  ASSERT_EQ(rz.RenderMono(o, 0, 0, up.t), TT_Err_Ok);
  ASSERT_EQ(rz.RenderMono(o, 0, 0, down.t), TT_Err_Ok);
  EXPECT_EQ(up.storage[0], 0xFF);
  EXPECT_EQ(up.storage[2], 0x00);
  EXPECT_EQ(down.storage[0], 0x00);
  EXPECT_EQ(down.storage[2], 0xFF);
}

TEST(RasterMonoCentreRule, OnlySetsPixels) {
  Raster r(8, 2, 0, 1);
  r.storage[0] = 0x81;  // bottom row: first and last pixel already set
  r.storage[1] = 0x0F;
  Shape s;
  s.Rect(2, 0, 4, 1);
  Rasterizer rz;
  TT_Outline o = s.Outline();
  ASSERT_EQ(rz.RenderMono(o, 0, 0, r.t), TT_Err_Ok);
  EXPECT_EQ(r.Text(), Picture({"....####", "#.##...#"}));
}

TEST(RasterMonoCentreRule, NonZeroWinding) {
  Shape overlap;  // two clockwise squares overlapping: their union
  overlap.Rect(0, 0, 3, 3).Rect(2, 2, 5, 5);
  EXPECT_EQ(RenderMono(overlap, 5, 5), Picture({"..###", "..###", "#####", "###..", "###.."}));
  Shape hole;  // a counter-wound inner contour cuts a hole
  hole.Rect(0, 0, 5, 5).Rect(1, 1, 4, 4, true);
  EXPECT_EQ(RenderMono(hole, 5, 5), Picture({"#####", "#...#", "#...#", "#...#", "#####"}));
  Shape same;  // wound the same way, the inner contour adds to the outer
  same.Rect(0, 0, 5, 5).Rect(1, 1, 4, 4);
  EXPECT_EQ(RenderMono(same, 5, 5), Picture({"#####", "#####", "#####", "#####", "#####"}));
}

struct ClipCase {
  const char* name;
  double x0, y0, x1, y1;
  std::string picture;
};

TEST(RasterMonoClipping, CutsAtEveryEdgeAndWritesNothingOutside) {
  const std::vector<ClipCase> cases = {
      {"left", -3, 1, 2, 2, Picture({".....", ".....", "##...", "....."})},
      {"right", 3, 1, 9, 2, Picture({".....", ".....", "...##", "....."})},
      {"bottom", 1, -5, 2, 2, Picture({".....", ".....", ".#...", ".#..."})},
      {"top", 1, 2, 2, 9, Picture({".#...", ".#...", ".....", "....."})},
      {"all round", -9, -9, 9, 9, Picture({"#####", "#####", "#####", "#####"})},
      {"wholly left", -9, 0, -1, 4, Picture({".....", ".....", ".....", "....."})},
      {"wholly above", 0, 5, 5, 9, Picture({".....", ".....", ".....", "....."})},
  };
  for (const ClipCase& c : cases) {
    for (int direction : {1, 0}) {
      Shape s;
      s.Rect(c.x0, c.y0, c.x1, c.y1);
      EXPECT_EQ(RenderMono(s, 5, 4, direction), c.picture) << c.name << " direction " << direction;
      // The three spare bits of each line stay clear.
      Raster r(5, 4, 0, direction);
      Rasterizer rz;
      TT_Outline o = s.Outline();
      ASSERT_EQ(rz.RenderMono(o, 0, 0, r.t), TT_Err_Ok);
      for (uint8_t b : std::vector<uint8_t>(r.storage.begin(), r.storage.begin() + r.t.size))
        EXPECT_EQ(b & 0x07, 0) << c.name;
    }
  }
}

// ---------------------------------------------------------------------------
// Drop-out control.

struct DropoutCase {
  const char* name;
  uint8_t mode;
  bool second_pass;
  std::string picture;
};

TEST(RasterMonoDropout, ThinStemBetweenPixelCentres) {
  // A stem 0.3 pixel wide between the centres of columns 1 and 2, ending
  // between scan lines at both ends.
  const std::vector<DropoutCase> cases = {
      {"no second pass", 1, false, Picture({"......", "......", "......", "......", "......", "......"})},
      {"mode 0", 0, true, Picture({"......", "......", "......", "......", "......", "......"})},
      {"simple", 1, true, Picture({"......", "......", ".#....", ".#....", ".#....", "......"})},
      {"smart", 2, true, Picture({"......", "......", "..#...", "..#...", "..#...", "......"})},
      {"simple, no stubs", 5, true, Picture({"......", "......", "......", ".#....", "......", "......"})},
      {"smart, no stubs", 6, true, Picture({"......", "......", "......", "..#...", "......", "......"})},
      {"reserved mode 3", 3, true, Picture({"......", "......", "......", "......", "......", "......"})},
      {"high bits ignored", 0x81, true, Picture({"......", "......", ".#....", ".#....", ".#....", "......"})},
  };
  for (const DropoutCase& c : cases) {
    Shape s;
    s.Rect(2.1, 0.7, 2.4, 4.3).Dropout(c.mode, c.second_pass);
    EXPECT_EQ(RenderMono(s, 6, 6), c.picture) << c.name;
    EXPECT_EQ(RenderMono(s, 6, 6, 0), c.picture) << c.name << ", top-down";
  }
}

TEST(RasterMonoDropout, ThinBarBetweenRowCentresUsesVerticalScanLines) {
  const std::vector<DropoutCase> cases = {
      {"mode 0", 0, true, Picture({"......", "......", "......", "......", "......"})},
      {"simple", 1, true, Picture({"......", "......", "......", ".###..", "......"})},
      {"smart", 2, true, Picture({"......", "......", ".###..", "......", "......"})},
      {"simple, no stubs", 5, true, Picture({"......", "......", "......", "..#...", "......"})},
      {"smart, no stubs", 6, true, Picture({"......", "......", "..#...", "......", "......"})},
  };
  for (const DropoutCase& c : cases) {
    Shape s;
    s.Rect(0.7, 2.1, 4.3, 2.4).Dropout(c.mode, c.second_pass);
    EXPECT_EQ(RenderMono(s, 6, 5), c.picture) << c.name;
  }
}

TEST(RasterMonoDropout, NoFillWhereANeighbourIsAlreadySet) {
  // The square sets pixel (1, 2); on that row the smart rule would set
  // (2, 2), but one of the two pixels is already on.
  Shape s;
  s.Rect(2.1, 0.7, 2.4, 4.3).Rect(1.0, 2.0, 2.0, 3.0).Dropout(2);
  EXPECT_EQ(RenderMono(s, 6, 6), Picture({"......", "......", "..#...", ".#....", "..#...", "......"}));
}

TEST(RasterMonoDropout, ClipsDropoutPixelsToTheTarget) {
  // A stem right of the last column's centre: the simple rule sets the
  // last column; smart picks the column beyond the target.
  Shape s;
  s.Rect(4.1, 0.7, 4.4, 2.3).Dropout(1);
  EXPECT_EQ(RenderMono(s, 4, 3), Picture({"....", "...#", "...."}));
  Shape smart;
  smart.Rect(4.1, 0.7, 4.4, 2.3).Dropout(2);
  EXPECT_EQ(RenderMono(smart, 4, 3), Picture({"....", "....", "...."}));
}

// ---------------------------------------------------------------------------
// Curves.

TEST(RasterMonoCurves, ContourMayStartOnAControlPoint) {
  // A circle of radius 4 made of four control points only (implied on-curve
  // midpoints), and the same contour starting elsewhere or at an on point.
  Shape off;
  off.Contour({{1, 1, false}, {1, 9, false}, {9, 9, false}, {9, 1, false}});
  Shape rotated;
  rotated.Contour({{9, 9, false}, {9, 1, false}, {1, 1, false}, {1, 9, false}});
  Shape explicit_on;
  explicit_on.Contour({{1, 5}, {1, 9, false}, {5, 9}, {9, 9, false}, {9, 5}, {9, 1, false}, {5, 1}, {1, 1, false}});
  Shape last_on;
  last_on.Contour({{1, 9, false}, {5, 9}, {9, 9, false}, {9, 5}, {9, 1, false}, {5, 1}, {1, 1, false}, {1, 5}});
  const std::string picture = RenderMono(off, 10, 10);
  EXPECT_EQ(picture, Picture({"..........", "...####...", "..######..", ".########.", ".########.",
                              ".########.", ".########.", "..######..", "...####...", ".........."}));
  EXPECT_EQ(RenderMono(rotated, 10, 10), picture);
  EXPECT_EQ(RenderMono(explicit_on, 10, 10), picture);
  EXPECT_EQ(RenderMono(last_on, 10, 10), picture);
}

TEST(RasterFlatten, PiecesFollowTheCurveWithinTolerance) {
  // One quadratic from (0, 0) over (100, 200) to (200, 0) pixels.
  Shape s;
  s.Contour({{0, 0}, {100, 200, false}, {200, 0}});
  TT_Outline o = s.Outline();
  std::vector<Segment64> segments;
  ContourEnds ends;
  const int32_t tolerance = kSub / 16;
  ASSERT_TRUE(FlattenOutline(o, 0, 0, PixelBox{0, 0, 1000, 1000}, tolerance, 1 << 20, segments, ends));
  ASSERT_EQ(ends.size(), 1u);
  ASSERT_GT(segments.size(), 20u);
  // The curve's pieces join up and end where it ends; the last piece is the
  // closing line back to the start.
  for (size_t i = 1; i < segments.size(); ++i) {
    EXPECT_EQ(segments[i].a.x, segments[i - 1].b.x);
    EXPECT_EQ(segments[i].a.y, segments[i - 1].b.y);
  }
  EXPECT_EQ(segments.back().b.x, 0);
  EXPECT_EQ(segments.back().b.y, 0);
  // Every piece's middle lies within the tolerance of the curve: y = x (2 -
  // x / 100) for the curve x(t) = 200 t, y(t) = 400 t (1 - t), in pixels.
  for (size_t i = 0; i + 1 < segments.size(); ++i) {
    const double mx = static_cast<double>(segments[i].a.x + segments[i].b.x) / 2.0 / kSub;
    const double my = static_cast<double>(segments[i].a.y + segments[i].b.y) / 2.0 / kSub;
    const double t = mx / 200;
    const double cy = 400 * t * (1 - t);
    EXPECT_LE(std::abs(cy - my), 3.0 * tolerance / kSub) << i;  // vertical, not normal, distance
  }
}

TEST(RasterFlatten, CurvesOutsideTheBoxBecomeChords) {
  Shape s;
  s.Contour({{-100, 0}, {-50, 100, false}, {-100, 200}});
  TT_Outline o = s.Outline();
  std::vector<Segment64> segments;
  ContourEnds ends;
  ASSERT_TRUE(FlattenOutline(o, 0, 0, PixelBox{0, 0, 10, 10}, 16, 1 << 20, segments, ends));
  EXPECT_EQ(segments.size(), 2u);  // the chord and the closing line
}

// ---------------------------------------------------------------------------
// Gray levels.

TEST(RasterGrayLevels, FollowTheCoveredArea) {
  struct Case {
    double right;  // a one-pixel-high strip from x = 0 to `right`
    char level;
  };
  const std::vector<Case> cases = {{0.1, '.'}, {0.125, '1'}, {0.25, '1'}, {0.36, '1'}, {0.375, '2'}, {0.5, '2'},
                                   {0.61, '2'}, {0.625, '3'}, {0.75, '3'}, {0.86, '3'}, {0.875, '4'}, {1.0, '4'}};
  for (const Case& c : cases) {
    Shape s;
    s.Rect(0, 0, c.right, 1);
    EXPECT_EQ(RenderGray(s, 1, 1, 1, 0, 0, '.'), std::string(1, c.level) + "\n") << c.right;
  }
  EXPECT_EQ(Level(131072 / 2), 2);
  EXPECT_EQ(Level(-131072), 4);
  EXPECT_EQ(Level(3 * 131072), 4);  // winding 3 inside: still one pixel
}

TEST(RasterGrayLevels, SquareAtHalfPixels) {
  Shape s;
  s.Rect(0.5, 0.5, 3.5, 2.5);
  EXPECT_EQ(RenderGray(s, 5, 4), Picture({"00000", "12210", "24420", "12210"}));
}

TEST(RasterGrayLevels, DiagonalHalvesPixels) {
  Shape s;
  s.Contour({{0, 0}, {3, 3}, {3, 0}});
  EXPECT_EQ(RenderGray(s, 3, 3), Picture({"002", "024", "244"}));
}

TEST(RasterGrayLevels, UntouchedPixelsKeepTheirValue) {
  Shape s;
  s.Rect(1, 0, 2.5, 1).Rect(3.95, 0, 4, 1);  // the second too thin to reach level 1
  EXPECT_EQ(RenderGray(s, 5, 1, 1, 0, 0, 'x'), "x42xx\n");
}

TEST(RasterGrayLevels, WindingAndLineOrder) {
  Shape hole;
  hole.Rect(0, 0, 4, 4).Rect(1, 1, 3, 3, true);
  const std::string ring = Picture({"4444", "4004", "4004", "4444"});
  EXPECT_EQ(RenderGray(hole, 4, 4, 1), ring);
  EXPECT_EQ(RenderGray(hole, 4, 4, 0), ring);
  Shape overlap;
  overlap.Rect(0, 0, 2.5, 2).Rect(1.5, 0, 4, 2);
  EXPECT_EQ(RenderGray(overlap, 4, 2), Picture({"4444", "4444"}));
  Shape lshape;
  lshape.Contour({{0, 0}, {0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 0}});
  EXPECT_EQ(RenderGray(lshape, 3, 3, 0), Picture({"400", "400", "444"}));
}

TEST(RasterGrayLevels, OverlapsCountOnceWhicheverWayTheContoursRun) {
  // Non-zero winding: what two contours cover, or one contour twice, is
  // covered once; what is covered one way round and the other, is covered.
  struct Case {
    const char* name;
    Shape shape;
    int width, height;
    std::string picture;
  };
  std::vector<Case> cases;
  cases.push_back({"coinciding contours, half a pixel", Shape().Rect(1, 0, 2.5, 1).Rect(1, 0, 2.5, 1), 4, 1,
                   Picture({"0420"})});
  cases.push_back({"coinciding contours, a quarter", Shape().Rect(0, 0, 1, 0.25).Rect(0, 0, 1, 0.25), 1, 1,
                   Picture({"1"})});
  cases.push_back({"inner corner of two bars", Shape().Rect(0, 0, 1.5, 3).Rect(0, 0, 3, 1.5), 3, 3,
                   Picture({"420", "432", "444"})});
  cases.push_back({"neighbours wound opposite ways", Shape().Rect(1, 0, 2.5, 1).Rect(2.5, 0, 4, 1, true), 4,
                   1, Picture({"0444"})});
  cases.push_back({"contour crossing itself at a pixel centre",
                   Shape().Contour({{0, 0}, {3, 3}, {3, 0}, {0, 3}}), 3, 3, Picture({"202", "424", "202"})});
  for (Case& c : cases) {
    EXPECT_EQ(RenderGray(c.shape, c.width, c.height, 1), c.picture) << c.name;
    EXPECT_EQ(RenderGray(c.shape, c.width, c.height, 0), c.picture) << c.name << ", top-down";
  }
}

TEST(RasterGrayLevels, ClipsAtEveryEdge) {
  const std::vector<ClipCase> cases = {
      {"left", -3, 1, 1.5, 2, Picture({"00000", "00000", "42000", "00000"})},
      {"right", 3.5, 1, 9, 2, Picture({"00000", "00000", "00024", "00000"})},
      {"bottom", 1, -5, 2, 1.5, Picture({"00000", "00000", "02000", "04000"})},
      {"top", 1, 2.5, 2, 9, Picture({"04000", "02000", "00000", "00000"})},
      {"all round", -9, -9, 9, 9, Picture({"44444", "44444", "44444", "44444"})},
      {"wholly right", 5, 0, 9, 4, Picture({"00000", "00000", "00000", "00000"})},
  };
  for (const ClipCase& c : cases) {
    for (int direction : {1, 0}) {
      Shape s;
      s.Rect(c.x0, c.y0, c.x1, c.y1);
      EXPECT_EQ(RenderGray(s, 5, 4, direction), c.picture) << c.name << " direction " << direction;
    }
  }
}

TEST(RasterCells, CoverAndAreaOfALineAndTheSweep) {
  // A line from (0.5, 0) up to (1.5, 1) pixel: half its height in each of
  // two pixels of row 0.
  std::vector<Line> lines = {{kHalf, 0, kSub + kHalf, kSub}};
  GrayWork work;
  ASSERT_TRUE(BuildCells(lines, 4, 1, 100, work));
  EXPECT_EQ(work.touched[0], 0x3u);
  EXPECT_EQ(work.grid[0].cover, uint32_t{kHalf});
  EXPECT_EQ(work.grid[0].area, uint32_t{(kHalf + kSub) * kHalf});
  EXPECT_EQ(work.grid[1].cover, uint32_t{kHalf});
  EXPECT_EQ(work.grid[1].area, uint32_t{kHalf * kHalf});
  // Right of the line: 1/8 of pixel 0, 7/8 of pixel 1 (its lower half and
  // 3/4 of its upper half), all of the rest of the row. The sweep leaves the
  // grid clean.
  std::string levels(4, '0');
  SweepCells(work, 4, 1, [&](int32_t, int32_t x0, int32_t x1, int level) {
    for (int32_t x = x0; x <= x1; ++x) levels[static_cast<size_t>(x)] = static_cast<char>('0' + level);
  });
  EXPECT_EQ(levels, "1444");
  for (const Cell& c : work.grid) EXPECT_EQ(c.cover | c.area, 0u);
  EXPECT_EQ(work.touched[0], 0u);
}

// ---------------------------------------------------------------------------
// Awkward input.

TEST(RasterRobustness, DegenerateOutlinesDrawLittleOrNothing) {
  Shape empty;
  EXPECT_EQ(RenderMono(empty, 4, 4), Picture({"....", "....", "....", "...."}));
  EXPECT_EQ(RenderGray(empty, 4, 4), Picture({"0000", "0000", "0000", "0000"}));
  Shape one;
  one.Contour({{1.2, 1.2}});
  EXPECT_EQ(RenderMono(one, 4, 4), Picture({"....", "....", "....", "...."}));
  EXPECT_EQ(RenderGray(one, 4, 4), Picture({"0000", "0000", "0000", "0000"}));
  Shape two;  // a line there and back: no area
  two.Contour({{0.2, 0.2}, {3.7, 3.1}});
  EXPECT_EQ(RenderMono(two, 4, 4), Picture({"....", "....", "....", "...."}));
  EXPECT_EQ(RenderGray(two, 4, 4), Picture({"0000", "0000", "0000", "0000"}));
  Shape flat;
  flat.Contour({{0, 1}, {2, 1}, {4, 1}});
  EXPECT_EQ(RenderGray(flat, 4, 4), Picture({"0000", "0000", "0000", "0000"}));
  Shape lone;  // a lone off-curve point
  lone.Contour({{1.5, 1.5, false}});
  EXPECT_EQ(RenderMono(lone, 4, 4), Picture({"....", "....", "....", "...."}));
}

TEST(RasterRobustness, HugeAndExtremeCoordinates) {
  const TT_Pos big = 1 << 30;
  Shape all;
  all.Raw({{-big, -big}, {-big, big}, {big, big}, {big, -big}});
  EXPECT_EQ(RenderMono(all, 3, 2), Picture({"###", "###"}));
  EXPECT_EQ(RenderGray(all, 3, 2), Picture({"444", "444"}));
  // Extreme points with extreme shifts: nothing visible, nothing broken.
  Shape extreme;
  extreme.Raw({{INT32_MIN, INT32_MIN}, {INT32_MAX, 5}, {3, INT32_MAX}, {INT32_MIN, 7}});
  for (TT_F26Dot6 shift : {INT32_MIN, -1, 0, INT32_MAX}) {
    Raster m(9, 7, 0);
    Raster g(9, 7, 1);
    Rasterizer rz;
    TT_Outline o = extreme.Outline();
    EXPECT_EQ(rz.RenderMono(o, shift, shift, m.t), TT_Err_Ok);
    EXPECT_EQ(rz.RenderGray(o, shift, ~shift, g.t, kDigits), TT_Err_Ok);
    EXPECT_TRUE(m.GuardIntact());
    EXPECT_TRUE(g.GuardIntact());
  }
  // A sliver from far away, between y = x and y = x + 0.5 inside the
  // target: 3/8 of each diagonal pixel, 1/8 of the one above; the diagonal
  // runs through the pixel centres.
  Shape sliver;
  sliver.Raw({{-big, -big}, {big, big + 64}, {big, big}});
  EXPECT_EQ(RenderGray(sliver, 4, 4), Picture({"0012", "0120", "1200", "2000"}));
  EXPECT_EQ(RenderMono(sliver, 4, 4), Picture({"...#", "..#.", ".#..", "#..."}));
}

TEST(RasterRobustness, LargeTargetIsTiled) {
  // Wider than one tile: a square straddling the tile edge.
  Raster r(5000, 3, 1, 1, '0');
  Shape s;
  s.Rect(4094.5, 0, 4097.5, 2);
  Rasterizer rz;
  TT_Outline o = s.Outline();
  ASSERT_EQ(rz.RenderGray(o, 0, 0, r.t, kDigits), TT_Err_Ok);
  std::string row0(reinterpret_cast<char*>(r.Line(0)) + 4093, 6);
  EXPECT_EQ(row0, "024420");
  Raster m(5000, 3, 0, 1);
  Shape d;
  d.Rect(4094.5, 0, 4097.5, 2).Dropout(1);
  ASSERT_EQ(rz.RenderMono(d.Outline(), 0, 0, m.t), TT_Err_Ok);
  EXPECT_EQ(m.Line(0)[4094 / 8], 0x03);  // 4094 and 4095
  EXPECT_EQ(m.Line(0)[4096 / 8], 0xC0);  // 4096 and 4097
}

TEST(RasterRobustness, RefusesOutlinesBeyondTheWorkLimits) {
  // 65535 points zig-zagging corner to corner across a 1024-pixel raster:
  // some 10^8 cells to walk, 6 * 10^7 crossings. Refused at once, not drawn
  // for seconds.
  std::vector<TT_Vector> points(65535);
  for (size_t i = 0; i < points.size(); ++i)
    points[i] = (i % 2) ? TT_Vector{1024 * 64, 1024 * 64} : TT_Vector{0, static_cast<TT_Pos>(i % 64)};
  std::vector<uint8_t> flags(points.size(), 1);
  uint16_t end = 65534;
  TT_Outline o{};
  o.n_contours = 1;
  o.n_points = 65535;
  o.points = points.data();
  o.flags = flags.data();
  o.contours = &end;
  Raster g(1024, 1024, 1);
  Raster m(1024, 1024, 0);
  Rasterizer rz;
  EXPECT_EQ(rz.RenderGray(o, 0, 0, g.t, kDigits), TT_Err_Raster_Overflow);
  EXPECT_EQ(rz.RenderMono(o, 0, 0, m.t), TT_Err_Raster_Overflow);
  // The refusal leaves the rasterizer fit for the next glyph.
  Shape s;
  s.Rect(0, 0, 2, 1);
  Raster small(3, 1, 1, 1, '0');
  ASSERT_EQ(rz.RenderGray(s.Outline(), 0, 0, small.t, kDigits), TT_Err_Ok);
  EXPECT_EQ(small.Text(), "440\n");
}

TEST(RasterRobustness, AWarmRasterizerDoesNotAllocate) {
  Shape s;
  s.Contour({{1, 1, false}, {1, 60, false}, {60, 60, false}, {60, 1, false}})
      .Rect(2.1, 0.7, 2.4, 40.3)
      .Dropout(6);
  TT_Outline o = s.Outline();
  Raster m(64, 64, 0);
  Raster g(64, 64, 1);
  Rasterizer rz;
  int allocations[2] = {};
  for (int pass = 0; pass < 2; ++pass) {
    g_allocations = 0;
    g_counting = true;
    EXPECT_EQ(rz.RenderMono(o, 0, 0, m.t), TT_Err_Ok);
    o.dropout_mode = 0;
    EXPECT_EQ(rz.RenderMono(o, 5, 7, m.t), TT_Err_Ok);
    o.dropout_mode = 6;
    EXPECT_EQ(rz.RenderGray(o, 3, 1, g.t, kDigits), TT_Err_Ok);
    g_counting = false;
    allocations[pass] = g_allocations;
  }
  EXPECT_GT(allocations[0], 0);  // the first glyph sizes the work area
  EXPECT_EQ(allocations[1], 0);
}

TEST(RasterRobustness, InconsistentRecordsAreRefused) {
  Rasterizer rz;
  Raster r(4, 4, 0);
  Shape s;
  s.Rect(0, 0, 2, 2);
  TT_Outline o = s.Outline();

  TT_Outline bad = o;
  bad.contours = nullptr;
  EXPECT_EQ(rz.RenderMono(bad, 0, 0, r.t), TT_Err_Invalid_Outline);
  bad = o;
  bad.points = nullptr;
  EXPECT_EQ(rz.RenderMono(bad, 0, 0, r.t), TT_Err_Invalid_Outline);
  bad = o;
  bad.n_points = 3;  // the contour end 3 lies past the points
  EXPECT_EQ(rz.RenderMono(bad, 0, 0, r.t), TT_Err_Invalid_Outline);
  bad = o;
  bad.n_contours = -1;
  Raster g(4, 4, 1);
  EXPECT_EQ(rz.RenderGray(bad, 0, 0, g.t, kDigits), TT_Err_Invalid_Outline);
  uint16_t falling[2] = {3, 1};
  TT_Vector pts[4] = {};
  uint8_t flags[4] = {1, 1, 1, 1};
  TT_Outline two{};
  two.n_contours = 2;
  two.n_points = 4;
  two.points = pts;
  two.flags = flags;
  two.contours = falling;
  EXPECT_EQ(rz.RenderMono(two, 0, 0, r.t), TT_Err_Invalid_Outline);

  RasterTarget t = r.t;
  t.pitch = 0;  // less than a line needs
  EXPECT_EQ(rz.RenderMono(o, 0, 0, t), TT_Err_Invalid_Target);
  t = r.t;
  t.size = 3;  // less than rows * pitch
  EXPECT_EQ(rz.RenderMono(o, 0, 0, t), TT_Err_Invalid_Target);
  t = r.t;
  t.bits = nullptr;
  EXPECT_EQ(rz.RenderMono(o, 0, 0, t), TT_Err_Invalid_Target);
  t = r.t;
  t.rows = -1;
  EXPECT_EQ(rz.RenderMono(o, 0, 0, t), TT_Err_Invalid_Target);
  t = r.t;
  t.pitch = 1;  // enough for 4 pixels a line in bits, not in bytes
  t.width = 4;
  EXPECT_EQ(rz.RenderGray(o, 0, 0, t, kDigits), TT_Err_Invalid_Target);
  EXPECT_EQ(rz.RenderGray(o, 0, 0, g.t, nullptr), TT_Err_Invalid_Argument);
  t = r.t;
  t.rows = 0;  // nothing to draw into
  EXPECT_EQ(rz.RenderMono(o, 0, 0, t), TT_Err_Ok);
  EXPECT_TRUE(r.GuardIntact());
}

// ---------------------------------------------------------------------------
// Random polygons against straightforward references.

class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  int32_t Range(int32_t lo, int32_t hi) { return lo + static_cast<int32_t>(Next() % static_cast<uint32_t>(hi - lo + 1)); }

 private:
  uint32_t state_;
};

// Exact winding test of a point against a polygon, points counting as
// inside when they lie on an edge. Units: any, as long as they agree.
struct WindingTest {
  bool on_edge = false;
  int winding = 0;
};

WindingTest Wind(const std::vector<TT_Vector>& poly, int64_t px, int64_t py) {
  WindingTest w;
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    const int64_t ax = poly[i].x, ay = poly[i].y;
    const int64_t bx = poly[(i + 1) % n].x, by = poly[(i + 1) % n].y;
    const int64_t cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    if (cross == 0 && px >= std::min(ax, bx) && px <= std::max(ax, bx) && py >= std::min(ay, by) &&
        py <= std::max(ay, by))
      w.on_edge = true;
    if (ay <= py && py < by && cross > 0) ++w.winding;
    if (by <= py && py < ay && cross < 0) --w.winding;
  }
  return w;
}

TEST(RasterReference, MonoMatchesAWindingTestAtEveryCentre) {
  Random rng(12345);
  constexpr int kW = 21, kH = 17;
  int checked = 0;
  for (int round = 0; round < 400; ++round) {
    // Half the polygons stay inside the raster (nothing clipped), half
    // reach out of it; coordinates often on the half-pixel grid, so that
    // edges and vertices fall on pixel centres. Some are stored far away
    // and drawn with a shift that brings them back.
    const bool inside = round % 2 == 0;
    const int step = (round % 3 == 0) ? 32 : 1;
    const bool far = round % 5 == 4;
    const TT_F26Dot6 shift_x = far ? rng.Range(-(1 << 29), 1 << 29) : 0;
    const TT_F26Dot6 shift_y = far ? rng.Range(-(1 << 29), 1 << 29) : 0;
    std::vector<TT_Vector> poly;
    std::vector<TT_Vector> stored;
    const int n = rng.Range(3, 9);
    for (int i = 0; i < n; ++i) {
      const int32_t x = inside ? rng.Range(0, kW * 64) : rng.Range(-12 * 64, (kW + 12) * 64);
      const int32_t y = inside ? rng.Range(0, kH * 64) : rng.Range(-12 * 64, (kH + 12) * 64);
      poly.push_back({x / step * step, y / step * step});
      stored.push_back({poly.back().x - shift_x, poly.back().y - shift_y});
    }
    std::vector<uint8_t> flags(poly.size(), 1);
    std::vector<uint16_t> ends = {static_cast<uint16_t>(poly.size() - 1)};
    TT_Outline o{};
    o.n_contours = 1;
    o.n_points = static_cast<uint16_t>(poly.size());
    o.points = stored.data();
    o.flags = flags.data();
    o.contours = ends.data();
    Raster r(kW, kH, 0, round % 4 < 2 ? 1 : 0);
    Rasterizer rz;
    ASSERT_EQ(rz.RenderMono(o, shift_x, shift_y, r.t), TT_Err_Ok);
    ASSERT_TRUE(r.GuardIntact());
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // Exact also where the raster's border cuts the polygon: every
        // centre on an edge is set.
        const WindingTest w = Wind(poly, x * 64 + 32, y * 64 + 32);
        const bool expected = w.on_edge || w.winding != 0;
        const bool got = (r.Line(y)[x / 8] >> (7 - x % 8)) & 1;
        ASSERT_EQ(got, expected) << "round " << round << " pixel " << x << "," << y;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 100000);
}

TEST(RasterReference, AWindowOfThePictureIsThePictureOfTheWindow) {
  // Thin strokes at random angles, with every drop-out rule: drawing into a
  // small target that shows part of a larger one sets the same pixels there,
  // whatever the target cuts off. Every other round puts the corners on the
  // half-pixel grid, so that edges run through pixel centres.
  Random rng(2024);
  constexpr int kSize = 40;
  const uint8_t modes[] = {0, 1, 2, 5, 6};
  for (int round = 0; round < 1000; ++round) {
    const int step = round % 2 ? 32 : 1;
    std::vector<TT_Vector> points;
    std::vector<uint16_t> ends;
    const int strokes = rng.Range(1, 4);
    for (int k = 0; k < strokes; ++k) {
      const double x = rng.Range(0, kSize * 64) / 64.0, y = rng.Range(0, kSize * 64) / 64.0;
      const double angle = rng.Range(0, 6283) / 1000.0, length = rng.Range(64, 20 * 64) / 64.0;
      const double width = rng.Range(5, 50) / 64.0;
      const double ux = std::cos(angle), uy = std::sin(angle);
      const double corners[4][2] = {
          {x, y}, {x + ux * length, y + uy * length}, {x + ux * length - uy * width, y + uy * length + ux * width},
          {x - uy * width, y + ux * width}};
      for (const auto& c : corners) points.push_back({F(c[0]) / step * step, F(c[1]) / step * step});
      ends.push_back(static_cast<uint16_t>(points.size() - 1));
    }
    std::vector<uint8_t> flags(points.size(), 1);
    TT_Outline o{};
    o.n_contours = static_cast<int16_t>(ends.size());
    o.n_points = static_cast<uint16_t>(points.size());
    o.points = points.data();
    o.flags = flags.data();
    o.contours = ends.data();
    o.second_pass = true;
    o.dropout_mode = modes[round % 5];
    Rasterizer rz;
    Raster whole(kSize, kSize, 0);
    ASSERT_EQ(rz.RenderMono(o, 0, 0, whole.t), TT_Err_Ok);
    const int left = rng.Range(0, kSize - 2), bottom = rng.Range(0, kSize - 2);
    const int w = rng.Range(1, kSize - left), h = rng.Range(1, kSize - bottom);
    Raster window(w, h, 0, round % 2);
    ASSERT_EQ(rz.RenderMono(o, -left * 64, -bottom * 64, window.t), TT_Err_Ok);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool in_whole = (whole.Line(y + bottom)[(x + left) / 8] >> (7 - (x + left) % 8)) & 1;
        const bool in_window = (window.Line(y)[x / 8] >> (7 - x % 8)) & 1;
        ASSERT_EQ(in_window, in_whole) << "round " << round << " pixel " << x + left << "," << y + bottom;
      }
    }
  }
}

// The area of a simple polygon inside the unit square at (x, y), in pixels
// (points in 26.6), by clipping it to the square.
double AreaInPixel(const std::vector<TT_Vector>& poly, int x, int y) {
  std::vector<std::pair<double, double>> pts;
  for (const TT_Vector& p : poly) pts.push_back({p.x / 64.0 - x, p.y / 64.0 - y});
  for (int side = 0; side < 4; ++side) {
    auto keep = [side](const std::pair<double, double>& p) {
      switch (side) {
        case 0: return p.first >= 0;
        case 1: return p.first <= 1;
        case 2: return p.second >= 0;
        default: return p.second <= 1;
      }
    };
    auto cut = [side](const std::pair<double, double>& a, const std::pair<double, double>& b) {
      const double edge = (side == 1 || side == 3) ? 1.0 : 0.0;
      const double t = side < 2 ? (edge - a.first) / (b.first - a.first) : (edge - a.second) / (b.second - a.second);
      return std::pair<double, double>{a.first + t * (b.first - a.first), a.second + t * (b.second - a.second)};
    };
    std::vector<std::pair<double, double>> out;
    for (size_t i = 0; i < pts.size(); ++i) {
      const auto& a = pts[i];
      const auto& b = pts[(i + 1) % pts.size()];
      if (keep(a)) out.push_back(a);
      if (keep(a) != keep(b)) out.push_back(cut(a, b));
    }
    pts = out;
    if (pts.empty()) return 0;
  }
  double area = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const auto& a = pts[i];
    const auto& b = pts[(i + 1) % pts.size()];
    area += a.first * b.second - b.first * a.second;
  }
  return std::abs(area) / 2;
}

// Random star-shaped polygons drawn in gray into a kW x kH raster, checked
// against exact areas; returns the pixels checked. With `copies` above 1 the
// contour is drawn that many times over, each copy starting at another
// corner, which must cover what one does.
int CheckGrayAgainstAreas(uint32_t seed, int kW, int kH, int rounds, int copies = 1) {
  Random rng(seed);
  int checked = 0;
  const int reach = std::max(kW, kH) * 64 * 3 / 4;
  for (int round = 0; round < rounds; ++round) {
    // A star-shaped polygon, either way round, often reaching out of the
    // raster. No two neighbouring corners lie half a turn or more apart
    // round the centre, so that no edge passes the centre on the far side:
    // the polygon is simple, its winding 0 or 1 everywhere, and its area in
    // a pixel what the clipping below finds.
    const double cx = rng.Range(-4 * 64, (kW + 4) * 64) / 64.0;
    const double cy = rng.Range(-4 * 64, (kH + 4) * 64) / 64.0;
    const int n = rng.Range(3, 12);
    std::vector<double> angles;
    double widest = 0;
    do {
      angles.clear();
      for (int i = 0; i < n; ++i) angles.push_back(rng.Range(0, 62831) / 10000.0);
      std::sort(angles.begin(), angles.end());
      widest = angles.front() + 6.2831853 - angles.back();
      for (int i = 1; i < n; ++i) widest = std::max(widest, angles[static_cast<size_t>(i)] - angles[static_cast<size_t>(i - 1)]);
    } while (widest > 3.1);
    std::vector<TT_Vector> poly;
    for (double a : angles) {
      const double radius = rng.Range(64, reach) / 64.0;
      poly.push_back({static_cast<TT_Pos>(std::lround((cx + radius * std::cos(a)) * 64)),
                      static_cast<TT_Pos>(std::lround((cy + radius * std::sin(a)) * 64))});
    }
    if (round % 2) std::reverse(poly.begin(), poly.end());
    std::vector<TT_Vector> points;
    std::vector<uint16_t> ends;
    for (int c = 0; c < copies; ++c) {
      for (size_t i = 0; i < poly.size(); ++i) points.push_back(poly[(i + static_cast<size_t>(c)) % poly.size()]);
      ends.push_back(static_cast<uint16_t>(points.size() - 1));
    }
    std::vector<uint8_t> flags(points.size(), 1);
    TT_Outline o{};
    o.n_contours = static_cast<int16_t>(ends.size());
    o.n_points = static_cast<uint16_t>(points.size());
    o.points = points.data();
    o.flags = flags.data();
    o.contours = ends.data();
    Raster r(kW, kH, 1, round % 4 < 2 ? 1 : 0, '.');
    Rasterizer rz;
    EXPECT_EQ(rz.RenderGray(o, 0, 0, r.t, kDigits), TT_Err_Ok);
    EXPECT_TRUE(r.GuardIntact());
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const double area = AreaInPixel(poly, x, y);
        const double scaled = area * 4 + 0.5;
        // The cell walk places crossings on a 1/256-pixel grid, which moves
        // a pixel's area by up to about 1/128: skip areas that near a level
        // boundary.
        if (std::abs(scaled - std::round(scaled)) < 4.0 / 128) continue;
        const int level = std::min(4, static_cast<int>(std::floor(scaled)));
        const char expected = level == 0 ? '.' : static_cast<char>('0' + level);
        EXPECT_EQ(static_cast<char>(r.Line(y)[x]), expected)
            << "round " << round << " pixel " << x << "," << y << " area " << area;
        if (static_cast<char>(r.Line(y)[x]) != expected) return checked;
        ++checked;
      }
    }
  }
  return checked;
}

TEST(RasterReference, GrayLevelsMatchExactAreas) {
  EXPECT_GT(CheckGrayAgainstAreas(777, 19, 15, 300), 50000);
  // A wide raster, shapes reaching far beyond it.
  EXPECT_GT(CheckGrayAgainstAreas(4242, 300, 45, 30), 300000);
}

TEST(RasterReference, GrayLevelsOfContoursDrawnTwiceMatchExactAreas) {
  // Every row meets the copies together: none may be taken for a boundary
  // of its own.
  EXPECT_GT(CheckGrayAgainstAreas(2718, 19, 15, 200, 2), 30000);
  EXPECT_GT(CheckGrayAgainstAreas(3141, 120, 45, 20, 3), 60000);
}

}  // namespace
}  // namespace glyphcore::raster
