// PostScript glyph names, read from 'post' when first asked for.
#include <glyphcore/glyphcore.h>

#include "api/api.h"

using namespace glyphcore;

namespace {

// Tag of the table that holds the glyph names.
constexpr uint32_t kPost = MakeTag('p', 'o', 's', 't');

// Parses once per face and caches both the parsed names and the result. Unlike kerning, a missing
// table is kept as an error. On any failure the names are reset to an empty set, so info() still
// reads defined data.
TT_Error EnsureNames(Face* f) {
  if (f->names_parsed) return f->names_error;
  f->names_parsed = true;
  Span post;
  TT_Error& e = f->names_error;
  e = f->Table(kPost, &post);
  if (e == TT_Err_Ok) e = f->names.Load(post);
  if (e != TT_Err_Ok) f->names = tables::PostNames();
  return e;
}

}  // namespace

TT_Error TT_Init_Post_Extension(TT_Engine engine) {
  return CheckEngine(engine);
}

TT_Error TT_Load_PS_Names(TT_Face face, TT_Post* post) {
  Face* f = FromHandle<Face>(face.z);
  if (f == nullptr) return TT_Err_Invalid_Handle;
  if (post == nullptr) return TT_Err_Invalid_Argument;
  return Guard([&]() -> TT_Error {
    TT_Error e = EnsureNames(f);
    *post = f->names.info();
    return e;
  });
}

TT_Error TT_Get_PS_Name(TT_Face face, TT_UShort index, const char** name) {
  if (name == nullptr) return TT_Err_Invalid_Argument;
  *name = "";
  Face* f = FromHandle<Face>(face.z);
  if (f == nullptr) return TT_Err_Invalid_Handle;
  // The index is checked against the glyph count before any parsing happens.
  if (index >= f->maxp.num_glyphs) return TT_Err_Invalid_Glyph_Index;
  return Guard([&]() -> TT_Error {
    TT_Error e = EnsureNames(f);
    if (e != TT_Err_Ok) return e;
    return f->names.Get(index, name);
  });
}
