#include <cstring>

#include "frame/common.h"

char FontFileName[FontNameSize];

void MakeFontFileNames(const char* name, int backslashOnly, char (&first)[FontNameSize],
                       char (&second)[FontNameSize]) {
  std::strncpy(first, name, FontNameLength);
  first[FontNameLength] = '\0';
  std::memcpy(second, first, sizeof first);
  // A "." in the last part of the name, not as its very first character,
  // means the name has its extension already.
  bool hasExtension = false;
  for (int i = static_cast<int>(std::strlen(first)) - 1; i > 0; --i) {
    const char c = first[i];
    if (c == '\\' || (c == '/' && backslashOnly == 0)) break;
    if (c == '.') {
      hasExtension = true;
      break;
    }
  }
  if (!hasExtension) {
    std::strcat(first, ".ttf");
    std::strcat(second, ".ttc");
  }
}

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
