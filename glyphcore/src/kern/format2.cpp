// Kerning format 2: class kerning. A left glyph's class value is the
// offset, from the subtable's start, of its row of the value array; a
// right glyph's is the offset of its value within the row. Decoded here
// into row and column numbers, with one row and one column more, all
// zero, for class values that point at no row or column.
#include <algorithm>

#include "kern/kern.h"

namespace glyphcore::kern {
namespace {

struct ClassTable {
  uint16_t first = 0;
  uint16_t count = 0;
  size_t at = 0;  // of the values
};

bool ReadClassTable(Reader& r, size_t offset, ClassTable* t) {
  Reader c(r.span(), offset);
  t->first = c.U16();
  t->count = c.U16();
  t->at = c.pos();
  return c.ok() && c.Need(size_t{t->count} * 2);
}

}  // namespace

TT_Error LoadFormat2(Span subtable, size_t header, TT_Kern_Subtable* record, Storage* storage) {
  Reader r(subtable, header);
  const uint16_t row_width = r.U16();
  const uint16_t left_offset = r.U16();
  const uint16_t right_offset = r.U16();
  const uint16_t array_offset = r.U16();
  ClassTable left, right;
  if (!r.ok() || row_width % 2 != 0 || !ReadClassTable(r, left_offset, &left) ||
      !ReadClassTable(r, right_offset, &right))
    return TT_Err_Damaged_Kerning;

  const uint32_t columns = row_width / 2;
  storage->right_class.resize(right.count);
  for (uint16_t i = 0; i < right.count; ++i) {
    const uint16_t v = r.U16At(right.at + size_t{i} * 2);
    storage->right_class[i] = static_cast<TT_UShort>(v % 2 == 0 && v < row_width ? v / 2 : columns);
  }
  // Rows that a class value names must lie in the table. A row number is
  // below 0x8000 (a 16-bit offset over rows of two bytes or more), so
  // kNoRow marks the rest until the row count is known.
  constexpr TT_UShort kNoRow = 0xFFFF;
  uint32_t rows = 0;
  storage->left_class.resize(left.count);
  for (uint16_t i = 0; i < left.count; ++i) {
    const uint16_t v = r.U16At(left.at + size_t{i} * 2);
    TT_UShort& c = storage->left_class[i];
    c = kNoRow;
    if (row_width != 0 && v >= array_offset && (v - array_offset) % row_width == 0) {
      const uint32_t row = static_cast<uint32_t>(v - array_offset) / row_width;
      if (!subtable.Contains(array_offset, (size_t{row} + 1) * row_width)) return TT_Err_Damaged_Kerning;
      rows = std::max(rows, row + 1);
      c = static_cast<TT_UShort>(row);
    }
  }
  for (TT_UShort& c : storage->left_class)
    if (c == kNoRow) c = static_cast<TT_UShort>(rows);

  const size_t stride = size_t{columns} + 1;
  storage->values.assign((size_t{rows} + 1) * stride, 0);
  for (uint32_t y = 0; y < rows; ++y)
    for (uint32_t x = 0; x < columns; ++x)
      storage->values[y * stride + x] =
          static_cast<TT_Short>(r.U16At(array_offset + size_t{y} * row_width + size_t{x} * 2));
  if (!r.ok()) return TT_Err_Damaged_Kerning;

  TT_Kern_2& k = record->kern2;
  k.left_first = left.first;
  k.left_count = left.count;
  k.left_class = storage->left_class.empty() ? nullptr : storage->left_class.data();
  k.right_first = right.first;
  k.right_count = right.count;
  k.right_class = storage->right_class.empty() ? nullptr : storage->right_class.data();
  k.n_left_classes = static_cast<TT_UShort>(rows + 1);
  k.n_right_classes = static_cast<TT_UShort>(stride);
  k.values = storage->values.data();
  return TT_Err_Ok;
}

}  // namespace glyphcore::kern
