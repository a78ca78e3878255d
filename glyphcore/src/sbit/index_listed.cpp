// Index format 4: the glyphs that have images, ascending, each with its
// offset, and one entry more whose offset ends the last image.
#include "sbit/sbit.h"

namespace glyphcore::sbit {

TT_Error CheckListed(Range* range) {
  Reader r(range->body);
  range->num_glyphs = r.U32();
  if (!r.ok() || !r.Need((size_t{range->num_glyphs} + 1) * 4)) return TT_Err_Damaged_Strike;
  uint32_t previous_glyph = 0, previous_offset = 0;
  for (uint32_t i = 0; i <= range->num_glyphs; ++i) {
    const uint32_t glyph = r.U16();
    const uint32_t offset = r.U16();
    // The closing entry's glyph id carries no meaning.
    if (i > 0 && i < range->num_glyphs && glyph <= previous_glyph) return TT_Err_Damaged_Strike;
    if (offset < previous_offset) return TT_Err_Damaged_Strike;
    previous_glyph = glyph;
    previous_offset = offset;
  }
  return r.ok() ? TT_Err_Ok : TT_Err_Damaged_Strike;
}

TT_Error FindListed(const Range& range, uint16_t glyph, Location* location) {
  Reader r(range.body);
  size_t lo = 0, hi = range.num_glyphs;
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (r.U16At(4 + mid * 4) < glyph)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == range.num_glyphs || r.U16At(4 + lo * 4) != glyph) return TT_Err_No_Glyph_Bitmap;
  const uint32_t start = r.U16At(4 + lo * 4 + 2);
  const uint32_t end = r.U16At(4 + (lo + 1) * 4 + 2);
  if (end <= start) return TT_Err_No_Glyph_Bitmap;
  location->offset = uint64_t{range.image_offset} + start;
  location->length = end - start;
  return TT_Err_Ok;
}

}  // namespace glyphcore::sbit
