// Embedded bitmaps: 'EBLC' (or Apple's 'bloc') locates each glyph's image
// in 'EBDT' (or 'bdat'). The location table is checked once, when first
// used: its header and strike records, and every index subtable of every
// strike (arrays inside the table, offsets in order). A strike whose index
// fails a check is kept, marked damaged, and gives no bitmap. Image data is
// checked per glyph, when the glyph is loaded.
#pragma once

#include <glyphcore/glyphcore.h>

#include <vector>

#include "reader.h"

namespace glyphcore::sbit {

// A glyph's metrics in whole pixels, as the big-metrics record holds them.
struct Metrics {
  int32_t height = 0;
  int32_t width = 0;
  int32_t hori_bearing_x = 0;
  int32_t hori_bearing_y = 0;
  int32_t hori_advance = 0;
  int32_t vert_bearing_x = 0;
  int32_t vert_bearing_y = 0;
  int32_t vert_advance = 0;
};

// Reads the 8-byte big-metrics record.
Metrics ReadBigMetrics(Reader& r);

// One index subtable, checked: glyphs first..last.
struct Range {
  uint16_t first = 0;
  uint16_t last = 0;
  uint16_t index_format = 0;
  uint16_t image_format = 0;
  uint32_t image_offset = 0;  // of the subtable's images in 'EBDT'
  Span body;                  // the subtable after its 8-byte header, to the end of 'EBLC'
  // Formats 2 and 5: every image has this size and these metrics.
  uint32_t image_size = 0;
  Metrics metrics;
  // Formats 4 and 5: glyphs listed.
  uint32_t num_glyphs = 0;
};

// Where one glyph's image lies in 'EBDT', with metrics when the index holds
// them (formats 2 and 5).
struct Location {
  uint64_t offset = 0;
  uint32_t length = 0;
  uint16_t image_format = 0;
  bool has_metrics = false;
  Metrics metrics;
};

// Reads the subtable header at `offset` of 'EBLC' and checks its arrays.
// Any fault is TT_Err_Damaged_Strike.
TT_Error ReadRange(Span eblc, uint32_t offset, uint16_t first, uint16_t last, Range* range);
// 0 and the glyph's location; TT_Err_No_Glyph_Bitmap when the subtable
// has no image for it.
TT_Error FindInRange(const Range& range, uint16_t glyph, Location* location);

// The index formats, by family: per-glyph offsets (1: 32-bit, 3: 16-bit),
// one image size for all (2: every glyph of the range, 5: the glyphs
// listed), and listed glyphs with offsets (4). Check: the arrays fit in
// the body and the offsets or glyph ids are in order.
TT_Error CheckOffsets(Range* range, int offset_size);
TT_Error FindOffsets(const Range& range, int offset_size, uint16_t glyph, Location* location);
TT_Error CheckFixed(Range* range);
TT_Error FindFixed(const Range& range, uint16_t glyph, Location* location);
TT_Error CheckListed(Range* range);
TT_Error FindListed(const Range& range, uint16_t glyph, Location* location);

struct Strike {
  TT_Error error = TT_Err_Ok;  // TT_Err_Damaged_Strike when the index failed its checks
  std::vector<Range> ranges;
};

class Table {
 public:
  // Reads and checks the location table. TT_Err_Damaged_Table when its
  // header or strike records do not fit.
  TT_Error Load(Span eblc, Span ebdt);

  const TT_EBLC& eblc() const { return public_; }
  uint32_t num_strikes() const { return static_cast<uint32_t>(strikes_.size()); }
  const Strike& strike(uint32_t i) const { return strikes_[i]; }
  const TT_SBit_Strike& public_strike(uint32_t i) const { return public_strikes_[i]; }
  // The first strike with exactly these pixels per em, or -1.
  int32_t FindStrike(uint16_t x_ppem, uint16_t y_ppem) const;
  TT_Error Locate(uint32_t strike, uint16_t glyph, Location* location) const;
  Span data() const { return ebdt_; }

 private:
  Span ebdt_;
  std::vector<Strike> strikes_;
  std::vector<TT_SBit_Strike> public_strikes_;
  std::vector<std::vector<TT_SBit_Range>> public_ranges_;
  TT_EBLC public_{};
};

// A 1-bit image, line 0 the top line, in a buffer that only grows.
struct Canvas {
  std::vector<uint8_t> bits;
  int32_t width = 0;
  int32_t rows = 0;
  int32_t pitch = 0;
};

// Decodes the glyph's image into `canvas` and gives its metrics in pixels;
// composites are put together from their components of the same strike.
// A pixel of a 2-, 4- or 8-bit strike is set from half its range up.
TT_Error LoadImage(const Table& table, uint32_t strike, uint16_t glyph, Canvas* canvas, Metrics* metrics);

}  // namespace glyphcore::sbit
