// Embedded bitmaps: strikes, every index and image format, depths, the
// metrics of small and big records, composites, and damaged data.
#include "test_util.h"

using namespace glyphcore_test;

namespace {

// The image as rows of "." and "#", top row first; also checks that the
// spare bits after each row's last pixel are clear, because the frame
// draws whole bytes.
std::vector<std::string> Rows(const TT_SBit_Image& image) {
  std::vector<std::string> rows;
  const auto* bits = static_cast<const uint8_t*>(image.map.bits);
  EXPECT_EQ(image.map.direction, 0);
  EXPECT_EQ(image.map.pitch, (image.map.width + 7) / 8);
  EXPECT_EQ(image.map.size, image.map.rows * image.map.pitch);
  for (int32_t y = 0; y < image.map.rows; ++y) {
    const uint8_t* row = bits + y * image.map.pitch;
    std::string line;
    for (int32_t x = 0; x < image.map.pitch * 8; ++x) {
      const bool set = row[x >> 3] & (0x80 >> (x & 7));
      if (x < image.map.width)
        line += set ? '#' : '.';
      else
        EXPECT_FALSE(set) << "spare bit " << x << " of row " << y;
    }
    rows.push_back(line);
  }
  return rows;
}

std::vector<int32_t> Words(const TT_Big_Glyph_Metrics& m) {
  const auto* w = reinterpret_cast<const int32_t*>(&m);
  return std::vector<int32_t>(w, w + 14);
}

class SBitTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(TT_Init_SBit_Extension(engine), TT_Err_Ok);
    ASSERT_EQ(TT_New_SBit_Image(&image), TT_Err_Ok);
  }
  void TearDown() override {
    EXPECT_EQ(TT_Done_SBit_Image(image), TT_Err_Ok);
    EngineTest::TearDown();
  }
  TT_Error Load(int glyph_index) {
    return TT_Load_Glyph_Bitmap(face, instance, static_cast<TT_UShort>(glyph_index), image);
  }

  TT_SBit_Image* image = nullptr;
};

TEST_F(SBitTest, FaceListsItsStrikes) {
  Open(Fixture("sbit.ttf"));
  TT_EBLC table;
  ASSERT_EQ(TT_Get_Face_Bitmaps(face, &table), TT_Err_Ok);
  ASSERT_EQ(table.num_strikes, 4u);
  const int ppem[] = {12, 16, 20, 24}, depth[] = {1, 8, 2, 4}, flags[] = {1, 2, 1, 1}, ranges[] = {11, 4, 1, 1};
  for (int i = 0; i < 4; ++i) {
    const TT_SBit_Strike& s = table.strikes[i];
    EXPECT_EQ(s.x_ppem, ppem[i]);
    EXPECT_EQ(s.y_ppem, ppem[i]);
    EXPECT_EQ(s.bit_depth, depth[i]);
    EXPECT_EQ(s.flags, flags[i]);
    EXPECT_EQ(s.num_ranges, static_cast<uint32_t>(ranges[i]));
  }
  const TT_SBit_Strike& s = table.strikes[0];
  EXPECT_EQ(s.start_glyph, 1);
  EXPECT_EQ(s.end_glyph, 20);
  EXPECT_EQ(s.hori.ascender, 10);
  EXPECT_EQ(s.hori.descender, -2);
  const uint16_t formats[][4] = {{1, 3, 1, 1}, {4, 5, 3, 2}, {6, 7, 2, 5}, {8, 10, 4, 6}, {11, 13, 5, 5}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(s.ranges[i].first_glyph, formats[i][0]);
    EXPECT_EQ(s.ranges[i].last_glyph, formats[i][1]);
    EXPECT_EQ(s.ranges[i].index_format, formats[i][2]);
    EXPECT_EQ(s.ranges[i].image_format, formats[i][3]);
  }
}

TEST_F(SBitTest, FontWithoutBitmaps) {
  Open(Fixture("simple.ttf"));
  TT_EBLC table;
  EXPECT_EQ(TT_Get_Face_Bitmaps(face, &table), TT_Err_Table_Missing);
  EXPECT_EQ(table.num_strikes, 0u);
  TT_SBit_Strike strike;
  EXPECT_EQ(TT_Get_SBit_Strike(face, instance, &strike), TT_Err_No_Strike);
  EXPECT_EQ(Load(1), TT_Err_No_Strike);
}

TEST_F(SBitTest, StrikeMustMatchThePixelsPerEm) {
  Open(Fixture("sbit.ttf"));
  TT_SBit_Strike strike;
  for (int ppem : {12, 16, 20, 24}) {
    SetPpem(ppem);
    ASSERT_EQ(TT_Get_SBit_Strike(face, instance, &strike), TT_Err_Ok) << ppem;
    EXPECT_EQ(strike.x_ppem, ppem);
  }
  for (int ppem : {11, 13, 255}) {
    SetPpem(ppem);
    EXPECT_EQ(TT_Get_SBit_Strike(face, instance, &strike), TT_Err_No_Strike) << ppem;
    EXPECT_EQ(Load(1), TT_Err_No_Strike) << ppem;
  }
  // 12 pixels one way and 24 the other.
  ASSERT_EQ(TT_Set_Instance_Resolutions(instance, 72, 144), TT_Err_Ok);
  ASSERT_EQ(TT_Set_Instance_CharSize(instance, 12 * 64), TT_Err_Ok);
  EXPECT_EQ(TT_Get_SBit_Strike(face, instance, &strike), TT_Err_No_Strike);
}

struct ImageCase {
  int glyph;
  TT_Error error;
  std::vector<std::string> rows;
};

TEST_F(SBitTest, EveryIndexAndImageFormatAt1Bit) {
  Open(Fixture("sbit.ttf"));
  SetPpem(12);
  const std::vector<std::string> p1 = {"#...#", ".#.#.", "..#.."};
  const std::vector<std::string> p2 = {"##........", ".........#"};
  const std::vector<std::string> p3 = {"###", "#.#", "###"};
  const ImageCase cases[] = {
      {1, TT_Err_Ok, p1},                    // index 1, image 1: small metrics, lines on bytes
      {2, TT_Err_Ok, p2},                    // two bytes a line
      {3, TT_Err_No_Glyph_Bitmap, {}},       // an empty entry inside the range
      {4, TT_Err_Ok, p1},                    // index 3, image 2: small metrics, one run of bits
      {5, TT_Err_Ok, p3},
      {6, TT_Err_Ok, p3},                    // index 2, image 5: metrics in the index
      {7, TT_Err_Ok, {".#.", "#.#", ".#."}},
      {8, TT_Err_Ok, p2},                    // index 4, image 6: big metrics, lines on bytes
      {9, TT_Err_No_Glyph_Bitmap, {}},       // not listed
      {10, TT_Err_Ok, p1},
      {11, TT_Err_Ok, p3},                   // index 5, image 5
      {12, TT_Err_No_Glyph_Bitmap, {}},
      {13, TT_Err_Ok, {"#.#", ".#.", "#.#"}},
      {14, TT_Err_Ok, p2},                   // index 1, image 7: big metrics, one run of bits
      // Image 8: glyphs 6 and 5 put together.
      {15, TT_Err_Ok, {"###.....", "#.#.###.", "###.#.#.", "....###."}},
      // Image 9: glyph 15 nested, and glyph 11 cut off at the right and bottom.
      {16, TT_Err_Ok, {"###.......", "#.#.###...", "###.#.#...", "....###.##", "........#."}},
      {17, TT_Err_Composite_Too_Deep, {}},   // includes itself
      {18, TT_Err_Damaged_Bitmap, {}},       // 8 x 8 pixels in two bytes
      {19, TT_Err_Damaged_Bitmap, {}},       // a component without a bitmap
      {20, TT_Err_Unsupported_Bitmap_Format, {}},
      {21, TT_Err_No_Glyph_Bitmap, {}},      // past every range
      {0, TT_Err_No_Glyph_Bitmap, {}},
  };
  for (const ImageCase& c : cases) {
    ASSERT_EQ(Load(c.glyph), c.error) << "glyph " << c.glyph;
    EXPECT_EQ(Rows(*image), c.rows) << "glyph " << c.glyph;
    if (c.error == TT_Err_Ok) {
      EXPECT_EQ(image->bit_depth, 1);
    }
  }
  EXPECT_EQ(Load(24), TT_Err_Invalid_Glyph_Index);
  EXPECT_EQ(image->map.rows, 0);
}

TEST_F(SBitTest, DeeperStrikesBecomeOneBit) {
  Open(Fixture("sbit.ttf"));
  struct DepthCase {
    int ppem;
    int glyph;
    int depth;
    std::vector<std::string> rows;
  };
  const DepthCase cases[] = {
      {16, 1, 8, {"..#", "##."}},  // 0 127 128 / 255 200 1: set from 128
      {16, 6, 8, {"#.#"}},
      {16, 7, 8, {".#."}},
      {16, 8, 8, {"#.", ".#"}},
      {16, 15, 8, {"..#.", "###.", "...#"}},
      {20, 1, 2, {"..##", "##.."}},  // 0 1 2 3: set from 2
      {24, 1, 4, {".##", ".#."}},    // 7 8 15 / 0 9 1: set from 8
  };
  for (const DepthCase& c : cases) {
    SetPpem(c.ppem);
    ASSERT_EQ(Load(c.glyph), TT_Err_Ok) << c.ppem << " " << c.glyph;
    EXPECT_EQ(image->bit_depth, c.depth);
    EXPECT_EQ(Rows(*image), c.rows) << c.ppem << " " << c.glyph;
  }
}

TEST_F(SBitTest, MetricsIn26Dot6) {
  Open(Fixture("sbit.ttf"));
  SetPpem(12);
  // Small horizontal metrics (5 x 3, bearing 0, 8, advance 6): the vertical
  // ones come from the strike's line (ascender 10, descender -2).
  ASSERT_EQ(Load(1), TT_Err_Ok);
  EXPECT_EQ(Words(image->metrics),
            (std::vector<int32_t>{0, 320, 320, 512, 0, 512, -192, 128, 384, 768, 384, 768, 0, 0}));
  // Big metrics from the index (format 2) and from the image (format 6).
  ASSERT_EQ(Load(6), TT_Err_Ok);
  EXPECT_EQ(Words(image->metrics),
            (std::vector<int32_t>{0, 0, 192, 192, 0, 192, -128, 0, 256, 256, 256, 256, 0, 0}));
  ASSERT_EQ(Load(8), TT_Err_Ok);
  EXPECT_EQ(Words(image->metrics),
            (std::vector<int32_t>{64, 0, 704, 128, 64, 128, -320, 64, 704, 768, 704, 768, 0, 0}));
  // Small vertical metrics (3 x 2, bearing -1, 1, advance 4) in a strike
  // whose vertical line is 8 and -8 and horizontal ascender 12.
  SetPpem(16);
  ASSERT_EQ(Load(1), TT_Err_Ok);
  EXPECT_EQ(Words(image->metrics),
            (std::vector<int32_t>{448, 576, 640, 704, 448, 704, -64, 64, 1024, 256, 1024, 256, 0, 0}));
}

TEST_F(SBitTest, DamagedIndexFailsOnlyItsStrike) {
  Open(Fixture("damaged/sbit_index.ttf"));
  TT_EBLC table;
  ASSERT_EQ(TT_Get_Face_Bitmaps(face, &table), TT_Err_Ok);
  ASSERT_EQ(table.num_strikes, 4u);
  EXPECT_EQ(table.strikes[0].num_ranges, 0u);
  TT_SBit_Strike strike;
  SetPpem(12);
  EXPECT_EQ(TT_Get_SBit_Strike(face, instance, &strike), TT_Err_Damaged_Strike);
  for (int g : {1, 5, 21}) EXPECT_EQ(Load(g), TT_Err_Damaged_Strike) << g;
  SetPpem(16);
  EXPECT_EQ(TT_Get_SBit_Strike(face, instance, &strike), TT_Err_Ok);
  ASSERT_EQ(Load(1), TT_Err_Ok);
  EXPECT_EQ(Rows(*image), (std::vector<std::string>{"..#", "##."}));
}

TEST_F(SBitTest, AppleTablesShareTheFormat) {
  std::vector<uint8_t> font = ReadFile(Fixture("sbit.ttf"));
  // Rename 'EBLC' and 'EBDT' to 'bloc' and 'bdat' in the table directory.
  const int num_tables = font[4] << 8 | font[5];
  for (int i = 0; i < num_tables; ++i) {
    uint8_t* tag = &font[12 + 16 * static_cast<size_t>(i)];
    if (std::equal(tag, tag + 4, "EBLC")) std::copy_n("bloc", 4, tag);
    if (std::equal(tag, tag + 4, "EBDT")) std::copy_n("bdat", 4, tag);
  }
  ASSERT_EQ(TT_Open_Memory_Face(engine, font.data(), static_cast<TT_ULong>(font.size()), 0, &face), TT_Err_Ok);
  ASSERT_EQ(TT_New_Instance(face, &instance), TT_Err_Ok);
  SetPpem(12);
  ASSERT_EQ(Load(16), TT_Err_Ok);
  EXPECT_EQ(Rows(*image),
            (std::vector<std::string>{"###.......", "#.#.###...", "###.#.#...", "....###.##", "........#."}));
}

TEST_F(SBitTest, ImagesAndHandlesAreChecked) {
  Open(Fixture("sbit.ttf"));
  SetPpem(12);
  TT_SBit_Image own{};
  EXPECT_EQ(TT_Load_Glyph_Bitmap(face, instance, 1, &own), TT_Err_Invalid_Argument);
  EXPECT_EQ(TT_Load_Glyph_Bitmap(face, instance, 1, nullptr), TT_Err_Invalid_Argument);
  EXPECT_EQ(TT_Done_SBit_Image(&own), TT_Err_Invalid_Argument);
  EXPECT_EQ(TT_New_SBit_Image(nullptr), TT_Err_Invalid_Argument);
  TT_Face other{};
  ASSERT_EQ(TT_Open_Face(engine, Fixture("sbit.ttf").c_str(), &other), TT_Err_Ok);
  EXPECT_EQ(TT_Load_Glyph_Bitmap(other, instance, 1, image), TT_Err_Mismatched_Handles);
  TT_SBit_Strike strike;
  EXPECT_EQ(TT_Get_SBit_Strike(other, instance, &strike), TT_Err_Mismatched_Handles);
  EXPECT_EQ(TT_Get_Face_Bitmaps(TT_Face{}, nullptr), TT_Err_Invalid_Handle);
  // A failed load leaves an empty image with usable bits, not the last glyph.
  ASSERT_EQ(Load(16), TT_Err_Ok);
  EXPECT_EQ(Load(18), TT_Err_Damaged_Bitmap);
  EXPECT_EQ(image->map.rows, 0);
  EXPECT_NE(image->map.bits, nullptr);
  EXPECT_EQ(Words(image->metrics), std::vector<int32_t>(14, 0));
}

}  // namespace
