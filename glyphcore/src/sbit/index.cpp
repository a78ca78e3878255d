// Index subtables: the shared header, and which family reads the rest.
#include "sbit/sbit.h"

namespace glyphcore::sbit {

// Reads the 8-byte subtable header; body runs from there to the end of 'EBLC', so each format's
// checks bound its arrays by the table rather than by a subtable size.
TT_Error ReadRange(Span eblc, uint32_t offset, uint16_t first, uint16_t last, Range* range) {
  Reader r(eblc, offset);
  range->first = first;
  range->last = last;
  range->index_format = r.U16();
  range->image_format = r.U16();
  range->image_offset = r.U32();
  if (!r.ok()) return TT_Err_Damaged_Strike;
  range->body = eblc.From(r.pos());
  // Formats 1 and 3 differ only in offset width, and 2 and 5 share the fixed-size check; any other
  // format damages the strike.
  switch (range->index_format) {
    case 1: return CheckOffsets(range, 4);
    case 3: return CheckOffsets(range, 2);
    case 2:
    case 5: return CheckFixed(range);
    case 4: return CheckListed(range);
    default: return TT_Err_Damaged_Strike;
  }
}

TT_Error FindInRange(const Range& range, uint16_t glyph, Location* location) {
  location->image_format = range.image_format;
  // Cleared first so that only formats 2 and 5, which set it, report metrics.
  location->has_metrics = false;
  switch (range.index_format) {
    case 1: return FindOffsets(range, 4, glyph, location);
    case 3: return FindOffsets(range, 2, glyph, location);
    case 2:
    case 5: return FindFixed(range, glyph, location);
    case 4: return FindListed(range, glyph, location);
    default: return TT_Err_Damaged_Strike;
  }
}

}  // namespace glyphcore::sbit
