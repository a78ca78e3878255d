// Index formats 2 and 5: every image has one size and one set of big
// metrics, held in the index; format 2 covers each glyph of the range,
// format 5 the glyphs it lists, in ascending order.
#include "sbit/sbit.h"

namespace glyphcore::sbit {

TT_Error CheckFixed(Range* range) {
  Reader r(range->body);
  range->image_size = r.U32();
  range->metrics = ReadBigMetrics(r);
  if (range->index_format == 5) {
    range->num_glyphs = r.U32();
    if (!r.ok() || !r.Need(size_t{range->num_glyphs} * 2)) return TT_Err_Damaged_Strike;
    uint32_t previous = 0;
    for (uint32_t i = 0; i < range->num_glyphs; ++i) {
      const uint32_t glyph = r.U16();
      if (i > 0 && glyph <= previous) return TT_Err_Damaged_Strike;
      previous = glyph;
    }
  }
  return r.ok() ? TT_Err_Ok : TT_Err_Damaged_Strike;
}

TT_Error FindFixed(const Range& range, uint16_t glyph, Location* location) {
  size_t index = glyph - range.first;
  if (range.index_format == 5) {
    // The glyph ids follow the 16-byte head of the body.
    Reader r(range.body);
    size_t lo = 0, hi = range.num_glyphs;
    while (lo < hi) {
      const size_t mid = lo + (hi - lo) / 2;
      const uint16_t id = r.U16At(16 + mid * 2);
      if (id < glyph)
        lo = mid + 1;
      else
        hi = mid;
    }
    if (lo == range.num_glyphs || r.U16At(16 + lo * 2) != glyph) return TT_Err_No_Glyph_Bitmap;
    index = lo;
  }
  location->offset = uint64_t{range.image_offset} + uint64_t{range.image_size} * index;
  location->length = range.image_size;
  location->has_metrics = true;
  location->metrics = range.metrics;
  return TT_Err_Ok;
}

}  // namespace glyphcore::sbit
