// Shared by the engine tests: fixture paths and an engine that ends itself.
#pragma once

#include <glyphcore/glyphcore.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace glyphcore_test {

inline std::string SourceDir() {
  const char* dir = std::getenv("QM_SOURCE_DIR");
  return dir ? dir : ".";
}

inline std::string Fixture(const std::string& name) { return SourceDir() + "/glyphcore/testdata/" + name; }

inline const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Offset of a table in a font's bytes, from its directory (0 when absent).
inline size_t TableOffset(const std::vector<uint8_t>& font, const char* tag) {
  const int num_tables = font[4] << 8 | font[5];
  for (int i = 0; i < num_tables; ++i) {
    const uint8_t* rec = &font[12 + 16 * static_cast<size_t>(i)];
    if (std::equal(rec, rec + 4, tag))
      return size_t{rec[8]} << 24 | size_t{rec[9]} << 16 | size_t{rec[10]} << 8 | rec[11];
  }
  return 0;
}

inline void PutU16(std::vector<uint8_t>& font, size_t at, uint16_t v) {
  font[at] = static_cast<uint8_t>(v >> 8);
  font[at + 1] = static_cast<uint8_t>(v);
}

// An engine for one test; the face, instance and glyph are opened by
// Open() and released with the engine.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(TT_Init_Quillmark(&engine), TT_Err_Ok); }
  void TearDown() override { TT_Done_Quillmark(engine); }

  void Open(const std::string& path, uint32_t index = 0) {
    ASSERT_EQ(TT_Open_Collection(engine, path.c_str(), index, &face), TT_Err_Ok) << path;
    ASSERT_EQ(TT_New_Instance(face, &instance), TT_Err_Ok);
    ASSERT_EQ(TT_New_Glyph(face, &glyph), TT_Err_Ok);
  }
  // ppem pixels per em: ppem points at 72 dpi.
  void SetPpem(int ppem) {
    ASSERT_EQ(TT_Set_Instance_Resolutions(instance, 72, 72), TT_Err_Ok);
    ASSERT_EQ(TT_Set_Instance_CharSize(instance, ppem * 64), TT_Err_Ok);
  }
  // Points of the loaded glyph as (x, y, on) triples.
  std::vector<std::vector<int32_t>> LoadedPoints() {
    TT_Outline o{};
    EXPECT_EQ(TT_Get_Glyph_Outline(glyph, &o), TT_Err_Ok);
    std::vector<std::vector<int32_t>> out;
    for (int i = 0; i < o.n_points; ++i) out.push_back({o.points[i].x, o.points[i].y, o.flags[i] & 1});
    return out;
  }

  TT_Engine engine{};
  TT_Face face{};
  TT_Instance instance{};
  TT_Glyph glyph{};
};

}  // namespace glyphcore_test
