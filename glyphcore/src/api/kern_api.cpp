// Kerning: the directory of a face's 'kern' subtables, read when first
// asked for, and the subtables, each loaded on request.
#include <glyphcore/glyphcore.h>

#include "api/api.h"

using namespace glyphcore;

namespace {

constexpr uint32_t kKern = MakeTag('k', 'e', 'r', 'n');

// A font without 'kern' has a directory of no subtables.
TT_Error EnsureKerning(Face* f) {
  if (f->kern_parsed) return f->kern_error;
  f->kern_parsed = true;
  Span kern;
  TT_Error& e = f->kern_error;
  e = f->Table(kKern, &kern);
  if (e == TT_Err_Table_Missing) return e = TT_Err_Ok;
  if (e == TT_Err_Ok) e = f->kern.Load(kern);
  if (e != TT_Err_Ok) f->kern = kern::Table();
  return e;
}

}  // namespace

TT_Error TT_Init_Kerning_Extension(TT_Engine engine) {
  return CheckEngine(engine);
}

TT_Error TT_Get_Kerning_Directory(TT_Face face, TT_Kerning* directory) {
  if (directory == nullptr) return TT_Err_Invalid_Argument;
  *directory = {};
  Face* f = FromHandle<Face>(face.z);
  if (f == nullptr) return TT_Err_Invalid_Handle;
  return Guard([&]() -> TT_Error {
    TT_Error e = EnsureKerning(f);
    if (e == TT_Err_Ok) *directory = f->kern.directory();
    return e;
  });
}

TT_Error TT_Load_Kerning_Table(TT_Face face, TT_UShort kern_index) {
  Face* f = FromHandle<Face>(face.z);
  if (f == nullptr) return TT_Err_Invalid_Handle;
  return Guard([&]() -> TT_Error {
    TT_Error e = EnsureKerning(f);
    if (e != TT_Err_Ok) return e;
    return f->kern.LoadSubtable(kern_index);
  });
}
