#include <algorithm>

#include "frame/glyphdraw.h"

namespace {

// Lines of a raster whose fields agree with its bytes; an inconsistent one
// is treated as empty rather than trusted.
int32_t UsableRows(const RasterTarget& r) {
  if (r.pitch <= 0 || r.rows <= 0 || static_cast<int64_t>(r.pitch) * r.rows > r.size) return 0;
  return r.rows;
}

// Stored line of the line `fromTop` counted from the top.
int64_t StoredLine(const RasterTarget& r, int64_t fromTop) { return r.direction == 1 ? r.rows - 1 - fromTop : fromTop; }

int64_t FloorDiv8(int64_t v) { return v >= 0 ? v / 8 : -((7 - v) / 8); }

}  // namespace

// Columns and lines are counted in 64 bits: positions and raster fields
// come from the engine and the programs, and their sums must not wrap.
int DrawMonoBitmap(RasterTarget* target, const RasterTarget* source, int depth, int32_t x, int32_t y,
                   int colour) {
  if (target == nullptr || source == nullptr || target->bits == nullptr || source->bits == nullptr) return -1;
  const int64_t r = UsableRows(*source);
  // Whole source bytes are drawn: a 10-pixel line counts as 16.
  const int64_t w =
      r == 0 ? 0 : std::min((std::max<int64_t>(source->width, 0) + 7) & ~int64_t{7}, int64_t{source->pitch} * 8);
  const int64_t targetWidth = target->width;
  if (w == 0 || r == 0 || x + w - 1 < 0 || x >= targetWidth || y + r - 1 < 0 || y >= target->rows) return 0;
  const int64_t targetRows = UsableRows(*target);
  if (targetRows == 0) return 0;
  if (depth != 1 && depth != 8) return -2;

  // Visible source columns [sx0, sx1) and lines [sy0, sy1).
  const int64_t W = depth == 1 ? std::min((targetWidth + 7) & ~int64_t{7}, int64_t{target->pitch} * 8)
                               : std::min<int64_t>(targetWidth, target->pitch);
  const int64_t sx0 = x < 0 ? -int64_t{x} : 0;
  const int64_t sx1 = std::min(w, W - x);
  const int64_t sy0 = y < 0 ? -int64_t{y} : 0;
  const int64_t sy1 = std::min(r, targetRows - y);
  if (sx1 <= sx0 || sy1 <= sy0) return 0;

  const auto* src = static_cast<const uint8_t*>(source->bits);
  auto* dst = static_cast<uint8_t*>(target->bits);
  for (int64_t sy = sy0; sy < sy1; ++sy) {
    const uint8_t* in = src + StoredLine(*source, sy) * source->pitch;
    uint8_t* out = dst + StoredLine(*target, y + sy) * target->pitch;
    if (depth == 8) {
      for (int64_t sx = sx0; sx < sx1; ++sx)
        if ((in[sx >> 3] >> (7 - (sx & 7))) & 1) out[x + sx] = static_cast<uint8_t>(colour);
      continue;
    }
    // Depth 1: a source byte at a time, shifted to the target's bit offset.
    const int shift = ((x % 8) + 8) % 8;
    const int64_t lastByte = W / 8 - 1;
    for (int64_t b = sx0 / 8; b <= (sx1 - 1) / 8; ++b) {
      unsigned bits = in[b];
      // Drop the columns left of the target or right of its last byte.
      const int64_t first = b * 8, last = first + 7;
      if (first < sx0) bits &= 0xFFu >> (sx0 - first);
      if (last >= sx1) bits &= (0xFFu << (last - sx1 + 1)) & 0xFFu;
      if (bits == 0) continue;
      const int64_t at = FloorDiv8(x + first);
      if (at >= 0 && at <= lastByte) out[at] |= static_cast<uint8_t>(bits >> shift);
      if (shift != 0 && at + 1 >= 0 && at + 1 <= lastByte) out[at + 1] |= static_cast<uint8_t>(bits << (8 - shift));
    }
  }
  return 0;
}
