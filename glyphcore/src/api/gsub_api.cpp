// Substitution: a caller's TT_GSUB record holds the handle of a Gsub that
// belongs to the face, with its own selection of features.
#include <glyphcore/glyphcore.h>

#include <cstdlib>
#include <cstring>

#include "api/api.h"
#include "gsub/apply.h"
#include "hard_limits.h"

using namespace glyphcore;

namespace {

// Tag passed to the face's table lookup when a GSUB record is loaded.
constexpr uint32_t kGSUB = MakeTag('G', 'S', 'U', 'B');

// Maps a caller's record to its Gsub. A null record gives null without any lookup; otherwise the
// result is whatever Lookup returns for the record's handle taken as a kGsub handle. Every entry
// point below turns a null result into TT_Err_Invalid_Handle.
Gsub* FromRecord(const TT_GSUB* g) { return g != nullptr ? Lookup<Gsub>(HandleKind::kGsub, g->z) : nullptr; }

}  // namespace

// Only validates the engine handle; no state is set up for substitution.
TT_Error TT_Init_GSUB_Extension(TT_Engine engine) {
  return CheckEngine(engine);
}

TT_Error TT_Load_GSUB_Table(TT_Face face, TT_GSUB* gsub, TT_GDEF* gdef) {
  if (gsub == nullptr) return TT_Err_Invalid_Argument;
  // Zeroing the handle before any check means every failure below leaves an unloaded record, which
  // TT_GSUB_Clear_Features treats as having nothing selected.
  gsub->z = 0;
  Face* f = FromHandle<Face>(face.z);
  if (f == nullptr) return TT_Err_Invalid_Handle;
  // A record that was never loaded counts as no GDEF.
  const Gdef* d = nullptr;
  if (gdef != nullptr && gdef->z != 0) {
    d = Lookup<Gdef>(HandleKind::kGdef, gdef->z);
    if (d == nullptr) return TT_Err_Invalid_Handle;
    // The GSUB keeps the GDEF, which must live as long: only the same face's.
    if (d->face != f) return TT_Err_GDEF_Other_Face;
  }
  // The table fetch, allocation and parse run inside Guard. If the table is missing or Load fails,
  // the new Gsub is destroyed when the lambda returns and gsub->z stays 0.
  return Guard([&]() -> TT_Error {
    Span bytes;
    TT_Error e = f->Table(kGSUB, &bytes);
    if (e != TT_Err_Ok) return e;
    auto g = std::make_unique<Gsub>();
    g->face = f;
    g->gdef = d;
    if ((e = g->Load(bytes)) != TT_Err_Ok) return e;
    // The Gsub is moved into the face's gsubs list, and &gsub->z goes to AdoptRecord for the
    // handle; face and gdef are set before Load so parsing can reach them.
    return AdoptRecord(f->gsubs, HandleKind::kGsub, std::move(g), &gsub->z);
  });
}

// The three Select calls only read the Gsub through a const pointer, so they do not check the
// applying flag.
TT_Error TT_GSUB_Select_Script(TT_GSUB* gsub, TT_ULong script_tag, TT_UShort* script_index) {
  if (script_index == nullptr) return TT_Err_Invalid_Argument;
  const Gsub* g = FromRecord(gsub);
  if (g == nullptr) return TT_Err_Invalid_Handle;
  return g->SelectScript(script_tag, script_index);
}

TT_Error TT_GSUB_Select_Language(TT_GSUB* gsub, TT_ULong language_tag, TT_UShort script_index,
                                 TT_UShort* language_index, TT_UShort* req_feature_index) {
  if (language_index == nullptr || req_feature_index == nullptr) return TT_Err_Invalid_Argument;
  const Gsub* g = FromRecord(gsub);
  if (g == nullptr) return TT_Err_Invalid_Handle;
  return g->SelectLanguage(language_tag, script_index, language_index, req_feature_index);
}

TT_Error TT_GSUB_Select_Feature(TT_GSUB* gsub, TT_ULong feature_tag, TT_UShort script_index,
                                TT_UShort language_index, TT_UShort* feature_index) {
  if (feature_index == nullptr) return TT_Err_Invalid_Argument;
  const Gsub* g = FromRecord(gsub);
  if (g == nullptr) return TT_Err_Invalid_Handle;
  return g->SelectFeature(feature_tag, script_index, language_index, feature_index);
}

TT_Error TT_GSUB_Clear_Features(TT_GSUB* gsub) {
  if (gsub == nullptr) return TT_Err_Invalid_Argument;
  // A record whose load found no table has nothing selected.
  if (gsub->z == 0) return TT_Err_Ok;
  Gsub* g = FromRecord(gsub);
  if (g == nullptr) return TT_Err_Invalid_Handle;
  // While TT_GSUB_Apply_String walks g->active, clearing would change the vector being iterated,
  // so the call is refused.
  if (g->applying) return TT_Err_Invalid_Argument;
  g->ClearFeatures();
  return TT_Err_Ok;
}

TT_Error TT_GSUB_Add_Feature(TT_GSUB* gsub, TT_UShort feature_index, TT_UShort property) {
  Gsub* g = FromRecord(gsub);
  if (g == nullptr) return TT_Err_Invalid_Handle;
  // Same rule as clearing: a feature added during an apply would grow g->active under the loop.
  if (g->applying) return TT_Err_Invalid_Argument;
  return Guard([&]() { return g->AddFeature(feature_index, property); });
}

// Replaces any earlier function and data. There is no applying check because the pair is not
// walked by the apply loop.
TT_Error TT_GSUB_Register_Alternate_Function(TT_GSUB* gsub, TT_GSUB_Alternate_Function function, void* data) {
  Gsub* g = FromRecord(gsub);
  if (g == nullptr) return TT_Err_Invalid_Handle;
  g->alternate = function;
  g->alternate_data = data;
  return TT_Err_Ok;
}

// The output is reset before any check, so every error return leaves an empty string with null
// arrays.
TT_Error TT_GSUB_Apply_String(TT_GSUB* gsub, TT_GSUB_String* in, TT_GSUB_String* out) {
  if (in == nullptr || out == nullptr) return TT_Err_Invalid_Argument;
  out->length = 0;
  out->pos = 0;
  out->allocated = 0;
  out->string = nullptr;
  out->properties = nullptr;
  Gsub* g = FromRecord(gsub);
  if (g == nullptr) return TT_Err_Invalid_Handle;
  // A null input string is accepted only when its length is 0.
  if (in->length != 0 && in->string == nullptr) return TT_Err_Invalid_Argument;
  if (in->length > limits::kGsubMaxString) return TT_Err_GSUB_String_Too_Long;
  // This refuses a nested apply on the same Gsub, for example one made from inside the alternate
  // function.
  if (g->applying) return TT_Err_Invalid_Argument;
  return Guard([&]() -> TT_Error {
    gsub::Apply a(*g, in->length);
    a.buf.resize(in->length);
    // A missing properties array counts as 0 for each glyph, and each glyph starts in class
    // kUnknown.
    for (size_t i = 0; i < in->length; ++i)
      a.buf[i] = {in->string[i], in->properties != nullptr ? in->properties[i] : uint16_t{0}, gsub::kUnknown};
    // The alternate function is the caller's code: it may not change the
    // selection that is being walked.
    struct Applying {
      Gsub* g;
      // The flag is cleared by the destructor, so it is reset on every way out of the lambda,
      // including the early return after a failed lookup.
      explicit Applying(Gsub* gsub) : g(gsub) { g->applying = true; }
      ~Applying() { g->applying = false; }
    } applying(g);
    // Lookups run in the order of the active list, each with its own masks. The loop stops at the
    // first failure, and that error is returned without filling the output.
    for (const gsub::ActiveLookup& active : g->active) {
      a.ApplyLookup(g->GetLookup(active.index), active.masks);
      if (a.failed()) break;
    }
    if (a.failed()) return a.error;
    const size_t n = a.buf.size();
    // At least one element is allocated even for an empty result, so a successful call never hands
    // back null arrays. For example, n = 0 allocates room for one TT_UShort in each array.
    auto* glyphs = static_cast<TT_UShort*>(std::malloc((n ? n : 1) * sizeof(TT_UShort)));
    auto* properties = static_cast<TT_UShort*>(std::malloc((n ? n : 1) * sizeof(TT_UShort)));
    if (glyphs == nullptr || properties == nullptr) {
      std::free(glyphs);
      std::free(properties);
      return TT_Err_Out_Of_Memory;
    }
    for (size_t i = 0; i < n; ++i) {
      glyphs[i] = a.buf[i].glyph;
      properties[i] = a.buf[i].property;
    }
    out->length = static_cast<TT_ULong>(n);
    out->allocated = static_cast<TT_ULong>(n);
    out->string = glyphs;
    out->properties = properties;
    // The output is filled in both cases. A run that changed nothing still returns the copied
    // string, but with TT_Err_GSUB_No_Substitution.
    return a.substitutions != 0 ? TT_Err_Ok : TT_Err_GSUB_No_Substitution;
  });
}
