// 'EBLC' / 'bloc': the header, the strike records and their index
// subtable arrays.
#include "hard_limits.h"
#include "sbit/sbit.h"

namespace glyphcore::sbit {
namespace {

// Major and minor version take two bytes each and numSizes four; the strike records start right
// after, at byte 8.
constexpr size_t kHeaderSize = 8;
// Four 32-bit fields, two 12-byte line-metrics records, two 16-bit glyph ids and four single
// bytes: 16 + 24 + 4 + 4 = 48.
constexpr size_t kStrikeSize = 48;
// First glyph and last glyph (16 bits each), then the subtable's 32-bit offset from the start of
// the array.
constexpr size_t kArrayEntrySize = 8;

// Consumes 12 bytes, ten one-byte fields and two of padding, and leaves the reader's state for the
// caller to check.
TT_SBit_Line_Metrics ReadLineMetrics(Reader& r) {
  TT_SBit_Line_Metrics m{};
  m.ascender = r.I8();
  m.descender = r.I8();
  m.max_width = r.U8();
  m.caret_slope_numerator = r.I8();
  m.caret_slope_denominator = r.I8();
  m.caret_offset = r.I8();
  m.min_origin_sb = r.I8();
  m.min_advance_sb = r.I8();
  m.max_before_bl = r.I8();
  m.min_after_bl = r.I8();
  r.Skip(2);  // padding
  return m;
}

// The strike's index subtable array; any fault marks the strike damaged.
TT_Error ReadRanges(Span eblc, uint32_t array_offset, uint32_t count, Strike* strike) {
  // The count is capped before resize so a huge value cannot force a large allocation; widening to
  // size_t keeps count * 8 from wrapping. Example: count 3 at offset 100 needs bytes 100 to 123.
  if (count > limits::kSbitRangesPerStrike || !eblc.Contains(array_offset, size_t{count} * kArrayEntrySize))
    return TT_Err_Damaged_Strike;
  Reader r(eblc, array_offset);
  strike->ranges.resize(count);
  for (Range& range : strike->ranges) {
    const uint16_t first = r.U16();
    const uint16_t last = r.U16();
    const uint32_t additional = r.U32();
    // Since Contains passed, array_offset is at most the table size, so this keeps array_offset +
    // additional inside the table and from wrapping 32 bits.
    if (first > last || additional > eblc.size - array_offset) return TT_Err_Damaged_Strike;
    // The first failing subtable ends the strike; Load then clears the ranges already filled.
    TT_Error e = ReadRange(eblc, array_offset + additional, first, last, &range);
    if (e != TT_Err_Ok) return e;
  }
  return r.ok() ? TT_Err_Ok : TT_Err_Damaged_Strike;
}

}  // namespace

Metrics ReadBigMetrics(Reader& r) {
  Metrics m;
  m.height = r.U8();
  m.width = r.U8();
  m.hori_bearing_x = r.I8();
  m.hori_bearing_y = r.I8();
  m.hori_advance = r.U8();
  m.vert_bearing_x = r.I8();
  m.vert_bearing_y = r.I8();
  m.vert_advance = r.U8();
  return m;
}

TT_Error Table::Load(Span eblc, Span ebdt) {
  ebdt_ = ebdt;
  Reader r(eblc);
  const uint16_t major = r.U16();
  r.U16();  // minor version
  const uint32_t num_sizes = r.U32();
  // Version 2 is the only layout there is; 'bloc' shares it.
  if (!r.ok() || major != 2 || num_sizes > limits::kSbitStrikes ||
      !eblc.Contains(kHeaderSize, size_t{num_sizes} * kStrikeSize))
    return TT_Err_Damaged_Table;

  // public_strikes_[i].ranges points into public_ranges_[i], so none of these vectors may be
  // resized after the loop fills them.
  strikes_.resize(num_sizes);
  public_strikes_.resize(num_sizes);
  public_ranges_.resize(num_sizes);
  for (uint32_t i = 0; i < num_sizes; ++i) {
    TT_SBit_Strike& p = public_strikes_[i];
    // Records are read in sequence from byte 8; each pass consumes exactly 48 bytes, all inside
    // the span checked above.
    const uint32_t array_offset = r.U32();
    r.U32();  // indexTablesSize: the array's entries say where each subtable is
    const uint32_t num_ranges = r.U32();
    r.U32();  // colorRef
    p.hori = ReadLineMetrics(r);
    p.vert = ReadLineMetrics(r);
    p.start_glyph = r.U16();
    p.end_glyph = r.U16();
    p.x_ppem = r.U8();
    p.y_ppem = r.U8();
    p.bit_depth = r.U8();
    p.flags = r.U8();

    Strike& s = strikes_[i];
    // A bad depth or index damages only this strike; the table still loads and the other strikes
    // stay usable.
    if (p.bit_depth != 1 && p.bit_depth != 2 && p.bit_depth != 4 && p.bit_depth != 8)
      s.error = TT_Err_Damaged_Strike;
    else
      s.error = ReadRanges(eblc, array_offset, num_ranges, &s);
    if (s.error != TT_Err_Ok) s.ranges.clear();
    std::vector<TT_SBit_Range>& pr = public_ranges_[i];
    pr.reserve(s.ranges.size());
    for (const Range& range : s.ranges)
      pr.push_back({range.first, range.last, range.index_format, range.image_format});
    p.num_ranges = static_cast<uint32_t>(pr.size());
    // pr was reserved to its final size, so its data pointer stays fixed once taken.
    p.ranges = pr.empty() ? nullptr : pr.data();
  }
  if (!r.ok()) return TT_Err_Damaged_Table;
  public_.version = 0x00020000;
  public_.num_strikes = num_sizes;
  public_.strikes = public_strikes_.empty() ? nullptr : public_strikes_.data();
  return TT_Err_Ok;
}

// Linear scan where the first exact match wins: with strikes 12x12 and 16x16, (16, 16) gives 1 and
// (16, 12) gives -1.
int32_t Table::FindStrike(uint16_t x_ppem, uint16_t y_ppem) const {
  for (size_t i = 0; i < public_strikes_.size(); ++i)
    if (public_strikes_[i].x_ppem == x_ppem && public_strikes_[i].y_ppem == y_ppem) return static_cast<int32_t>(i);
  return -1;
}

TT_Error Table::Locate(uint32_t strike, uint16_t glyph, Location* location) const {
  // strike must be below num_strikes(); it indexes strikes_ unchecked.
  const Strike& s = strikes_[strike];
  if (s.error != TT_Err_Ok) return s.error;
  // The first subtable that covers the glyph and has an image for it.
  for (const Range& range : s.ranges) {
    if (glyph < range.first || glyph > range.last) continue;
    TT_Error e = FindInRange(range, glyph, location);
    // No bitmap in this subtable lets a later covering subtable try; success or damage ends the
    // search.
    if (e != TT_Err_No_Glyph_Bitmap) return e;
  }
  return TT_Err_No_Glyph_Bitmap;
}

}  // namespace glyphcore::sbit
