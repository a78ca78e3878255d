// Kerning format 0: an ordered list of (left, right, value) pairs.
#include "kern/kern.h"

namespace glyphcore::kern {

// Reads the format 0 header after the subtable header and requires room for nPairs six-byte
// records before resizing storage. It then decodes each pair into storage and points record at
// them, or at null for zero pairs.
TT_Error LoadFormat0(Span subtable, size_t header, TT_Kern_Subtable* record, Storage* storage) {
  Reader r(subtable, header);
  TT_Kern_0& k = record->kern0;
  k.nPairs = r.U16();
  k.searchRange = r.U16();
  k.entrySelector = r.U16();
  k.rangeShift = r.U16();
  if (!r.ok() || !r.Need(size_t{k.nPairs} * 6)) return TT_Err_Damaged_Kerning;
  storage->pairs.resize(k.nPairs);
  for (TT_Kern_0_Pair& p : storage->pairs) {
    p.left = r.U16();
    p.right = r.U16();
    p.value = r.I16();
  }
  k.pairs = storage->pairs.empty() ? nullptr : storage->pairs.data();
  return TT_Err_Ok;
}

}  // namespace glyphcore::kern
