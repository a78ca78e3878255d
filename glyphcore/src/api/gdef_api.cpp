// Glyph classes: a caller's TT_GDEF record holds the handle of a Gdef that
// belongs to the face.
#include <glyphcore/glyphcore.h>

#include "api/api.h"

using namespace glyphcore;

namespace {

constexpr uint32_t kGDEF = MakeTag('G', 'D', 'E', 'F');

}  // namespace

TT_Error TT_Init_GDEF_Extension(TT_Engine engine) {
  return CheckEngine(engine);
}

TT_Error TT_Load_GDEF_Table(TT_Face face, TT_GDEF* gdef) {
  if (gdef == nullptr) return TT_Err_Invalid_Argument;
  gdef->z = 0;
  Face* f = FromHandle<Face>(face.z);
  if (f == nullptr) return TT_Err_Invalid_Handle;
  return Guard([&]() -> TT_Error {
    Span bytes;
    const TT_Error found = f->Table(kGDEF, &bytes);
    if (found != TT_Err_Ok && found != TT_Err_Table_Missing) return found;
    auto g = std::make_unique<Gdef>();
    g->face = f;
    if (found == TT_Err_Ok) {
      const TT_Error e = g->Load(bytes);
      if (e != TT_Err_Ok) return e;
    }
    // Without a table the record is still tied to the face, so that a class
    // definition can be built into it.
    const TT_Error adopted = AdoptRecord(f->gdefs, HandleKind::kGdef, std::move(g), &gdef->z);
    return adopted != TT_Err_Ok ? adopted : found;
  });
}

TT_Error TT_GDEF_Get_Glyph_Property(TT_GDEF* gdef, TT_UShort glyph, TT_UShort* property) {
  if (gdef == nullptr || property == nullptr) return TT_Err_Invalid_Argument;
  *property = 0;
  const Gdef* g = Lookup<Gdef>(HandleKind::kGdef, gdef->z);
  if (g == nullptr) return TT_Err_Invalid_Handle;
  *property = g->Property(glyph);
  return TT_Err_Ok;
}

TT_Error TT_GDEF_Build_ClassDefinition(TT_GDEF* gdef, TT_UShort num_glyphs, TT_UShort glyph_count,
                                       const TT_UShort* glyph_array, const TT_UShort* class_array) {
  if (gdef == nullptr) return TT_Err_Invalid_Argument;
  Gdef* g = Lookup<Gdef>(HandleKind::kGdef, gdef->z);
  if (g == nullptr) return TT_Err_Invalid_Handle;
  if (g->HasGlyphClasses()) return TT_Err_GDEF_Classes_Present;
  return Guard([&]() { return g->Build(num_glyphs, glyph_count, glyph_array, class_array); });
}
