// Shared by the GDEF and GSUB tests: the glyphs of the generated fixtures
// (make_otl_fixtures.py) written as text, and an engine with a font's GDEF
// and GSUB loaded.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "test_util.h"

namespace glyphcore_test {

// Glyph order of the fixtures: .notdef, space, a-z, A-Z, then these.
enum : TT_UShort {
  kAcute = 54, kGrave, kLigFI, kLigFFI, kLigEE, kAlt1, kAlt2, kAlt3, kComponent,
};

// Fixture glyphs as text: letters and space as themselves, ' for acute,
// ` for grave, and bracketed names for glyphs no character maps to.
inline std::vector<TT_UShort> Glyphs(const std::string& text) {
  std::vector<TT_UShort> out;
  for (char c : text) {
    if (c == ' ') out.push_back(1);
    else if (c >= 'a' && c <= 'z') out.push_back(static_cast<TT_UShort>(2 + c - 'a'));
    else if (c >= 'A' && c <= 'Z') out.push_back(static_cast<TT_UShort>(28 + c - 'A'));
    else if (c == '\'') out.push_back(kAcute);
    else if (c == '`') out.push_back(kGrave);
    else ADD_FAILURE() << "no glyph for " << c;
  }
  return out;
}

inline std::string Text(const std::vector<TT_UShort>& glyphs) {
  static const char* kNames[] = {"'", "`", "[fi]", "[ffi]", "[ee]", "[a1]", "[a2]", "[a3]", "[c]"};
  std::string out;
  for (TT_UShort g : glyphs) {
    if (g == 1) out += ' ';
    else if (g >= 2 && g < 28) out += static_cast<char>('a' + g - 2);
    else if (g >= 28 && g < 54) out += static_cast<char>('A' + g - 28);
    else if (g >= kAcute && g <= kComponent) out += kNames[g - kAcute];
    else out += "[" + std::to_string(g) + "]";
  }
  return out;
}

inline constexpr TT_ULong Tag(const char (&t)[5]) {
  return TT_ULong(uint8_t(t[0])) << 24 | TT_ULong(uint8_t(t[1])) << 16 | TT_ULong(uint8_t(t[2])) << 8 |
         uint8_t(t[3]);
}

struct Applied {
  TT_Error error = -1;
  std::vector<TT_UShort> glyphs;
  std::vector<TT_UShort> properties;
};

class OtlTest : public EngineTest {
 protected:
  // Opens the font and loads its GDEF (when it has one) and GSUB.
  void OpenOtl(const std::string& path) {
    Open(path);
    gdef_error = TT_Load_GDEF_Table(face, &gdef);
    ASSERT_TRUE(gdef_error == TT_Err_Ok || gdef_error == TT_Err_Table_Missing) << gdef_error;
    ASSERT_EQ(TT_Load_GSUB_Table(face, &gsub, &gdef), TT_Err_Ok);
  }

  // Selects each feature in the default language system of the script and
  // adds it with the mask.
  void AddFeatures(const std::vector<std::pair<std::string, TT_UShort>>& features, TT_ULong script = Tag("latn")) {
    TT_UShort s = 0;
    ASSERT_EQ(TT_GSUB_Select_Script(&gsub, script, &s), TT_Err_Ok);
    for (const auto& [tag, mask] : features) {
      TT_ULong t = 0;
      for (char c : (tag + "    ").substr(0, 4)) t = t << 8 | uint8_t(c);
      TT_UShort f = 0;
      ASSERT_EQ(TT_GSUB_Select_Feature(&gsub, t, s, 0xFFFF, &f), TT_Err_Ok) << tag;
      ASSERT_EQ(TT_GSUB_Add_Feature(&gsub, f, mask), TT_Err_Ok) << tag;
    }
  }

  Applied Apply(const std::vector<TT_UShort>& glyphs, std::vector<TT_UShort> properties = {}) {
    properties.resize(glyphs.size());
    std::vector<TT_UShort> in_glyphs(glyphs);
    TT_GSUB_String in{static_cast<TT_ULong>(glyphs.size()), 0, 0, in_glyphs.data(), properties.data()};
    TT_GSUB_String out{};
    Applied a;
    a.error = TT_GSUB_Apply_String(&gsub, &in, &out);
    if (out.string != nullptr) {
      a.glyphs.assign(out.string, out.string + out.length);
      a.properties.assign(out.properties, out.properties + out.length);
    }
    std::free(out.string);
    std::free(out.properties);
    return a;
  }

  TT_GDEF gdef{};
  TT_GSUB gsub{};
  TT_Error gdef_error = TT_Err_Ok;
};

}  // namespace glyphcore_test
