// Opens arbitrary bytes as a font and drives glyph classes and substitution
// as featureline does: GDEF (or a built class definition), GSUB, every
// script and language system the script list names with each feature it
// lists, added under the joining masks, and applied to a short string of
// glyphs with property words; then every feature index alone and all at
// once.
#include <glyphcore/glyphcore.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Enough of each list to reach every kind of path without letting one input
// run for long: every application is bounded by the engine's step budget.
constexpr int kScripts = 4;
constexpr int kLanguages = 3;
constexpr int kFeatures = 24;
constexpr TT_UShort kMasks[] = {0xFFFF, 1, 2, 4, 8};

// The tags the script list names, read from the raw bytes with every read
// checked: the engine's selection calls are then asked for real tags.
struct Bytes {
  const uint8_t* data;
  size_t size;
  bool U16(size_t at, uint32_t* v) const {
    if (at > size || size - at < 2) return false;
    *v = uint32_t{data[at]} << 8 | data[at + 1];
    return true;
  }
  bool U32(size_t at, uint32_t* v) const {
    uint32_t hi, lo;
    if (!U16(at, &hi) || !U16(at + 2, &lo)) return false;
    *v = hi << 16 | lo;
    return true;
  }
};

struct LangSys {
  uint32_t tag = 0;  // 0 for the default language system
  std::vector<uint32_t> features;
};
struct Script {
  uint32_t tag = 0;
  std::vector<LangSys> languages;
};

std::vector<Script> ReadScripts(const Bytes& file) {
  std::vector<Script> out;
  uint32_t tables, tag, offset = 0;
  if (!file.U16(4, &tables)) return out;
  for (uint32_t i = 0; i < tables && offset == 0; ++i)
    if (file.U32(12 + 16 * i, &tag) && tag == 0x47535542) file.U32(12 + 16 * i + 8, &offset);
  uint32_t script_list, feature_list, count;
  if (offset == 0 || !file.U16(offset + 4, &script_list) || !file.U16(offset + 6, &feature_list)) return out;
  const size_t sl = size_t{offset} + script_list, fl = size_t{offset} + feature_list;
  if (!file.U16(sl, &count)) return out;
  auto langsys = [&](size_t at, uint32_t lang_tag) {
    LangSys l;
    l.tag = lang_tag;
    uint32_t n, index, ftag;
    if (!file.U16(at + 4, &n)) return l;
    for (uint32_t k = 0; k < n && k < kFeatures; ++k)
      if (file.U16(at + 6 + 2 * k, &index) && file.U32(fl + 2 + 6 * size_t{index}, &ftag)) l.features.push_back(ftag);
    return l;
  };
  for (uint32_t i = 0; i < count && i < kScripts; ++i) {
    Script s;
    uint32_t so, dflt, langs, lo;
    if (!file.U32(sl + 2 + 6 * i, &s.tag) || !file.U16(sl + 2 + 6 * i + 4, &so)) break;
    const size_t st = sl + so;
    if (file.U16(st, &dflt) && dflt != 0) s.languages.push_back(langsys(st + dflt, 0));
    if (file.U16(st + 2, &langs))
      for (uint32_t k = 0; k < langs && k < kLanguages; ++k) {
        uint32_t ltag;
        if (file.U32(st + 4 + 6 * k, &ltag) && file.U16(st + 4 + 6 * k + 4, &lo)) s.languages.push_back(langsys(st + lo, ltag));
      }
    out.push_back(s);
  }
  return out;
}

TT_UShort ChooseLast(TT_ULong, TT_UShort, TT_UShort count, TT_UShort*, void*) {
  return static_cast<TT_UShort>(count - 1);
}

void Apply(TT_GSUB* gsub, std::vector<TT_UShort>& glyphs, std::vector<TT_UShort>& properties) {
  TT_GSUB_String in{static_cast<TT_ULong>(glyphs.size()), 0, 0, glyphs.data(), properties.data()};
  TT_GSUB_String out{};
  TT_GSUB_Apply_String(gsub, &in, &out);
  std::free(out.string);
  std::free(out.properties);
}

void Exercise(TT_Face face, const Bytes& file) {
  TT_Face_Properties p;
  if (TT_Get_Face_Properties(face, &p) != TT_Err_Ok) return;
  TT_GDEF gdef{};
  TT_UShort property;
  if (TT_Load_GDEF_Table(face, &gdef) == TT_Err_Table_Missing) {
    std::vector<TT_UShort> g, c;
    for (TT_UShort i = 1; i < p.num_glyphs && i < 64; i += 3) {
      g.push_back(i);
      c.push_back(static_cast<TT_UShort>(i % 5));
    }
    TT_GDEF_Build_ClassDefinition(&gdef, p.num_glyphs, static_cast<TT_UShort>(g.size()), g.data(), c.data());
  }
  for (uint32_t i = 0; i < 256 && i <= p.num_glyphs; ++i)
    TT_GDEF_Get_Glyph_Property(&gdef, static_cast<TT_UShort>(i), &property);

  TT_GSUB gsub{};
  if (TT_Load_GSUB_Table(face, &gsub, &gdef) != TT_Err_Ok) {
    TT_GSUB_Clear_Features(&gsub);
    return;
  }
  TT_GSUB_Register_Alternate_Function(&gsub, ChooseLast, nullptr);
  // A short string: glyphs spread over the font, with joining words.
  std::vector<TT_UShort> glyphs, properties;
  const TT_UShort words[] = {0, 0x0B, 0x07, 0x0D, 0x0E};
  for (uint32_t i = 0; i < 12; ++i) {
    glyphs.push_back(static_cast<TT_UShort>(p.num_glyphs ? (i * 7 + i / 3) % p.num_glyphs : i));
    properties.push_back(words[i % 5]);
  }

  for (const Script& s : ReadScripts(file)) {
    TT_UShort script;
    if (TT_GSUB_Select_Script(&gsub, s.tag, &script) != TT_Err_Ok) continue;
    for (const LangSys& l : s.languages) {
      TT_UShort language = 0xFFFF, required = 0xFFFF, feature;
      if (l.tag != 0 && TT_GSUB_Select_Language(&gsub, l.tag, script, &language, &required) != TT_Err_Ok) continue;
      TT_GSUB_Clear_Features(&gsub);
      if (required != 0xFFFF) TT_GSUB_Add_Feature(&gsub, required, 0xFFFF);
      int n = 0;
      for (uint32_t tag : l.features)
        if (TT_GSUB_Select_Feature(&gsub, tag, script, language, &feature) == TT_Err_Ok)
          TT_GSUB_Add_Feature(&gsub, feature, kMasks[n++ % 5]);
      Apply(&gsub, glyphs, properties);
    }
  }
  // Every feature index alone, then all of them together.
  TT_GSUB_Clear_Features(&gsub);
  for (TT_UShort f = 0; f < kFeatures; ++f) {
    TT_GSUB one{};
    if (TT_Load_GSUB_Table(face, &one, &gdef) != TT_Err_Ok) break;
    if (TT_GSUB_Add_Feature(&one, f, 0xFFFF) == TT_Err_GSUB_Invalid_Index) break;
    Apply(&one, glyphs, properties);
    TT_GSUB_Add_Feature(&gsub, f, kMasks[f % 5]);
  }
  Apply(&gsub, glyphs, properties);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  TT_Engine engine;
  if (TT_Init_Quillmark(&engine) != TT_Err_Ok) return 0;
  TT_Face face;
  if (TT_Init_GDEF_Extension(engine) == TT_Err_Ok && TT_Init_GSUB_Extension(engine) == TT_Err_Ok &&
      TT_Open_Memory_Face(engine, data, static_cast<TT_ULong>(size), 0, &face) == TT_Err_Ok) {
    Exercise(face, Bytes{data, size});
    TT_Close_Face(face);
  }
  TT_Done_Quillmark(engine);
  return 0;
}
