// The glyph substitution table (GSUB): its script, feature and lookup lists,
// the features a caller has selected, and the application of their lookups
// to a glyph string. A face hands out one Gsub per TT_Load_GSUB_Table.
#pragma once

#include <glyphcore/glyphcore.h>

#include <cstdint>
#include <vector>

#include "reader.h"

namespace glyphcore {

struct Face;
struct Gdef;

namespace gsub {

// Lookup types.
enum : uint16_t {
  kSingle = 1,
  kMultiple = 2,
  kAlternate = 3,
  kLigature = 4,
  kContext = 5,
  kChainContext = 6,
  kExtension = 7,
  kReverseChain = 8,
};

// Lookup flags.
enum : uint16_t {
  kIgnoreBaseGlyphs = 0x0002,
  kIgnoreLigatures = 0x0004,
  kIgnoreMarks = 0x0008,
  kUseMarkFilteringSet = 0x0010,
  kMarkAttachmentType = 0xFF00,
  // Any flag that makes a lookup skip glyphs.
  kSkipFlags = kIgnoreBaseGlyphs | kIgnoreLigatures | kIgnoreMarks | kUseMarkFilteringSet | kMarkAttachmentType,
};

// One subtable, extension subtables already followed: its own type and its
// bytes from its start to the end of the table.
struct Subtable {
  uint16_t type = 0;
  Span data;
};

struct Lookup {
  bool parsed = false;
  uint16_t type = 0;  // that of the subtables for an extension lookup
  uint16_t flag = 0;
  uint16_t mark_set = 0;
  uint16_t subtable_count = 0;  // 0 when the lookup is damaged
  Span data;                    // the lookup table
};

// Subtable i of the lookup, an extension followed to what it wraps; false
// when it does not lie inside the table.
bool GetSubtable(const Lookup& lookup, uint16_t i, Subtable* out);

// A lookup of a selected feature, with the masks of every feature that
// brought it in.
struct ActiveLookup {
  uint16_t index = 0;
  std::vector<uint16_t> masks;
};

}  // namespace gsub

struct Gsub {
  Face* face = nullptr;
  uintptr_t handle = 0;
  const Gdef* gdef = nullptr;  // of the same face, or null
  Span table;
  uint32_t script_list = 0;
  uint32_t feature_list = 0;
  uint32_t lookup_list = 0;
  uint16_t script_count = 0;
  uint16_t feature_count = 0;
  uint16_t lookup_count = 0;

  std::vector<gsub::ActiveLookup> active;  // by lookup index
  TT_GSUB_Alternate_Function alternate = nullptr;
  void* alternate_data = nullptr;
  bool applying = false;  // inside TT_GSUB_Apply_String

  // Checks the header and the counts of the three lists.
  TT_Error Load(Span gsub);
  TT_Error SelectScript(uint32_t tag, uint16_t* script_index) const;
  TT_Error SelectLanguage(uint32_t tag, uint16_t script_index, uint16_t* language_index,
                          uint16_t* required_feature) const;
  TT_Error SelectFeature(uint32_t tag, uint16_t script_index, uint16_t language_index,
                         uint16_t* feature_index) const;
  TT_Error AddFeature(uint16_t feature_index, uint16_t mask);
  void ClearFeatures() { active.clear(); }
  // The lookup, read on first use; a damaged one has no subtables.
  const gsub::Lookup& GetLookup(uint16_t index);

 private:
  // Offset in the table of the script's language system: the default one
  // for 0xFFFF. 0 when there is none.
  uint32_t LangSysOffset(uint16_t script_index, uint16_t language_index) const;
  std::vector<gsub::Lookup> lookups_;  // lookup_count entries, filled on use
};

}  // namespace glyphcore
