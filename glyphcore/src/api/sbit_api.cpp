// Embedded bitmaps: not read yet; every face reports none.
#include <glyphcore/glyphcore.h>

TT_Error TT_Init_SBit_Extension(TT_Engine) { return TT_Err_Ok; }
TT_Error TT_Get_Face_Bitmaps(TT_Face, TT_EBLC* table) {
  if (table != nullptr) *table = {};
  return TT_Err_Table_Missing;
}
TT_Error TT_Get_SBit_Strike(TT_Face, TT_Instance, TT_SBit_Strike*) { return TT_Err_No_Strike; }
TT_Error TT_New_SBit_Image(TT_SBit_Image** image) {
  if (image == nullptr) return TT_Err_Invalid_Argument;
  *image = new TT_SBit_Image{};
  return TT_Err_Ok;
}
TT_Error TT_Done_SBit_Image(TT_SBit_Image* image) {
  delete image;
  return TT_Err_Ok;
}
TT_Error TT_Load_Glyph_Bitmap(TT_Face, TT_Instance, TT_UShort, TT_SBit_Image*) { return TT_Err_No_Strike; }
