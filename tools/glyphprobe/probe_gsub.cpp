// glyphprobe gsub: the glyphs of a text after substitution, with the script,
// language system and features selected and applied as featureline does at
// start-up:
//  - glyph classes: the font's GDEF, else the Arabic classes built from the
//    character map;
//  - no -L: the features of the script's default language system; with -L,
//    that language system's required feature (mask 0xFFFF) and features;
//  - masks by tag: "init" 4, "medi" 8, "fina" 2, "isol" 1, others 0xFFFF;
//  - alternates: the last one offered;
//  - -A: Arabic joining property words, else words 0.
// "error" is the application's result (0, or 4098 when nothing was
// substituted, also when nothing is selected to apply), 10 for a font
// without GSUB (the text's glyphs unchanged), or the code of a script,
// language system or feature the font lacks (no glyphs).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "arabic.h"
#include "probe.h"

namespace probe {

namespace {

TT_ULong MakeTag(const char* text) {
  TT_ULong tag = 0;
  bool ended = false;
  for (int i = 0; i < 4; ++i) {
    if (text[i] == '\0') ended = true;
    tag = tag << 8 | (ended ? 0x20u : static_cast<unsigned char>(text[i]));
  }
  return tag;
}

TT_UShort MaskOf(TT_ULong tag) {
  switch (tag) {
    case 0x696E6974: return 4;  // init
    case 0x6D656469: return 8;  // medi
    case 0x66696E61: return 2;  // fina
    case 0x69736F6C: return 1;  // isol
    default: return 0xFFFF;
  }
}

TT_UShort ChooseLast(TT_ULong, TT_UShort, TT_UShort count, TT_UShort*, void*) {
  return static_cast<TT_UShort>(count - 1);
}

// UTF-8 to 16-bit codes; a malformed sequence, or a character past U+FFFF,
// becomes U+FFFD.
std::vector<uint16_t> DecodeUtf8(const std::string& s) {
  std::vector<uint16_t> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || s.size() - i <= static_cast<size_t>(extra)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t code = extra == 0 ? b : b & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c & 0xC0) != 0x80) ok = false;
      code = code << 6 | (c & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(code > 0xFFFF ? 0xFFFD : static_cast<uint16_t>(code));
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

void Print(TT_Error error, const TT_UShort* glyphs, size_t n) {
  std::printf("{\"error\": %d, \"glyphs\": [", error);
  for (size_t i = 0; i < n; ++i) std::printf("%s%u", i ? ", " : "", glyphs[i]);
  std::printf("]}\n");
}

}  // namespace

int Gsub(const Options& o) {
  if (o.operands.size() != 2) Usage("gsub takes a font and a text");
  const std::vector<const char*> scripts = o.Values("S");
  if (scripts.empty()) Usage("gsub needs -S SCRIPT");
  const std::vector<const char*> languages = o.Values("L");
  const std::vector<const char*> features = o.Values("F");
  const TT_ULong script_tag = MakeTag(scripts.back());
  const TT_ULong language_tag = languages.empty() ? 0 : MakeTag(languages.back());
  const std::vector<uint16_t> codes = DecodeUtf8(o.operands[1]);
  if (codes.size() > 0xFFFF) Usage("text too long");

  Font f = OpenFont(o.operands[0], o.collection_index);
  const std::string font = o.operands[0];
  auto fail = [&](const char* what, TT_Error e) {
    Fail(std::string(what) + " " + font + ": " + TT_Error_String(e) + " (" + Hex(e) + ")");
  };
  TT_Error e = TT_Init_GDEF_Extension(f.engine);
  if (e == TT_Err_Ok) e = TT_Init_GSUB_Extension(f.engine);
  if (e != TT_Err_Ok) fail("cannot start the extensions for", e);

  TT_CharMap map{};
  bool found = false;
  for (int pass = 0; pass < 2 && !found; ++pass) {
    for (TT_UShort i = 0; i < f.props.num_charmaps && !found; ++i) {
      TT_UShort platform = 0, encoding = 0;
      TT_Get_CharMap_ID(f.face, i, &platform, &encoding);
      if (pass == 0 ? (platform == 3 && encoding == 1) : (platform == 0 && encoding == 0))
        found = TT_Get_CharMap(f.face, i, &map) == TT_Err_Ok;
    }
  }
  if (!found) Fail("no Unicode character map in " + font);

  TT_GDEF gdef{};
  TT_GDEF* place = &gdef;
  e = TT_Load_GDEF_Table(f.face, &gdef);
  if (e == TT_Err_Table_Missing)
    BuildArabicClasses(map, f.props.num_glyphs, &place);
  else if (e != TT_Err_Ok)
    fail("cannot load GDEF of", e);

  std::vector<TT_UShort> glyphs(codes.size()), properties(codes.size(), 0);
  for (size_t i = 0; i < codes.size(); ++i) glyphs[i] = TT_Char_Index(map, codes[i]);
  if (o.Has("A") && !codes.empty())
    AssignJoiningProperties(codes.data(), properties.data(), static_cast<int32_t>(codes.size()));

  TT_GSUB gsub{};
  e = TT_Load_GSUB_Table(f.face, &gsub, place);
  if (e == TT_Err_Table_Missing) {
    Print(e, glyphs.data(), glyphs.size());
    TT_Done_Quillmark(f.engine);
    return 0;
  }
  if (e != TT_Err_Ok) fail("cannot load GSUB of", e);
  TT_GSUB_Clear_Features(&gsub);
  bool in_use = !features.empty() || language_tag != 0;

  auto select = [&]() -> TT_Error {
    TT_UShort script = 0, language = 0xFFFF, required = 0xFFFF;
    TT_Error err = TT_GSUB_Select_Script(&gsub, script_tag, &script);
    if (err != TT_Err_Ok) return err;
    if (language_tag != 0) {
      err = TT_GSUB_Select_Language(&gsub, language_tag, script, &language, &required);
      if (err != TT_Err_Ok) return err;
    }
    std::vector<TT_UShort> indices(features.size());
    for (size_t i = 0; i < features.size(); ++i) {
      err = TT_GSUB_Select_Feature(&gsub, MakeTag(features[i]), script, language, &indices[i]);
      if (err != TT_Err_Ok) return err;
    }
    if (required != 0xFFFF)
      TT_GSUB_Add_Feature(&gsub, required, 0xFFFF);
    else if (features.empty())
      in_use = false;
    for (size_t i = 0; i < features.size(); ++i) TT_GSUB_Add_Feature(&gsub, indices[i], MaskOf(MakeTag(features[i])));
    return TT_GSUB_Register_Alternate_Function(&gsub, ChooseLast, nullptr);
  };
  if (in_use) {
    e = select();
    if (e != TT_Err_Ok) {
      Print(e, nullptr, 0);
      TT_Done_Quillmark(f.engine);
      return 0;
    }
  }
  if (!in_use) {
    Print(TT_Err_GSUB_No_Substitution, glyphs.data(), glyphs.size());
  } else {
    TT_GSUB_String in{static_cast<TT_ULong>(glyphs.size()), 0, 0, glyphs.data(), properties.data()};
    TT_GSUB_String out{};
    e = TT_GSUB_Apply_String(&gsub, &in, &out);
    if (e == TT_Err_Ok || e == TT_Err_GSUB_No_Substitution)
      Print(e, out.string, out.length);
    else
      Print(e, nullptr, 0);
    std::free(out.string);
    std::free(out.properties);
  }
  TT_Done_Quillmark(f.engine);
  return 0;
}

}  // namespace probe
