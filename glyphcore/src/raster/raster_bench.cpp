// Scan converter speed: glyph-sized outlines at 533 pixels per em (400
// points at 96 dpi) drawn into one 640 x 450 raster with the origin moved by
// (160, 112.5) pixels, as the rendering timer does. Synthetic outlines, and
// the simple glyphs of DejaVu Sans read straight from its 'glyf' table
// (unhinted; composites left out) so the figures do not wait for the engine.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "raster/glyf_outlines.h"
#include "raster/raster.h"

namespace {

using glyphcore::raster::Rasterizer;

constexpr double kPpem = 400.0 * 96.0 / 72.0;
constexpr TT_F26Dot6 kShiftX = 160 * 64;
constexpr TT_F26Dot6 kShiftY = 112 * 64 + 32;

struct Glyph {
  std::vector<TT_Vector> points;
  std::vector<uint8_t> flags;
  std::vector<uint16_t> ends;
  TT_Outline Outline() {
    TT_Outline o{};
    o.n_contours = static_cast<int16_t>(ends.size());
    o.n_points = static_cast<uint16_t>(points.size());
    o.points = points.data();
    o.flags = flags.data();
    o.contours = ends.data();
    return o;
  }
};

// An ellipse of eight quadratic arcs: on points at 45-degree steps, control
// points where the tangents meet.
void AddEllipse(Glyph& g, double cx, double cy, double rx, double ry, bool clockwise) {
  const double kPi = 3.14159265358979323846;
  const double ctrl = 1.0 / std::cos(kPi / 8);
  for (int i = 0; i < 16; ++i) {
    const int k = clockwise ? 16 - i : i;
    const double a = k * kPi / 8;
    const double r = (k % 2 == 1) ? ctrl : 1.0;
    g.points.push_back({static_cast<TT_Pos>(std::lround((cx + rx * r * std::cos(a)) * 64)),
                        static_cast<TT_Pos>(std::lround((cy + ry * r * std::sin(a)) * 64))});
    g.flags.push_back(k % 2 == 0 ? 1 : 0);
  }
  g.ends.push_back(static_cast<uint16_t>(g.points.size() - 1));
}

void AddRect(Glyph& g, double x0, double y0, double x1, double y1) {
  for (auto [x, y] : {std::pair{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}) {
    g.points.push_back({static_cast<TT_Pos>(std::lround(x * 64)), static_cast<TT_Pos>(std::lround(y * 64))});
    g.flags.push_back(1);
  }
  g.ends.push_back(static_cast<uint16_t>(g.points.size() - 1));
}

// 'o': a ring 300 x 400 pixels.
Glyph RingGlyph() {
  Glyph g;
  AddEllipse(g, 170, 200, 150, 200, true);
  AddEllipse(g, 170, 200, 100, 150, false);
  return g;
}

// 'B': a stem and two bowls with counters, taller than the raster shows.
Glyph BowlGlyph() {
  Glyph g;
  AddRect(g, 40, 0, 110, 520);
  AddEllipse(g, 200, 140, 150, 140, true);
  AddEllipse(g, 200, 140, 90, 80, false);
  AddEllipse(g, 190, 390, 130, 130, true);
  AddEllipse(g, 190, 390, 70, 70, false);
  return g;
}

struct Surface {
  explicit Surface(bool gray) : bits(gray ? 640 * 450 : 80 * 450) {
    t.rows = 450;
    t.width = 640;
    t.pitch = gray ? 640 : 80;
    t.direction = 1;
    t.bits = bits.data();
    t.size = static_cast<int32_t>(bits.size());
  }
  std::vector<uint8_t> bits;
  RasterTarget t{};
};

const uint8_t kPalette[5] = {0, 23, 27, 29, 31};

void Run(benchmark::State& state, std::vector<Glyph>& glyphs, bool gray) {
  if (glyphs.empty()) {
    state.SkipWithError("no glyphs");
    return;
  }
  Surface s(gray);
  Rasterizer rz;
  std::vector<TT_Outline> outlines;
  for (Glyph& g : glyphs) outlines.push_back(g.Outline());
  size_t i = 0;
  int64_t failures = 0;
  for (auto _ : state) {
    const TT_Error e = gray ? rz.RenderGray(outlines[i], kShiftX, kShiftY, s.t, kPalette)
                            : rz.RenderMono(outlines[i], kShiftX, kShiftY, s.t);
    failures += e != TT_Err_Ok;
    if (++i == outlines.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["failures"] = static_cast<double>(failures);
}

// The simple glyphs of DejaVu Sans at `ppem`, read once per size.
std::vector<Glyph>& DejaVu(int ppem) {
  static std::map<int, std::vector<Glyph>> sizes;
  auto found = sizes.find(ppem);
  if (found != sizes.end()) return found->second;
  std::vector<Glyph>& glyphs = sizes[ppem];
  const glyphcore::raster::testing::GlyfFont font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  for (auto& g : font.Glyphs(ppem == 533 ? kPpem : ppem, false)) glyphs.push_back({std::move(g.points), std::move(g.flags), std::move(g.ends)});
  return glyphs;
}

void BM_RingGray(benchmark::State& state) {
  std::vector<Glyph> g{RingGlyph()};
  Run(state, g, true);
}
void BM_RingMono(benchmark::State& state) {
  std::vector<Glyph> g{RingGlyph()};
  Run(state, g, false);
}
void BM_BowlsGray(benchmark::State& state) {
  std::vector<Glyph> g{BowlGlyph()};
  Run(state, g, true);
}
void BM_BowlsMono(benchmark::State& state) {
  std::vector<Glyph> g{BowlGlyph()};
  Run(state, g, false);
}
// The argument is the size in pixels per em; 533 stands for the rendering
// timer's 400 points at 96 dpi.
void BM_DejaVuSansGray(benchmark::State& state) { Run(state, DejaVu(static_cast<int>(state.range(0))), true); }
void BM_DejaVuSansMono(benchmark::State& state) { Run(state, DejaVu(static_cast<int>(state.range(0))), false); }
void BM_DejaVuSansMonoDropout(benchmark::State& state) {
  std::vector<Glyph>& glyphs = DejaVu(static_cast<int>(state.range(0)));
  Surface s(false);
  Rasterizer rz;
  std::vector<TT_Outline> outlines;
  for (Glyph& g : glyphs) {
    outlines.push_back(g.Outline());
    outlines.back().second_pass = true;
    outlines.back().dropout_mode = 2;
  }
  if (outlines.empty()) return state.SkipWithError("no glyphs");
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rz.RenderMono(outlines[i], kShiftX, kShiftY, s.t));
    if (++i == outlines.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_RingGray);
BENCHMARK(BM_RingMono);
BENCHMARK(BM_BowlsGray);
BENCHMARK(BM_BowlsMono);
BENCHMARK(BM_DejaVuSansGray)->Arg(533)->Arg(40)->Arg(13);
BENCHMARK(BM_DejaVuSansMono)->Arg(533)->Arg(40)->Arg(13);
BENCHMARK(BM_DejaVuSansMonoDropout)->Arg(533)->Arg(40)->Arg(13);

}  // namespace

BENCHMARK_MAIN();
