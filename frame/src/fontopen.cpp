/*
 * Opens a face by the first name and falls back to the second only when the engine cannot open the
 * file; FontFileName keeps the name tried last, so Fatal messages quote it.
 */
#include <cstring>

#include "frame/common.h"

char FontFileName[FontNameSize];

void OpenFontFace(TT_Engine engine, const char* name, TT_Face* face, const FontOpenRule& rule) {
  char other[FontNameSize];
  MakeFontFileNames(name, rule.BackslashOnly, FontFileName, other);
  TT_Error error = TT_Open_Face(engine, FontFileName, face);
  if (error == TT_Err_Could_Not_Open_File) {
    std::memcpy(FontFileName, other, sizeof other);
    error = TT_Open_Face(engine, FontFileName, face);
    if (error == TT_Err_Could_Not_Open_File) Fatal(rule.NotFoundMessage, FontFileName);
  }
  if (error != 0) Fatal(rule.OpenErrorMessage, FontFileName, static_cast<unsigned>(error));
}
