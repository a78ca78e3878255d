// GDEF: the header (versions 1.0, 1.2 and 1.3) and the glyph property
// words made from its glyph class and mark attachment class definitions.
#include "gdef/gdef.h"

#include <algorithm>

#include "otl/coverage.h"

namespace glyphcore {

namespace {

// Glyph class definition values.
enum : uint16_t { kClassBase = 1, kClassLigature = 2, kClassMark = 3, kClassComponent = 4 };

}  // namespace

TT_Error Gdef::Load(Span gdef) {
  Reader r(gdef);
  const uint16_t major = r.U16();
  const uint16_t minor = r.U16();
  glyph_class_def = r.U16();
  r.U16();  // attachment point list: positioning only
  r.U16();  // ligature caret list: positioning only
  mark_attach_class_def = r.U16();
  if (!r.ok() || major != 1) return TT_Err_Damaged_Table;
  // Mark glyph sets came with version 1.2; a 1.0 table has none.
  if (minor >= 2) {
    mark_glyph_sets_def = r.U16();
    if (!r.ok()) return TT_Err_Damaged_Table;
  }
  table = gdef;
  return TT_Err_Ok;
}

uint16_t Gdef::Property(uint16_t glyph) const {
  uint16_t c = 0;
  if (glyph_class_def != 0) {
    c = otl::ClassOf(table, glyph_class_def, glyph);
  } else if (!built_glyphs.empty()) {
    auto it = std::lower_bound(built_glyphs.begin(), built_glyphs.end(), glyph);
    if (it != built_glyphs.end() && *it == glyph) c = built_classes[it - built_glyphs.begin()];
  }
  switch (c) {
    case kClassBase:
      return TT_GDEF_Base_Glyph;
    case kClassLigature:
      return TT_GDEF_Ligature;
    case kClassMark: {
      // The lookup flags name an attachment class in 8 bits; a larger class
      // could never be asked for, so it counts as none.
      uint16_t attach = otl::ClassOf(table, mark_attach_class_def, glyph);
      if (attach > 0xFF) attach = 0;
      return static_cast<uint16_t>(TT_GDEF_Mark | attach << 8);
    }
    case kClassComponent:
      return TT_GDEF_Component;
    default:
      return 0;
  }
}

bool Gdef::InMarkSet(uint16_t set, uint16_t glyph) const {
  if (mark_glyph_sets_def == 0) return false;
  Reader r(table, mark_glyph_sets_def);
  const uint16_t format = r.U16();
  const uint16_t count = r.U16();
  if (!r.ok() || format != 1 || set >= count) return false;
  const uint32_t offset = r.U32At(mark_glyph_sets_def + 4 + 4 * size_t{set});
  if (!r.ok() || offset == 0) return false;
  return otl::CoverageIndex(table, size_t{mark_glyph_sets_def} + offset, glyph) >= 0;
}

TT_Error Gdef::Build(uint16_t num_glyphs, uint16_t count, const uint16_t* glyphs, const uint16_t* classes) {
  if (count != 0 && (glyphs == nullptr || classes == nullptr)) return TT_Err_Invalid_Argument;
  for (uint16_t i = 0; i < count; ++i) {
    if (glyphs[i] >= num_glyphs || (i > 0 && glyphs[i] <= glyphs[i - 1])) return TT_Err_GDEF_Invalid_Class_Definition;
  }
  std::vector<uint16_t> g(glyphs, glyphs + count), c(classes, classes + count);
  built_glyphs.swap(g);
  built_classes.swap(c);
  return TT_Err_Ok;
}

}  // namespace glyphcore
