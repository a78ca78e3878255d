// Simple glyph descriptions: contour ends, instructions, packed flags, then
// the x and the y deltas.
#include "glyph/glyf.h"

#include "fixed.h"
#include "hard_limits.h"

namespace glyphcore::glyf {

namespace {
enum : uint8_t {
  kOnCurve = 0x01,
  kXShort = 0x02,
  kYShort = 0x04,
  kRepeat = 0x08,
  kXSameOrPositive = 0x10,
  kYSameOrPositive = 0x20,
};
}  // namespace

bool ReadHeader(Reader& r, Header* h) {
  h->n_contours = r.I16();
  h->xMin = r.I16();
  h->yMin = r.I16();
  h->xMax = r.I16();
  h->yMax = r.I16();
  return r.ok();
}

TT_Error ReadSimple(Reader& r, int n_contours, GlyphZone* zone, Span* instructions) {
  const uint32_t base = zone->n_points;
  const uint32_t cbase = zone->n_contours;
  // Past the limits inside a composite, the sum is at fault, not this glyph.
  const TT_Error too_many = base > 0 || cbase > 0 ? TT_Err_Composite_Too_Large : TT_Err_Damaged_Glyph;
  if (cbase + static_cast<uint32_t>(n_contours) > limits::kContoursPerGlyph) return too_many;
  if (!r.Need(size_t(n_contours) * 2 + 2)) return TT_Err_Damaged_Glyph;
  // The point count is the last contour end plus one; ends must rise, or a
  // contour would end past the points before it.
  int32_t last = n_contours > 0 ? r.U16At(r.pos() + size_t(n_contours - 1) * 2) : -1;
  uint32_t n = static_cast<uint32_t>(last + 1);
  if (base + n > limits::kPointsPerGlyph) return too_many;
  zone->Reserve(base + n, cbase + static_cast<uint32_t>(n_contours));
  int32_t prev = -1;
  for (int i = 0; i < n_contours; ++i) {
    int32_t end = r.U16();
    if (end <= prev) return TT_Err_Damaged_Glyph;
    zone->ends[cbase + i] = static_cast<uint16_t>(base + static_cast<uint32_t>(end));
    prev = end;
  }
  uint16_t ins_length = r.U16();
  *instructions = r.Bytes(ins_length);
  if (!r.ok()) return TT_Err_Damaged_Glyph;

  uint8_t* tags = zone->tags.data() + base;
  for (uint32_t i = 0; i < n;) {
    uint8_t f = r.U8();
    tags[i++] = f;
    if (f & kRepeat) {
      // A repeat count past the last point is cut at the point count.
      uint32_t count = r.U8();
      while (count-- > 0 && i < n) tags[i++] = f;
    }
    if (!r.ok()) return TT_Err_Damaged_Glyph;
  }

  // Point counts stay below 2^16 and deltas within 2^15, so the running
  // sums fit in 32 bits; stored values are held to the font-unit limit.
  TT_Vector* pts = zone->orus.data() + base;
  int32_t v = 0;
  for (uint32_t i = 0; i < n; ++i) {
    uint8_t f = tags[i];
    if (f & kXShort) {
      int32_t d = r.U8();
      v += (f & kXSameOrPositive) ? d : -d;
    } else if (!(f & kXSameOrPositive)) {
      v += r.I16();
    }
    pts[i].x = Clamp(v, limits::kMaxFontUnits);
  }
  v = 0;
  for (uint32_t i = 0; i < n; ++i) {
    uint8_t f = tags[i];
    if (f & kYShort) {
      int32_t d = r.U8();
      v += (f & kYSameOrPositive) ? d : -d;
    } else if (!(f & kYSameOrPositive)) {
      v += r.I16();
    }
    pts[i].y = Clamp(v, limits::kMaxFontUnits);
    tags[i] = f & kOnCurve;
  }
  if (!r.ok()) return TT_Err_Damaged_Glyph;
  zone->n_points = base + n;
  zone->n_contours = cbase + static_cast<uint32_t>(n_contours);
  return TT_Err_Ok;
}

}  // namespace glyphcore::glyf
