// Kerning: not read yet; every face has no subtables.
#include <glyphcore/glyphcore.h>

TT_Error TT_Init_Kerning_Extension(TT_Engine) { return TT_Err_Ok; }
TT_Error TT_Get_Kerning_Directory(TT_Face, TT_Kerning* directory) {
  if (directory == nullptr) return TT_Err_Invalid_Argument;
  *directory = {};
  return TT_Err_Ok;
}
TT_Error TT_Load_Kerning_Table(TT_Face, TT_UShort) { return TT_Err_Invalid_Argument; }
