// PostScript names: not read yet; no glyph has a name.
#include <glyphcore/glyphcore.h>

TT_Error TT_Init_Post_Extension(TT_Engine) { return TT_Err_Ok; }
TT_Error TT_Load_PS_Names(TT_Face, TT_Post* post) {
  if (post != nullptr) *post = {};
  return TT_Err_Ok;
}
TT_Error TT_Get_PS_Name(TT_Face, TT_UShort, const char** name) {
  if (name != nullptr) *name = "";
  return TT_Err_Table_Missing;
}
