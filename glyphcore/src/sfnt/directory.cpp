/*
 * Locates one font's table directory in an sfnt file and looks tables up in it. ReadDirectory
 * handles a 'ttcf' collection by taking the chosen font's offset from the collection header and
 * reading that font's header there, while a single font accepts only index 0. It records each
 * table's tag, offset, length and whether the whole table lies in the file. TableBytes finds a tag
 * through Directory::Find and hands out the bytes only when that flag is set.
 */
#include "sfnt/directory.h"

#include "hard_limits.h"

namespace glyphcore::sfnt {
namespace {

constexpr uint32_t kTrueTypeVersion = 0x00010000;
constexpr uint32_t kAppleTrueType = MakeTag('t', 'r', 'u', 'e');
constexpr uint32_t kCollection = MakeTag('t', 't', 'c', 'f');

}  // namespace

const TableRecord* Directory::Find(uint32_t tag) const {
  // The first record of a tag counts; later duplicates are ignored.
  for (const TableRecord& t : tables)
    if (t.tag == tag) return &t;
  return nullptr;
}

TT_Error ReadDirectory(Span file, uint32_t index, Directory* dir) {
  Reader r(file);
  uint32_t version = r.Tag();
  if (!r.ok()) return TT_Err_Unknown_File_Format;
  size_t font_offset = 0;
  dir->num_fonts = 1;
  if (version == kCollection) {
    r.U32();  // collection header version; 1.0 and 2.0 share what we read
    uint32_t num_fonts = r.U32();
    // An empty collection is not a font file; a count over the limit, or an offset array that does
    // not fit, is damage instead.
    if (!r.ok() || num_fonts == 0) return TT_Err_Unknown_File_Format;
    if (num_fonts > limits::kFontsPerCollection || !r.Need(size_t{num_fonts} * 4))
      return TT_Err_Damaged_Table;
    dir->num_fonts = num_fonts;
    if (index >= num_fonts) return TT_Err_Invalid_Face_Index;
    // The offsets follow the 12-byte head of tag, version and count, so index 2 reads byte 20.
    font_offset = r.U32At(12 + size_t{index} * 4);
    if (!r.Seek(font_offset)) return TT_Err_Damaged_Table;
    version = r.Tag();
    if (!r.ok()) return TT_Err_Damaged_Table;
  } else if (index != 0) {
    return TT_Err_Invalid_Face_Index;
  }
  if (version != kTrueTypeVersion && version != kAppleTrueType) return TT_Err_Unknown_File_Format;
  dir->sfnt_version = version;

  uint16_t num_tables = r.U16();
  r.Skip(6);  // searchRange, entrySelector, rangeShift: derived values, not trusted
  // Each record is 16 bytes: tag, checksum, offset and length.
  if (!r.ok() || !r.Need(size_t{num_tables} * 16)) return TT_Err_Damaged_Table;
  dir->tables.clear();
  dir->tables.reserve(num_tables);
  for (uint16_t i = 0; i < num_tables; ++i) {
    TableRecord t;
    t.tag = r.Tag();
    r.U32();  // checksum: not verified, many fonts carry wrong ones
    t.offset = r.U32();
    t.length = r.U32();
    // A table outside the file stays listed, so TableBytes can tell damage from absence.
    t.inside = file.Contains(t.offset, t.length);
    dir->tables.push_back(t);
  }
  return r.ok() ? TT_Err_Ok : TT_Err_Damaged_Table;
}

TT_Error TableBytes(Span file, const Directory& dir, uint32_t tag, Span* out) {
  *out = {};
  const TableRecord* t = dir.Find(tag);
  if (t == nullptr) return TT_Err_Table_Missing;
  if (!t->inside) return TT_Err_Damaged_Table;
  *out = file.Sub(t->offset, t->length);
  return TT_Err_Ok;
}

}  // namespace glyphcore::sfnt
