/*
 * Turns 'post' glyph name data into lookups. Load reads the format, skips the 32-byte header and
 * copies the per-glyph array for format 2 or 2.5, plus format 2's own strings into one pool; any
 * other format loads with nothing stored. Get then maps a glyph, by format, to a standard name or
 * a pool string, and answers no name for any format it does not know.
 */
#include "tables/post_names.h"

namespace glyphcore::tables {
namespace {

constexpr size_t kHeaderSize = 32;
constexpr TT_Fixed kFormat1 = 0x00010000;
constexpr TT_Fixed kFormat2 = 0x00020000;
constexpr TT_Fixed kFormat25 = 0x00025000;

}  // namespace

TT_Error PostNames::Load(Span post) {
  Reader r(post);
  info_ = {};
  info_.format = r.Fixed();
  // Seek fails when the table is shorter than the header, before any format is trusted.
  if (!r.Seek(kHeaderSize)) return TT_Err_Damaged_Table;
  if (info_.format == kFormat1) {
    info_.num_glyphs = kStandardNames;
  } else if (info_.format == kFormat2) {
    info_.num_glyphs = r.U16();
    if (!r.ok() || !r.Need(size_t{info_.num_glyphs} * 2)) return TT_Err_Damaged_Table;
    index_.resize(info_.num_glyphs);
    // Values below 258 name standard glyphs; 258 and up index the font's own strings, so 260 means
    // the third.
    for (uint16_t& i : index_) i = r.U16();
    // The font's own names follow as Pascal strings to the end of the table.
    while (r.remaining() > 0) {
      const uint8_t length = r.U8();
      Span s = r.Bytes(length);
      if (!r.ok()) break;
      // The string's start in the pool is recorded before its bytes and the ending zero are
      // appended.
      string_at_.push_back(static_cast<uint32_t>(pool_.size()));
      pool_.append(reinterpret_cast<const char*>(s.data), s.size);
      pool_.push_back('\0');
    }
  } else if (info_.format == kFormat25) {
    info_.num_glyphs = r.U16();
    // One signed byte per glyph.
    if (!r.ok() || !r.Need(info_.num_glyphs)) return TT_Err_Damaged_Table;
    offset_.resize(info_.num_glyphs);
    for (int8_t& o : offset_) o = r.I8();
  }
  info_.loaded = true;
  return TT_Err_Ok;
}

TT_Error PostNames::Get(uint16_t glyph, const char** name) const {
  if (info_.format == kFormat1) {
    if (glyph >= kStandardNames) return TT_Err_No_PS_Name;
    *name = kStandardGlyphNames[glyph];
    return TT_Err_Ok;
  }
  if (info_.format == kFormat2) {
    if (glyph >= index_.size()) return TT_Err_No_PS_Name;
    const uint32_t i = index_[glyph];
    if (i < kStandardNames) {
      *name = kStandardGlyphNames[i];
      return TT_Err_Ok;
    }
    if (i - kStandardNames >= string_at_.size()) return TT_Err_Damaged_PS_Name;
    *name = pool_.c_str() + string_at_[i - kStandardNames];
    return TT_Err_Ok;
  }
  if (info_.format == kFormat25) {
    if (glyph >= offset_.size()) return TT_Err_No_PS_Name;
    // For example, glyph 10 with offset -7 gives standard index 3, "space".
    const int32_t i = int32_t{glyph} + offset_[glyph];
    if (i < 0 || i >= kStandardNames) return TT_Err_Damaged_PS_Name;
    *name = kStandardGlyphNames[i];
    return TT_Err_Ok;
  }
  return TT_Err_No_PS_Name;
}

}  // namespace glyphcore::tables
