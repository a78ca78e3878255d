// Scan converter speed: glyph-sized outlines at 533 pixels per em (400
// points at 96 dpi) drawn into one 640 x 450 raster with the origin moved by
// (160, 112.5) pixels, as the rendering timer does. Synthetic outlines, and
// the simple glyphs of DejaVu Sans read straight from its 'glyf' table
// (unhinted; composites left out) so the figures do not wait for the engine.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// Minimal reader of DejaVu Sans' simple glyphs.
class Font {
 public:
  explicit Font(const char* path) {
    std::ifstream in(path, std::ios::binary);
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool ok() const { return data_.size() > 12; }

  std::vector<Glyph> Glyphs(double ppem) {
    std::vector<Glyph> out;
    size_t head = Table("head"), loca = Table("loca"), glyf = Table("glyf"), maxp = Table("maxp");
    if (!head || !loca || !glyf || !maxp) return out;
    const double scale = ppem * 64.0 / U16(head + 18);
    const bool long_loca = U16(head + 50) != 0;
    const int count = U16(maxp + 4);
    for (int i = 0; i < count; ++i) {
      size_t start = long_loca ? U32(loca + 4 * i) : 2u * U16(loca + 2 * i);
      size_t end = long_loca ? U32(loca + 4 * i + 4) : 2u * U16(loca + 2 * i + 2);
      if (end <= start) continue;
      Glyph g;
      if (Simple(glyf + start, glyf + end, scale, g)) out.push_back(std::move(g));
    }
    return out;
  }

 private:
  uint32_t U8(size_t o) const { return o < data_.size() ? static_cast<uint8_t>(data_[o]) : 0; }
  uint32_t U16(size_t o) const { return (U8(o) << 8) | U8(o + 1); }
  uint32_t U32(size_t o) const { return (U16(o) << 16) | U16(o + 2); }
  size_t Table(const char* tag) const {
    const uint32_t n = U16(4);
    for (uint32_t i = 0; i < n; ++i) {
      const size_t rec = 12 + 16 * i;
      if (data_.compare(rec, 4, tag) == 0) return U32(rec + 8);
    }
    return 0;
  }
  bool Simple(size_t p, size_t end, double scale, Glyph& g) const {
    const int16_t contours = static_cast<int16_t>(U16(p));
    if (contours <= 0) return false;
    p += 10;
    for (int c = 0; c < contours; ++c) g.ends.push_back(static_cast<uint16_t>(U16(p + 2 * c)));
    p += 2 * contours;
    const size_t n = g.ends.back() + 1u;
    p += 2 + U16(p);  // instructions
    std::vector<uint8_t> flags;
    while (flags.size() < n && p < end) {
      const uint8_t f = static_cast<uint8_t>(U8(p++));
      flags.push_back(f);
      if (f & 8) {
        for (uint32_t r = U8(p++); r > 0 && flags.size() < n; --r) flags.push_back(f);
      }
    }
    if (flags.size() < n) return false;
    std::vector<int32_t> xs(n), ys(n);
    int32_t v = 0;
    for (size_t i = 0; i < n; ++i) {
      if (flags[i] & 2) {
        const int32_t d = static_cast<int32_t>(U8(p++));
        v += (flags[i] & 16) ? d : -d;
      } else if (!(flags[i] & 16)) {
        v += static_cast<int16_t>(U16(p));
        p += 2;
      }
      xs[i] = v;
    }
    v = 0;
    for (size_t i = 0; i < n; ++i) {
      if (flags[i] & 4) {
        const int32_t d = static_cast<int32_t>(U8(p++));
        v += (flags[i] & 32) ? d : -d;
      } else if (!(flags[i] & 32)) {
        v += static_cast<int16_t>(U16(p));
        p += 2;
      }
      ys[i] = v;
    }
    for (size_t i = 0; i < n; ++i) {
      g.points.push_back({static_cast<TT_Pos>(std::lround(xs[i] * scale)), static_cast<TT_Pos>(std::lround(ys[i] * scale))});
      g.flags.push_back(flags[i] & 1);
    }
    return true;
  }
  std::string data_;
};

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

std::vector<Glyph>& DejaVu() {
  static std::vector<Glyph> glyphs = [] {
    Font f("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return f.ok() ? f.Glyphs(kPpem) : std::vector<Glyph>{};
  }();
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
void BM_DejaVuSansGray(benchmark::State& state) { Run(state, DejaVu(), true); }
void BM_DejaVuSansMono(benchmark::State& state) { Run(state, DejaVu(), false); }
void BM_DejaVuSansMonoDropout(benchmark::State& state) {
  static std::vector<Glyph>& glyphs = DejaVu();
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
BENCHMARK(BM_DejaVuSansGray);
BENCHMARK(BM_DejaVuSansMono);
BENCHMARK(BM_DejaVuSansMonoDropout);

}  // namespace

BENCHMARK_MAIN();
