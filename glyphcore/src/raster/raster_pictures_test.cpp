// Every glyph of three DejaVu fonts at 13, 40 and 533 pixels per em, in gray,
// in 1-bit and in 1-bit with drop-out control, checked against the pictures
// recorded in testdata/pictures.txt: a 64-bit FNV-1a hash per glyph over the
// exact bytes of all nine pictures. Any change of any pixel of any of them
// shows up as the glyph whose hash differs.
//
// To record the pictures anew (only after a change meant to alter them), run
//   QM_WRITE_PICTURES=1 raster_pictures_test
// which rewrites the file in the source tree instead of comparing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "raster/glyf_outlines.h"
#include "raster/raster.h"

namespace glyphcore::raster {
namespace {

const char* const kFonts[] = {"DejaVuSans.ttf", "DejaVuSansMono.ttf", "DejaVuSerif.ttf"};
const int kSizes[] = {13, 40, 533};
const uint8_t kPalette[5] = {0, 1, 2, 3, 4};
// Drop-out rules taken in turn by glyph index: simple, smart, and both
// without stubs.
const uint8_t kDropoutModes[] = {1, 2, 5, 6};

std::string PicturesPath() { return std::string(RASTER_TESTDATA_DIR) + "/pictures.txt"; }
std::string FontPath(const char* file) { return std::string("/usr/share/fonts/truetype/dejavu/") + file; }

class Fnv {
 public:
  void Add(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      hash_ ^= p[i];
      hash_ *= 0x100000001b3ull;
    }
  }
  void Add32(uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    Add(b, 4);
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

// A cleared raster of the size and shift the glyphs of one size are drawn
// with: at 533 pixels per em the rendering timer's 640 x 450 with the origin
// moved by (160, 112.5), which cuts the larger glyphs; smaller sizes get
// room for the whole glyph, the origin off the pixel grid.
struct Canvas {
  Canvas(int ppem, bool gray) {
    const int w = ppem == 533 ? 640 : 5 * ppem;
    const int h = ppem == 533 ? 450 : 4 * ppem;
    t.rows = h;
    t.width = w;
    t.pitch = gray ? w : (w + 7) / 8;
    t.direction = 1;
    t.size = t.rows * t.pitch;
    bits.assign(static_cast<size_t>(t.size), 0);
    t.bits = bits.data();
    dx = ppem == 533 ? 160 * 64 : ppem * 96 + 21;
    dy = ppem == 533 ? 112 * 64 + 32 : ppem * 64 + 32;
  }

  // Hashes the rows that hold anything (with their numbers) and clears them.
  void HashAndClear(Fnv& fnv) {
    const size_t pitch = static_cast<size_t>(t.pitch);
    for (int32_t y = 0; y < t.rows; ++y) {
      uint8_t* row = bits.data() + static_cast<size_t>(y) * pitch;
      bool any = false;
      for (size_t i = 0; i < pitch && !any; ++i) any = row[i] != 0;
      if (!any) continue;
      fnv.Add32(static_cast<uint32_t>(y));
      fnv.Add(row, pitch);
      std::memset(row, 0, pitch);
    }
    fnv.Add32(0xFFFFFFFFu);  // ends the picture
  }

  std::vector<uint8_t> bits;
  RasterTarget t{};
  TT_F26Dot6 dx = 0, dy = 0;
};

// The hash of a whole file, telling which version of a font the pictures
// were recorded from; 0 when it cannot be read.
uint64_t FileHash(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return 0;
  Fnv fnv;
  fnv.Add(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return fnv.value();
}

std::string Hex(uint64_t v) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(v));
  return hex;
}

// Glyph index -> hash over its nine pictures, for one font.
std::map<uint16_t, uint64_t> HashFont(const std::string& file) {
  const testing::GlyfFont font(FontPath(file.c_str()));
  EXPECT_TRUE(font.ok()) << file;
  std::map<uint16_t, Fnv> hashes;
  Rasterizer rz;
  for (int ppem : kSizes) {
    Canvas gray(ppem, true), mono(ppem, false), dropout(ppem, false);
    // 533 stands for 400 points at 96 dpi.
    for (testing::GlyfOutline& g : font.Glyphs(ppem == 533 ? 400.0 * 96 / 72 : ppem, true)) {
      Fnv& fnv = hashes[g.index];
      TT_Outline o = g.Outline();
      EXPECT_EQ(rz.RenderGray(o, gray.dx, gray.dy, gray.t, kPalette), TT_Err_Ok) << file << " glyph " << g.index;
      gray.HashAndClear(fnv);
      EXPECT_EQ(rz.RenderMono(o, mono.dx, mono.dy, mono.t), TT_Err_Ok) << file << " glyph " << g.index;
      mono.HashAndClear(fnv);
      o.second_pass = true;
      o.dropout_mode = kDropoutModes[g.index % 4];
      EXPECT_EQ(rz.RenderMono(o, dropout.dx, dropout.dy, dropout.t), TT_Err_Ok) << file << " glyph " << g.index;
      dropout.HashAndClear(fnv);
    }
  }
  std::map<uint16_t, uint64_t> out;
  for (const auto& [index, fnv] : hashes) out[index] = fnv.value();
  return out;
}

struct Recorded {
  std::map<std::string, uint64_t> files;  // "font hash" lines: the font files' hashes
  std::map<std::string, std::map<uint16_t, uint64_t>> glyphs;  // "font glyph hash" lines
};

Recorded ReadPictures() {
  Recorded out;
  std::ifstream in(PicturesPath());
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string font, second, third;
    if (!(fields >> font >> second)) continue;
    if (fields >> third) {
      out.glyphs[font][static_cast<uint16_t>(std::stoul(second))] = std::stoull(third, nullptr, 16);
    } else {
      out.files[font] = std::stoull(second, nullptr, 16);
    }
  }
  return out;
}

TEST(RasterPictures, EveryDejaVuGlyphAsRecorded) {
  if (std::getenv("QM_WRITE_PICTURES") != nullptr) {
    std::ofstream out(PicturesPath());
    out << "# Scan converter pictures: per glyph, a 64-bit FNV-1a hash of its gray, 1-bit and\n"
           "# 1-bit drop-out pictures at 13, 40 and 533 pixels per em (raster_pictures_test.cpp).\n";
    for (const char* file : kFonts) out << file << ' ' << Hex(FileHash(FontPath(file))) << '\n';
    for (const char* file : kFonts) {
      for (const auto& [index, hash] : HashFont(file)) out << file << ' ' << index << ' ' << Hex(hash) << '\n';
    }
    ASSERT_TRUE(out.good());
    GTEST_SKIP() << "pictures recorded in " << PicturesPath();
  }
  const Recorded recorded = ReadPictures();
  for (const char* file : kFonts) {
    SCOPED_TRACE(file);
    // Other versions of the fonts have other outlines: nothing to compare.
    const auto version = recorded.files.find(file);
    ASSERT_NE(version, recorded.files.end()) << "no font hash recorded";
    if (FileHash(FontPath(file)) != version->second) {
      GTEST_SKIP() << FontPath(file) << " is missing or not the version the pictures were recorded from";
    }
    const auto found = recorded.glyphs.find(file);
    ASSERT_NE(found, recorded.glyphs.end()) << "no pictures recorded";
    const auto& want = found->second;
    const auto got = HashFont(file);
    EXPECT_EQ(got.size(), want.size());
    int differing = 0;
    for (const auto& [index, hash] : got) {
      const auto w = want.find(index);
      if (w != want.end() && w->second == hash) continue;
      if (++differing <= 20) ADD_FAILURE() << "glyph " << index << " differs from its recorded pictures";
    }
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
}  // namespace glyphcore::raster
