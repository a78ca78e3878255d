// The 1-bit scan converter: crossings per scan line, spans between them,
// and the drop-out passes over both scan directions.
#include "raster/mono.h"

#include <algorithm>
#include <cstring>

namespace glyphcore::raster {
namespace {

inline int64_t FloorDiv64(int64_t a, int64_t b, int64_t* rem) {  // b > 0
  // The signs of slopes come in no order a predictor could learn: the
  // quotient is moved down without a branch.
  const int64_t q = a / b;
  const int64_t r = a % b;
  const int64_t negative = r >> 63;  // -1 or 0
  *rem = r + (b & negative);
  return q + negative;
}

// The first pixel whose centre lies at or beyond a crossing, and the last
// whose centre lies at or before one (keys as in Crossings, without the
// direction bit).
inline int32_t FirstCentreFrom(uint32_t pos2) {
  const int32_t floor = static_cast<int32_t>(pos2 >> 1) - kKeyBias;
  return (floor + static_cast<int32_t>(pos2 & 1) + (kHalf - 1)) >> kSubBits;
}
inline int32_t LastCentreUpTo(uint32_t pos2) {
  return (static_cast<int32_t>(pos2 >> 1) - kKeyBias - kHalf) >> kSubBits;
}

struct Exchange {
  uint8_t a, b;
};

// Puts v[0..N) in order with a fixed sorting network: no branches, so the
// order the crossings arrive in costs nothing to guess.
template <size_t M>
__attribute__((always_inline)) inline void SortByNetwork(uint64_t* v, const Exchange (&network)[M]) {
  // In place: values gathered into an array and written back get merged
  // into wide moves that stall on the narrow stores before them.
#pragma GCC unroll 32
  for (size_t k = 0; k < M; ++k) {
    const uint64_t a = v[network[k].a], b = v[network[k].b];
    v[network[k].a] = std::min(a, b);
    v[network[k].b] = std::max(a, b);
  }
}

constexpr Exchange kSort2[] = {{0, 1}};
constexpr Exchange kSort3[] = {{0, 1}, {1, 2}, {0, 1}};
constexpr Exchange kSort4[] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}, {1, 2}};
constexpr Exchange kSort5[] = {{0, 1}, {3, 4}, {2, 4}, {2, 3}, {0, 3}, {0, 2}, {1, 4}, {1, 3}, {1, 2}};
constexpr Exchange kSort6[] = {{1, 2}, {4, 5}, {0, 2}, {3, 5}, {0, 1}, {3, 4},
                               {2, 5}, {0, 3}, {1, 4}, {2, 4}, {1, 3}, {2, 3}};
constexpr Exchange kSort7[] = {{1, 2}, {3, 4}, {5, 6}, {0, 2}, {3, 5}, {4, 6}, {0, 1}, {4, 5},
                               {2, 6}, {0, 4}, {1, 5}, {0, 3}, {2, 5}, {1, 3}, {2, 4}, {2, 3}};
constexpr Exchange kSort8[] = {{0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}, {0, 1}, {2, 3},
                               {4, 5}, {6, 7}, {2, 4}, {3, 5}, {1, 4}, {3, 6}, {1, 2}, {3, 4}, {5, 6}};

__attribute__((noinline)) void SortLongScanLine(uint64_t* first, uint64_t* last) {
  // Glyph strokes cross most scan lines two to eight times.
  const ptrdiff_t n = last - first;
  if (n == 4) {
    SortByNetwork(first, kSort4);
    return;
  }
  if (n <= 8) {
    if (n == 6) {
      SortByNetwork(first, kSort6);
    } else if (n == 3) {
      SortByNetwork(first, kSort3);
    } else if (n == 5) {
      SortByNetwork(first, kSort5);
    } else if (n == 8) {
      SortByNetwork(first, kSort8);
    } else if (n == 7) {
      SortByNetwork(first, kSort7);
    }
    return;
  }
  if (last - first > 24) {
    std::sort(first, last);
    return;
  }
  for (uint64_t* i = first + 1; i < last; ++i) {
    const uint64_t v = *i;
    uint64_t* j = i;
    while (j > first && j[-1] > v) {
      *j = j[-1];
      --j;
    }
    *j = v;
  }
}

// Two crossings, the commonest case, sorted where the row is drawn: the
// call alone would cost as much.
inline void SortScanLine(uint64_t* first, uint64_t* last) {
  if (last - first == 2) {
    SortByNetwork(first, kSort2);
    return;
  }
  SortLongScanLine(first, last);
}

// The span between two crossings (items as in Crossings), the first where
// the glyph is entered, the second where it is left.
inline Span SpanBetween(uint64_t from, uint64_t to) {
  Span span;
  span.from_key = static_cast<uint32_t>(from >> 32) >> 1;
  span.from_line = static_cast<uint32_t>(from);
  span.to_key = static_cast<uint32_t>(to >> 32) >> 1;
  span.to_line = static_cast<uint32_t>(to);
  span.first = FirstCentreFrom(span.from_key);
  span.last = LastCentreUpTo(span.to_key);
  return span;
}

// Whether two crossings run opposite ways.
inline bool Opposite(uint64_t a, uint64_t b) { return ((a ^ b) >> 32 & 1) != 0; }

template <typename OnSpan>
void ForEachSpan(const uint64_t* first, const uint64_t* last, OnSpan&& on_span) {
  // Two crossings (most scan lines through a stroke) bound one span when
  // they run opposite ways and none when they run the same way.
  if (last - first == 2) {
    if (Opposite(first[0], first[1])) on_span(SpanBetween(first[0], first[1]));
    return;
  }
  // Contours that neither overlap nor touch alternate in direction along a
  // scan line: every pair of crossings bounds a span, with no counting.
  const uint64_t* c = first;
  for (; last - c >= 2 && Opposite(c[0], c[1]); c += 2) on_span(SpanBetween(c[0], c[1]));
  // From the first pair that does not, the winding number says.
  int64_t winding = 0;
  uint64_t from = 0;
  for (; c < last; ++c) {
    if (winding == 0) from = *c;
    winding += (*c >> 32 & 1) ? 1 : -1;
    if (winding == 0) on_span(SpanBetween(from, *c));
  }
}

// The scan converter's own picture of a tile, one bit a pixel, used while
// drop-out control needs to know which pixels the glyph has set.
class Scratch {
 public:
  Scratch(std::vector<uint64_t>& words, int32_t width, int32_t height)
      : width_(width), height_(height), stride_((static_cast<size_t>(width) + 63) / 64) {
    words.assign(stride_ * static_cast<size_t>(height), 0);
    words_ = words.data();
  }

  bool Get(int64_t x, int64_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    return (Row(y)[x >> 6] >> (x & 63)) & 1;
  }
  void Set(int64_t x, int64_t y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Row(y)[x >> 6] |= uint64_t{1} << (x & 63);
  }
  void SetRun(int64_t y, int64_t c0, int64_t c1) {
    c0 = std::max<int64_t>(c0, 0);
    c1 = std::min<int64_t>(c1, width_ - 1);
    if (y < 0 || y >= height_ || c0 > c1) return;
    uint64_t* row = Row(y);
    const int64_t w0 = c0 >> 6, w1 = c1 >> 6;
    const uint64_t m0 = ~uint64_t{0} << (c0 & 63);
    const uint64_t m1 = ~uint64_t{0} >> (63 - (c1 & 63));
    if (w0 == w1) {
      row[w0] |= m0 & m1;
      return;
    }
    row[w0] |= m0;
    for (int64_t w = w0 + 1; w < w1; ++w) row[w] = ~uint64_t{0};
    row[w1] |= m1;
  }
  // The first pixel at or after x (below `end`) whose bit equals `value`;
  // `end` when none.
  int64_t Next(int64_t y, int64_t x, int64_t end, bool value) const {
    const uint64_t* row = Row(y);
    while (x < end) {
      uint64_t word = row[x >> 6];
      if (!value) word = ~word;
      word &= ~uint64_t{0} << (x & 63);
      if (word != 0) return std::min<int64_t>(end, (x & ~int64_t{63}) + __builtin_ctzll(word));
      x = (x & ~int64_t{63}) + 64;
    }
    return end;
  }

 private:
  uint64_t* Row(int64_t y) const { return words_ + static_cast<size_t>(y) * stride_; }

  int64_t width_, height_;
  size_t stride_;
  uint64_t* words_ = nullptr;
};

// For the no-stubs rules: the extent, along the scan direction's normal, of
// the monotonic run of lines each line belongs to. A drop-out is not a stub
// when both its lines' runs reach the neighbouring scan lines on both sides.
void ComputeChains(const std::vector<Line>& lines, const ContourEnds& ends, bool by_x, MonoWork& work) {
  const size_t n_lines = lines.size();
  work.chain_lo.assign(n_lines, 0);
  work.chain_hi.assign(n_lines, 0);
  work.run_of.resize(n_lines);
  auto dir = [&](size_t i) {
    const int32_t d = by_x ? lines[i].x1 - lines[i].x0 : lines[i].y1 - lines[i].y0;
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
  };
  auto lo = [&](size_t i) { return by_x ? std::min(lines[i].x0, lines[i].x1) : std::min(lines[i].y0, lines[i].y1); };
  auto hi = [&](size_t i) { return by_x ? std::max(lines[i].x0, lines[i].x1) : std::max(lines[i].y0, lines[i].y1); };
  std::vector<int32_t>& run_lo = work.run_lo;
  std::vector<int32_t>& run_hi = work.run_hi;
  std::vector<int8_t>& run_dir = work.run_dir;
  size_t begin = 0;
  for (uint32_t end : ends) {
    const size_t count = end - begin;
    size_t start = begin;
    while (start < end && dir(start) == 0) ++start;
    if (start == end) {
      begin = end;
      continue;
    }
    run_lo.clear();
    run_hi.clear();
    run_dir.clear();
    int current = 0;
    for (size_t k = 0; k < count; ++k) {
      const size_t i = begin + (start - begin + k) % count;
      const int d = dir(i);
      if (d != 0 && d != current) {
        current = d;
        run_lo.push_back(lo(i));
        run_hi.push_back(hi(i));
        run_dir.push_back(static_cast<int8_t>(d));
      }
      const size_t r = run_lo.size() - 1;
      run_lo[r] = std::min(run_lo[r], lo(i));
      run_hi[r] = std::max(run_hi[r], hi(i));
      work.run_of[i] = static_cast<uint32_t>(r);
    }
    // The walk began inside a run when the last run goes the first's way.
    const size_t runs = run_lo.size();
    if (runs > 1 && run_dir[runs - 1] == run_dir[0]) {
      run_lo[0] = std::min(run_lo[0], run_lo[runs - 1]);
      run_hi[0] = std::max(run_hi[0], run_hi[runs - 1]);
      run_lo[runs - 1] = run_lo[0];
      run_hi[runs - 1] = run_hi[0];
    }
    for (size_t i = begin; i < end; ++i) {
      work.chain_lo[i] = run_lo[work.run_of[i]];
      work.chain_hi[i] = run_hi[work.run_of[i]];
    }
    begin = end;
  }
}

bool ReachesNeighbours(const MonoWork& work, uint32_t line, int32_t centre) {
  return work.chain_lo[line] <= centre - kSub && work.chain_hi[line] >= centre + kSub;
}

// Which of the pixels k and k + 1 around a drop-out to set: the lower one,
// or for the smart rule the one nearer the middle of the missed span.
int32_t DropoutPixel(const Span& s, DropoutRule rule) {
  const int32_t k = s.last;
  if (rule.kind == DropoutKind::kSmart) {
    const int64_t twice_mid2 = int64_t{s.from_key} + s.to_key - 4 * int64_t{kKeyBias};  // about 4 * midpoint
    const int64_t centre = int64_t{k} * kSub + kHalf;
    if (twice_mid2 > 4 * centre + 2 * kSub) return k + 1;
  }
  return k;
}

// FillBits, inlined where the spans are drawn.
__attribute__((always_inline)) inline void FillRowBits(uint8_t* row, int64_t c0, int64_t c1) {
  const int64_t b0 = c0 >> 3, b1 = c1 >> 3;
  const auto m0 = static_cast<uint8_t>(0xFFu >> (c0 & 7));
  const auto m1 = static_cast<uint8_t>(0xFFu << (7 - (c1 & 7)));
  if (b0 == b1) {
    row[b0] = static_cast<uint8_t>(row[b0] | (m0 & m1));
    return;
  }
  row[b0] = static_cast<uint8_t>(row[b0] | m0);
  // Spans are a few dozen bytes: plain word stores beat a call to memset,
  // whose wide stores also stall the read of the last byte just after. The
  // empty asm keeps the compiler from turning the loop back into memset.
  // The last few bytes take one more store, overlapping the one before,
  // not a loop of their own.
  uint8_t* p = row + b0 + 1;
  const int64_t n = b1 - b0 - 1;
  const uint64_t ones = ~uint64_t{0};
  if (n >= 8) {
    uint8_t* const end = p + n;
    for (; end - p > 8; p += 8) {
      std::memcpy(p, &ones, 8);
      __asm__("" : "+r"(p));
    }
    std::memcpy(end - 8, &ones, 8);
  } else if (n >= 4) {
    std::memcpy(p, &ones, 4);
    std::memcpy(p + n - 4, &ones, 4);
  } else if (n >= 2) {
    std::memcpy(p, &ones, 2);
    std::memcpy(p + n - 2, &ones, 2);
  } else if (n == 1) {
    *p = 0xFF;
  }
  row[b1] = static_cast<uint8_t>(row[b1] | m1);
}

}  // namespace

DropoutRule DropoutFromOutline(bool second_pass, uint8_t mode) {
  DropoutRule rule;
  if (!second_pass) return rule;
  switch (mode & 3) {
    case 1: rule.kind = DropoutKind::kSimple; break;
    case 2: rule.kind = DropoutKind::kSmart; break;
    default: return rule;
  }
  rule.stubs = (mode & 4) == 0;
  return rule;
}

void FillBits(uint8_t* row, int64_t c0, int64_t c1) { FillRowBits(row, c0, c1); }

bool BuildCrossings(const std::vector<Line>& lines, int32_t scan_lines, bool columns, size_t limit,
                    Crossings& out) {
  const size_t n = static_cast<size_t>(scan_lines);
  out.starts.assign(n + 1, 0);
  uint32_t* const counts = out.starts.data();
  // Count each line's scan lines with a difference array, then lay the
  // crossings out scan line by scan line.
  for (const Line& l : lines) {
    const int32_t a = columns ? l.x0 : l.y0;
    const int32_t b = columns ? l.x1 : l.y1;
    const int32_t lo = std::min(a, b), hi = std::max(a, b);
    // Counted without a branch: a line crossing no scan line adds nothing.
    const int32_t first = std::clamp((lo + kHalf - 1) >> kSubBits, 0, scan_lines);
    const int32_t end = std::clamp((hi + kHalf - 1) >> kSubBits, 0, scan_lines);
    const uint32_t crosses = first < end ? 1 : 0;
    counts[first] += crosses;
    counts[end] -= crosses;  // wraps; the running sum below undoes it
  }
  uint32_t running = 0;
  uint64_t total = 0;
  for (size_t s = 0; s < n; ++s) {
    running += out.starts[s];
    out.starts[s] = static_cast<uint32_t>(total);
    total += running;
    if (total > limit) return false;
  }
  out.starts[n] = static_cast<uint32_t>(total);
  out.items.resize(total);
  out.cursor.assign(out.starts.begin(), out.starts.end());
  uint32_t* cursor = out.cursor.data();
  uint64_t* items = out.items.data();

  for (size_t index = 0; index < lines.size(); ++index) {
    const Line& l = lines[index];
    // Along the scan direction's normal: (u, v) = (y, x) for rows.
    const int32_t a0 = columns ? l.x0 : l.y0, a1 = columns ? l.x1 : l.y1;
    const int32_t b0 = columns ? l.y0 : l.x0, b1 = columns ? l.y1 : l.x1;
    if (a0 == a1) continue;
    // Which way a line runs is anyone's guess: ordered without branches.
    const bool rising = a1 > a0;
    const int32_t flip = rising ? 0 : -1;
    const int32_t u0 = a0 ^ ((a0 ^ a1) & flip), u1 = a0 ^ a1 ^ u0;
    const int32_t v0 = b0 ^ ((b0 ^ b1) & flip), v1 = b0 ^ b1 ^ v0;
    const int32_t first = std::max((u0 + kHalf - 1) >> kSubBits, 0);
    const int32_t end = std::min((u1 + kHalf - 1) >> kSubBits, scan_lines);
    if (first >= end) continue;
    const int64_t du = u1 - u0;
    const int64_t dv = v1 - v0;
    const int64_t lead = int64_t{first} * kSub + kHalf - u0;  // to the first scan line, >= 0
    const uint64_t low = (uint64_t{rising} << 32) | index;
    // The crossing at x = v + rem / du on scan line s.
    auto put = [&](int32_t s, int64_t v, int64_t rem) {
      const uint64_t key2 = static_cast<uint64_t>(v + kKeyBias) * 2 + (rem != 0 ? 1 : 0);
      items[cursor[s]++] = (key2 << 33) | low;
    };
    int64_t rem;
    int64_t v;
    if (end - first == 1 || lead >= kSub) {
      // A single crossing needs no slope; a line from far below the box
      // (lead unbounded) is rare enough to pay a second division.
      v = v0 + FloorDiv64(lead * dv, du, &rem);
      put(first, v, rem);
      if (end - first == 1) continue;
    }
    int64_t step_rem;
    const int64_t step = FloorDiv64(dv * kSub, du, &step_rem);
    if (lead < kSub) {
      // The first crossing from the slope: lead * dv / du lies between
      // lead * step / 256 (rounded down) and that plus one, as lead * dv =
      // (lead * step * du + lead * step_rem) / 256 with lead * step_rem
      // below 256 du.
      const int64_t q = (lead * step) >> kSubBits;
      rem = lead * dv - q * du;  // 0 <= rem < 2 du
      const int64_t over = rem - du;
      const bool carry = over >= 0;
      rem = carry ? over : rem;
      v = v0 + q + carry;
      put(first, v, rem);
    }
    const int64_t step_over = step_rem - du;  // < 0
    for (int32_t s = first + 1; s < end; ++s) {
      // The carry follows the slope's fraction, which no predictor can:
      // taken without a branch, the remainder chosen rather than corrected.
      const int64_t over = rem + step_over;
      const bool carry = over >= 0;
      rem = carry ? over : rem + step_rem;
      v += step + carry;
      put(s, v, rem);
    }
  }
  return true;
}

TT_Error RenderMonoTile(const std::vector<Line>& lines, const ContourEnds& ends, const MonoTile& tile,
                        DropoutRule rule, MonoWork& work, const TargetRows& target) {
  constexpr size_t kCrossingLimit = size_t{1} << 24;
  const bool dropout = rule.kind != DropoutKind::kNone;
  if (!BuildCrossings(lines, tile.height, false, kCrossingLimit, work.crossings))
    return TT_Err_Raster_Overflow;
  const Crossings& rows = work.crossings;

  if (!dropout) {
    // Straight into the target: spans, then the pixels whose centres lie
    // exactly on a horizontal line or a vertex, which no crossing reports.
    auto set_run = [&](int64_t y, int64_t c0, int64_t c1) {
      c0 = std::max<int64_t>(c0, tile.vis_x0);
      c1 = std::min<int64_t>(c1, tile.vis_x1 - 1);
      if (y < tile.vis_y0 || y >= tile.vis_y1 || c0 > c1) return;
      FillRowBits(target.Row(tile.origin_y + y), tile.origin_x + c0, tile.origin_x + c1);
    };
    // Everything the row loop reads is held in locals: the pixel stores
    // are bytes, which could alias any of it.
    uint64_t* const items = work.crossings.items.data();
    const uint32_t* const starts = rows.starts.data();
    const int64_t vis_x0 = tile.vis_x0, vis_x1 = tile.vis_x1, origin_x = tile.origin_x;
    // Row offsets step by the pitch, one way or the other.
    const int64_t row_step = target.bottom_up ? target.pitch : -target.pitch;
    const int64_t row0 = target.Row(tile.origin_y) - target.bits;
    for (int32_t y = tile.vis_y0; y < tile.vis_y1; ++y) {
      uint64_t* first = items + starts[y];
      uint64_t* last = items + starts[y + 1];
      if (first == last) continue;
      SortScanLine(first, last);
      uint8_t* const row = target.bits + (row0 + y * row_step);
      ForEachSpan(first, last, [row, vis_x0, vis_x1, origin_x](const Span& s) {
        const int64_t c0 = std::max<int64_t>(s.first, vis_x0);
        const int64_t c1 = std::min<int64_t>(s.last, vis_x1 - 1);
        if (c0 <= c1) FillRowBits(row, origin_x + c0, origin_x + c1);
      });
    }
    for (const Line& l : lines) {
      if ((l.y0 & (kSub - 1)) != kHalf) continue;
      if ((l.x0 & (kSub - 1)) == kHalf) set_run(l.y0 >> kSubBits, l.x0 >> kSubBits, l.x0 >> kSubBits);
      if (l.y1 == l.y0) {
        const int32_t lo = std::min(l.x0, l.x1), hi = std::max(l.x0, l.x1);
        set_run(l.y0 >> kSubBits, (lo + kHalf - 1) >> kSubBits, (hi - kHalf) >> kSubBits);
      }
    }
    return TT_Err_Ok;
  }

  // Drop-out control asks whether the glyph has set a pixel, so the tile is
  // drawn into a picture of its own first and merged into the target last.
  Scratch scratch(work.scratch, tile.width, tile.height);
  for (const Line& l : lines) {
    if ((l.y0 & (kSub - 1)) != kHalf) continue;
    if ((l.x0 & (kSub - 1)) == kHalf) scratch.Set(l.x0 >> kSubBits, l.y0 >> kSubBits);
    if (l.y1 == l.y0) {
      const int32_t lo = std::min(l.x0, l.x1), hi = std::max(l.x0, l.x1);
      scratch.SetRun(l.y0 >> kSubBits, (lo + kHalf - 1) >> kSubBits, (hi - kHalf) >> kSubBits);
    }
  }
  if (!rule.stubs) ComputeChains(lines, ends, false, work);
  std::vector<Span>& dropouts = work.dropouts;
  for (int32_t y = 0; y < tile.height; ++y) {
    uint64_t* first = work.crossings.items.data() + rows.starts[y];
    uint64_t* last = work.crossings.items.data() + rows.starts[y + 1];
    if (first == last) continue;
    SortScanLine(first, last);
    dropouts.clear();
    ForEachSpan(first, last, [&](const Span& s) {
      if (s.first <= s.last) {
        scratch.SetRun(y, s.first, s.last);
      } else {
        dropouts.push_back(s);
      }
    });
    const int32_t centre = y * kSub + kHalf;
    for (const Span& s : dropouts) {
      if (scratch.Get(s.last, y) || scratch.Get(s.last + 1, y)) continue;
      if (!rule.stubs && !(ReachesNeighbours(work, s.from_line, centre) &&
                           ReachesNeighbours(work, s.to_line, centre)))
        continue;
      scratch.Set(DropoutPixel(s, rule), y);
    }
  }

  // Vertical scan lines find the drop-outs of thin horizontal features.
  if (!BuildCrossings(lines, tile.width, true, kCrossingLimit, work.crossings))
    return TT_Err_Raster_Overflow;
  if (!rule.stubs) ComputeChains(lines, ends, true, work);
  for (int32_t x = tile.vis_x0; x < tile.vis_x1; ++x) {
    uint64_t* first = work.crossings.items.data() + work.crossings.starts[x];
    uint64_t* last = work.crossings.items.data() + work.crossings.starts[x + 1];
    if (first == last) continue;
    SortScanLine(first, last);
    const int32_t centre = x * kSub + kHalf;
    ForEachSpan(first, last, [&](const Span& s) {
      if (s.first <= s.last) return;
      if (scratch.Get(x, s.last) || scratch.Get(x, s.last + 1)) return;
      if (!rule.stubs &&
          !(ReachesNeighbours(work, s.from_line, centre) && ReachesNeighbours(work, s.to_line, centre)))
        return;
      scratch.Set(x, DropoutPixel(s, rule));
    });
  }

  for (int32_t y = tile.vis_y0; y < tile.vis_y1; ++y) {
    uint8_t* row = nullptr;
    int64_t x = tile.vis_x0;
    while (true) {
      const int64_t on = scratch.Next(y, x, tile.vis_x1, true);
      if (on >= tile.vis_x1) break;
      const int64_t off = scratch.Next(y, on, tile.vis_x1, false);
      if (row == nullptr) row = target.Row(tile.origin_y + y);
      FillRowBits(row, tile.origin_x + on, tile.origin_x + off - 1);
      x = off;
    }
  }
  return TT_Err_Ok;
}

}  // namespace glyphcore::raster
