// Index formats 1 and 3: an offset for every glyph of the range and one
// past the last; a glyph whose image is empty has none.
#include "sbit/sbit.h"

namespace glyphcore::sbit {
namespace {

uint32_t OffsetAt(Reader& r, int offset_size, size_t i) {
  return offset_size == 4 ? r.U32At(i * 4) : r.U16At(i * 2);
}

}  // namespace

TT_Error CheckOffsets(Range* range, int offset_size) {
  const size_t count = size_t{range->last} - range->first + 2;
  if (!range->body.Contains(0, count * static_cast<size_t>(offset_size))) return TT_Err_Damaged_Strike;
  Reader r(range->body);
  uint32_t previous = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t offset = OffsetAt(r, offset_size, i);
    if (offset < previous) return TT_Err_Damaged_Strike;
    previous = offset;
  }
  return TT_Err_Ok;
}

TT_Error FindOffsets(const Range& range, int offset_size, uint16_t glyph, Location* location) {
  Reader r(range.body);
  const size_t i = glyph - range.first;
  const uint32_t start = OffsetAt(r, offset_size, i);
  const uint32_t end = OffsetAt(r, offset_size, i + 1);
  if (end <= start) return TT_Err_No_Glyph_Bitmap;
  location->offset = uint64_t{range.image_offset} + start;
  location->length = end - start;
  return TT_Err_Ok;
}

}  // namespace glyphcore::sbit
