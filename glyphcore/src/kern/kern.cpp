#include "kern/kern.h"

#include <algorithm>

#include "hard_limits.h"

namespace glyphcore::kern {
namespace {

constexpr TT_Fixed kApple = 0x00010000;

// Apple coverage flags (high byte) in the Windows meaning.
TT_UShort WindowsCoverage(uint16_t apple) {
  TT_UShort c = 0;
  if ((apple & 0x8000) == 0) c |= 0x0001;  // not vertical: horizontal
  if (apple & 0x4000) c |= 0x0004;         // cross-stream
  return c;
}

}  // namespace

TT_Error Table::Load(Span kern) {
  table_ = kern;
  directory_ = {};
  subtables_.clear();
  storage_.clear();
  Reader r(kern);
  uint32_t count = 0;
  if (r.U16At(0) == 0) {
    r.U16();
    count = r.U16();
    header_ = 6;
  } else if (r.U32At(0) == static_cast<uint32_t>(kApple)) {
    directory_.version = r.Fixed();
    count = r.U32();
    header_ = 8;
  } else {
    r.Fail();
  }
  if (!r.ok()) return TT_Err_Damaged_Table;
  if (count > limits::kKernSubtables) count = limits::kKernSubtables;

  size_t offset = r.pos();
  for (uint32_t i = 0; i < count; ++i) {
    Reader h(kern, offset);
    TT_Kern_Subtable s{};
    s.offset = static_cast<TT_ULong>(offset);
    uint32_t length;
    if (header_ == 6) {
      s.version = h.U16();
      length = h.U16();
      const uint16_t coverage = h.U16();
      s.coverage = coverage & 0x00FF;
      s.format = coverage >> 8;
    } else {
      length = h.U32();
      const uint16_t coverage = h.U16();
      h.U16();  // tuple index
      s.coverage = WindowsCoverage(coverage);
      s.format = coverage & 0x00FF;
    }
    // A subtable must at least hold its header, or the next one cannot be
    // found; the list ends at the first that does not.
    if (!h.ok() || length < header_) break;
    s.length = static_cast<TT_ULong>(std::min<size_t>(length, kern.size - offset));
    subtables_.push_back(s);
    offset += s.length;
  }
  storage_.resize(subtables_.size());
  directory_.nTables = static_cast<TT_UShort>(subtables_.size());
  directory_.tables = subtables_.empty() ? nullptr : subtables_.data();
  return TT_Err_Ok;
}

TT_Error Table::LoadSubtable(uint16_t n) {
  if (n >= subtables_.size()) return TT_Err_Invalid_Kerning_Index;
  TT_Kern_Subtable& s = subtables_[n];
  if (s.loaded) return TT_Err_Ok;
  const Span data = table_.From(s.offset);
  TT_Error e = TT_Err_Ok;
  if (s.format == 0)
    e = LoadFormat0(data, header_, &s, &storage_[n]);
  else if (s.format == 2)
    e = LoadFormat2(data, header_, &s, &storage_[n]);
  // Other formats (Apple's state tables) load with nothing to read: the
  // directory's format tells the caller there are no pairs.
  if (e != TT_Err_Ok) {
    s.kern0 = {};
    s.kern2 = {};
    storage_[n] = Storage();
    return e;
  }
  s.loaded = true;
  return TT_Err_Ok;
}

}  // namespace glyphcore::kern
