// 'EBDT' / 'bdat': glyph images. Formats 1 and 6 store lines padded to
// whole bytes, 2, 5 and 7 one run of bits; 1, 2 and 8 begin with small
// metrics, 6, 7 and 9 with big ones, 5 takes its metrics from the index;
// 8 and 9 are composites of other glyphs of the strike. Every image is
// checked against its own length before its pixels are read.
#include <algorithm>
#include <cstring>

#include "hard_limits.h"
#include "sbit/sbit.h"

namespace glyphcore::sbit {
namespace {

struct Loader {
  const Table& table;
  uint32_t strike;
  int depth;
  int components = 0;
};

// Sets the canvas pixels of a width x height image of `depth` bits a
// pixel whose top-left lands on (dx, dy), clipped to the canvas; a pixel is
// set from half its range up. `pitch_bits` is the stored line length in
// bits (padded lines) or width x depth (one run of bits).
void Blit(const uint8_t* src, int32_t width, int32_t height, int depth, size_t pitch_bits, Canvas* c, int32_t dx,
          int32_t dy) {
  const unsigned threshold = 1u << (depth - 1);
  const unsigned mask = (1u << depth) - 1;
  const int32_t x0 = std::max(0, -dx), x1 = std::min(width, c->width - dx);
  const int32_t y0 = std::max(0, -dy), y1 = std::min(height, c->rows - dy);
  for (int32_t y = y0; y < y1; ++y) {
    uint8_t* out = c->bits.data() + static_cast<size_t>(y + dy) * c->pitch;
    size_t bit = static_cast<size_t>(y) * pitch_bits + static_cast<size_t>(x0) * depth;
    for (int32_t x = x0; x < x1; ++x, bit += depth) {
      const unsigned value = (src[bit >> 3] >> (8 - depth - (bit & 7))) & mask;
      if (value >= threshold) out[(x + dx) >> 3] |= static_cast<uint8_t>(0x80u >> ((x + dx) & 7));
    }
  }
}

// The common case, a 1-bit image that is the whole canvas: whole bytes at
// a time. Spare bits at the end of a line are cleared, because the frame
// draws whole bytes.
void CopyMono(const uint8_t* src, size_t src_size, bool padded, Canvas* c) {
  const size_t pitch = static_cast<size_t>(c->pitch);
  const uint8_t last_mask = static_cast<uint8_t>(0xFF00u >> (((c->width - 1) & 7) + 1));
  for (int32_t y = 0; y < c->rows; ++y) {
    uint8_t* out = c->bits.data() + static_cast<size_t>(y) * pitch;
    if (padded) {
      std::memcpy(out, src + static_cast<size_t>(y) * pitch, pitch);
    } else {
      const size_t bit = static_cast<size_t>(y) * static_cast<size_t>(c->width);
      const size_t at = bit >> 3;
      const unsigned shift = bit & 7;
      for (size_t b = 0; b < pitch; ++b) {
        const unsigned hi = src[at + b];
        const unsigned lo = at + b + 1 < src_size ? src[at + b + 1] : 0;
        out[b] = static_cast<uint8_t>(((hi << 8 | lo) << shift) >> 8);
      }
    }
    out[pitch - 1] &= last_mask;
  }
}

TT_Error Draw(Loader& l, uint16_t glyph, int level, Canvas* c, int32_t dx, int32_t dy, Metrics* top,
              bool* small) {
  Location loc;
  TT_Error e = l.table.Locate(l.strike, glyph, &loc);
  if (e != TT_Err_Ok) return e;
  const Span data = l.table.data();
  if (loc.offset > data.size || loc.length > data.size - loc.offset) return TT_Err_Damaged_Bitmap;
  Reader r(data.Sub(static_cast<size_t>(loc.offset), loc.length));

  Metrics m;
  bool is_small = false;
  switch (loc.image_format) {
    case 1:
    case 2:
    case 8:
      is_small = true;
      m.height = r.U8();
      m.width = r.U8();
      m.hori_bearing_x = r.I8();
      m.hori_bearing_y = r.I8();
      m.hori_advance = r.U8();
      if (loc.image_format == 8) r.Skip(1);  // padding
      break;
    case 6:
    case 7:
    case 9:
      m = ReadBigMetrics(r);
      break;
    case 5:
      // Its metrics live in the index, which only formats 2 and 5 have.
      if (!loc.has_metrics) return TT_Err_Damaged_Bitmap;
      m = loc.metrics;
      break;
    default:
      return TT_Err_Unsupported_Bitmap_Format;
  }
  if (!r.ok()) return TT_Err_Damaged_Bitmap;

  if (top != nullptr) {
    *top = m;
    *small = is_small;
    c->width = m.width;
    c->rows = m.height;
    c->pitch = (m.width + 7) / 8;
    const size_t size = static_cast<size_t>(c->pitch) * static_cast<size_t>(c->rows);
    // Keep at least one byte, so that an empty image still has bits.
    if (c->bits.size() < std::max<size_t>(size, 1)) c->bits.resize(std::max<size_t>(size, 1));
    if (loc.image_format >= 8 || l.depth != 1) std::memset(c->bits.data(), 0, size);
  }

  if (loc.image_format == 8 || loc.image_format == 9) {
    const uint16_t count = r.U16();
    if (!r.ok() || !r.Need(size_t{count} * 4)) return TT_Err_Damaged_Bitmap;
    if (level + 1 >= limits::kSbitCompositeDepth) return TT_Err_Composite_Too_Deep;
    for (uint16_t i = 0; i < count; ++i) {
      if (++l.components > limits::kSbitComponentsPerGlyph) return TT_Err_Composite_Too_Large;
      const uint16_t component = r.U16();
      const int32_t x = r.I8();
      const int32_t y = r.I8();
      e = Draw(l, component, level + 1, c, dx + x, dy + y, nullptr, nullptr);
      // A component that is not there damages the composite, which is there.
      if (e == TT_Err_No_Glyph_Bitmap) return TT_Err_Damaged_Bitmap;
      if (e != TT_Err_Ok) return e;
    }
    return TT_Err_Ok;
  }

  const bool padded = loc.image_format == 1 || loc.image_format == 6;
  const size_t line_bits = static_cast<size_t>(m.width) * static_cast<size_t>(l.depth);
  const size_t pitch_bits = padded ? (line_bits + 7) / 8 * 8 : line_bits;
  const size_t need = (pitch_bits * static_cast<size_t>(m.height) + 7) / 8;
  if (!r.Need(need)) return TT_Err_Damaged_Bitmap;
  if (m.width == 0 || m.height == 0) return TT_Err_Ok;
  const uint8_t* src = r.span().data + r.pos();
  if (top != nullptr && l.depth == 1)
    CopyMono(src, need, padded, c);
  else
    Blit(src, m.width, m.height, l.depth, pitch_bits, c, dx, dy);
  return TT_Err_Ok;
}

}  // namespace

TT_Error LoadImage(const Table& table, uint32_t strike, uint16_t glyph, Canvas* canvas, Metrics* metrics) {
  const TT_SBit_Strike& s = table.public_strike(strike);
  Loader l{table, strike, s.bit_depth};
  bool small = false;
  TT_Error e = Draw(l, glyph, 0, canvas, 0, 0, metrics, &small);
  if (e != TT_Err_Ok) return e;
  if (!small) return TT_Err_Ok;

  // Small metrics give one direction; the other comes from the strike's
  // line metrics: the vertical origin sits on the top of the horizontal
  // line, centred on the advance, and the horizontal origin on the left
  // edge of the vertical line.
  Metrics& m = *metrics;
  const bool vertical = (s.flags & 3) == 2;
  if (!vertical) {
    const int32_t line = s.hori.ascender - s.hori.descender;
    m.vert_advance = line > 0 ? line : m.height;
    m.vert_bearing_x = m.hori_bearing_x - m.hori_advance / 2;
    m.vert_bearing_y = s.hori.ascender - m.hori_bearing_y;
  } else {
    m.vert_bearing_x = m.hori_bearing_x;
    m.vert_bearing_y = m.hori_bearing_y;
    m.vert_advance = m.hori_advance;
    const int32_t line = s.vert.ascender - s.vert.descender;
    m.hori_advance = line > 0 ? line : m.width;
    m.hori_bearing_x = m.vert_bearing_x - s.vert.descender;
    m.hori_bearing_y = s.hori.ascender - m.vert_bearing_y;
  }
  return TT_Err_Ok;
}

}  // namespace glyphcore::sbit
