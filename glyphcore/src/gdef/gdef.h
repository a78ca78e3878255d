// The glyph definition table (GDEF): glyph classes, mark attachment classes
// and mark glyph sets, as the substitution's lookup flags use them. A face
// hands out one Gdef per TT_Load_GDEF_Table; one made for a font without
// GDEF has an empty table and may receive a built class definition.
#pragma once

#include <glyphcore/glyphcore.h>

#include <cstdint>
#include <vector>

#include "reader.h"

namespace glyphcore {

struct Face;

struct Gdef {
  Face* face = nullptr;
  uintptr_t handle = 0;
  Span table;  // empty when the font has no GDEF
  // Offsets in the table, 0 when absent.
  uint32_t glyph_class_def = 0;
  uint32_t mark_attach_class_def = 0;
  uint32_t mark_glyph_sets_def = 0;
  // The class definition of TT_GDEF_Build_ClassDefinition, sorted by glyph.
  std::vector<uint16_t> built_glyphs;
  std::vector<uint16_t> built_classes;

  // Reads the header; the class tables are read when a glyph is asked for.
  TT_Error Load(Span gdef);
  bool HasGlyphClasses() const { return glyph_class_def != 0; }
  // The property word: TT_GDEF_Base_Glyph .. TT_GDEF_Component, a mark's
  // attachment class in the high byte, 0 when unclassified.
  uint16_t Property(uint16_t glyph) const;
  // Whether mark glyph set `set` lists the glyph (false when the table has
  // no such set).
  bool InMarkSet(uint16_t set, uint16_t glyph) const;
  // Replaces the built class definition; glyphs must be strictly ascending
  // and below num_glyphs.
  TT_Error Build(uint16_t num_glyphs, uint16_t count, const uint16_t* glyphs, const uint16_t* classes);
};

}  // namespace glyphcore
