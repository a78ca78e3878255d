// Glyph classes: not read yet; no face has GDEF.
#include <glyphcore/glyphcore.h>

TT_Error TT_Init_GDEF_Extension(TT_Engine) { return TT_Err_Ok; }
TT_Error TT_Load_GDEF_Table(TT_Face, TT_GDEF* gdef) {
  if (gdef != nullptr) *gdef = {};
  return TT_Err_Table_Missing;
}
TT_Error TT_GDEF_Get_Glyph_Property(TT_GDEF*, TT_UShort, TT_UShort* property) {
  if (property != nullptr) *property = 0;
  return TT_Err_Ok;
}
TT_Error TT_GDEF_Build_ClassDefinition(TT_GDEF*, TT_UShort, TT_UShort, const TT_UShort*, const TT_UShort*) {
  return TT_Err_Ok;
}
