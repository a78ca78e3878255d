// Substitution: not read yet; no face has GSUB.
#include <glyphcore/glyphcore.h>

TT_Error TT_Init_GSUB_Extension(TT_Engine) { return TT_Err_Ok; }
TT_Error TT_Load_GSUB_Table(TT_Face, TT_GSUB* gsub, TT_GDEF*) {
  if (gsub != nullptr) *gsub = {};
  return TT_Err_Table_Missing;
}
TT_Error TT_GSUB_Select_Script(TT_GSUB*, TT_ULong, TT_UShort*) { return TT_Err_Table_Missing; }
TT_Error TT_GSUB_Select_Language(TT_GSUB*, TT_ULong, TT_UShort, TT_UShort*, TT_UShort*) { return TT_Err_Table_Missing; }
TT_Error TT_GSUB_Select_Feature(TT_GSUB*, TT_ULong, TT_UShort, TT_UShort, TT_UShort*) { return TT_Err_Table_Missing; }
TT_Error TT_GSUB_Clear_Features(TT_GSUB*) { return TT_Err_Ok; }
TT_Error TT_GSUB_Add_Feature(TT_GSUB*, TT_UShort, TT_UShort) { return TT_Err_Table_Missing; }
TT_Error TT_GSUB_Register_Alternate_Function(TT_GSUB*, TT_GSUB_Alternate_Function, void*) { return TT_Err_Ok; }
TT_Error TT_GSUB_Apply_String(TT_GSUB*, TT_GSUB_String*, TT_GSUB_String*) { return TT_Err_Table_Missing; }
