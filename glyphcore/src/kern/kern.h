// Kerning ('kern'): the Windows header (version 0, 16-bit counts and
// lengths) and Apple's (version 1.0, 32-bit ones). The directory is read
// when first asked for: every subtable whose header lies in the table is
// listed, with Apple coverage turned into the Windows bits. A subtable's
// data is checked when it is loaded.
#pragma once

#include <glyphcore/glyphcore.h>

#include <vector>

#include "reader.h"

namespace glyphcore::kern {

// What a loaded subtable's public record points to.
struct Storage {
  std::vector<TT_Kern_0_Pair> pairs;
  std::vector<TT_UShort> left_class;
  std::vector<TT_UShort> right_class;
  std::vector<TT_Short> values;
};

// The formats, each given its subtable from its first byte to the end of
// the table: a Windows length is 16-bit and wraps on large pair lists, so
// the data is bounded by the table, not by the length. `header` is the
// subtable header's size. Faults are TT_Err_Damaged_Kerning.
TT_Error LoadFormat0(Span subtable, size_t header, TT_Kern_Subtable* record, Storage* storage);
TT_Error LoadFormat2(Span subtable, size_t header, TT_Kern_Subtable* record, Storage* storage);

class Table {
 public:
  // 0 also without a table (no subtables); TT_Err_Damaged_Table when the
  // header is short or of an unknown version.
  TT_Error Load(Span kern);
  const TT_Kerning& directory() const { return directory_; }
  TT_Error LoadSubtable(uint16_t n);

 private:
  Span table_;
  size_t header_ = 0;  // subtable header size: 6 Windows, 8 Apple
  TT_Kerning directory_{};
  std::vector<TT_Kern_Subtable> subtables_;
  std::vector<Storage> storage_;
};

}  // namespace glyphcore::kern
