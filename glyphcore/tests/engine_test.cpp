// Engine life cycle and handle checking.
#include <cstring>

#include "test_util.h"

using namespace glyphcore_test;

TEST(Handles, NeverMadeHandlesAreRefused) {
  // Value-initialised handles hold zero and were never issued, so each call refuses them;
  // TT_Char_Index has no error return and reports glyph 0 instead.
  TT_Engine engine{};
  TT_Face face{};
  TT_Instance instance{};
  TT_Glyph glyph{};
  TT_CharMap map{};
  TT_Face_Properties props;
  EXPECT_EQ(TT_Done_Quillmark(engine), TT_Err_Invalid_Handle);
  EXPECT_EQ(TT_Open_Face(engine, Fixture("simple.ttf").c_str(), &face), TT_Err_Invalid_Handle);
  EXPECT_EQ(TT_Get_Face_Properties(face, &props), TT_Err_Invalid_Handle);
  EXPECT_EQ(TT_New_Instance(face, &instance), TT_Err_Invalid_Handle);
  EXPECT_EQ(TT_Load_Glyph(instance, glyph, 0, 3), TT_Err_Invalid_Handle);
  EXPECT_EQ(TT_Char_Index(map, 65), 0);
  // Arbitrary words, not only zero.
  for (uintptr_t z : {uintptr_t{1}, uintptr_t{0x12345}, ~uintptr_t{0}, uintptr_t{0x100000001}}) {
    EXPECT_EQ(TT_Close_Face(TT_Face{z}), TT_Err_Invalid_Handle);
    EXPECT_EQ(TT_Done_Glyph(TT_Glyph{z}), TT_Err_Invalid_Handle);
  }
}

TEST(Handles, StaleAndWrongKindHandlesAreRefused) {
  TT_Engine engine;
  ASSERT_EQ(TT_Init_Quillmark(&engine), TT_Err_Ok);
  TT_Face face;
  ASSERT_EQ(TT_Open_Face(engine, Fixture("simple.ttf").c_str(), &face), TT_Err_Ok);
  TT_Instance instance;
  TT_Glyph glyph;
  TT_CharMap map;
  ASSERT_EQ(TT_New_Instance(face, &instance), TT_Err_Ok);
  ASSERT_EQ(TT_New_Glyph(face, &glyph), TT_Err_Ok);
  ASSERT_EQ(TT_Get_CharMap(face, 0, &map), TT_Err_Ok);
  // A sound load first, so the refusals below come from the closed face and not from the
  // arguments.
  EXPECT_EQ(TT_Load_Glyph(instance, glyph, 2, 3), TT_Err_Ok);
  // A face handle is not an instance handle.
  EXPECT_EQ(TT_Set_Instance_CharSize(TT_Instance{face.z}, 640), TT_Err_Invalid_Handle);

  // Closing the face ends its instance, glyph and map.
  ASSERT_EQ(TT_Close_Face(face), TT_Err_Ok);
  // A second close of the same handle is refused rather than releasing twice.
  EXPECT_EQ(TT_Close_Face(face), TT_Err_Invalid_Handle);
  EXPECT_EQ(TT_Load_Glyph(instance, glyph, 2, 3), TT_Err_Invalid_Handle);
  EXPECT_EQ(TT_Char_Index(map, 0x41), 0);

  // A new face reusing the released slots does not revive the old handles.
  TT_Face again;
  ASSERT_EQ(TT_Open_Face(engine, Fixture("simple.ttf").c_str(), &again), TT_Err_Ok);
  TT_Glyph glyph2;
  ASSERT_EQ(TT_New_Glyph(again, &glyph2), TT_Err_Ok);
  EXPECT_NE(again.z, face.z);
  // The old glyph handle stays dead even though the new face now owns a glyph.
  EXPECT_EQ(TT_Done_Glyph(glyph), TT_Err_Invalid_Handle);

  // Ending the engine invalidates every handle it issued, and ending it a second time is itself
  // refused.
  ASSERT_EQ(TT_Done_Quillmark(engine), TT_Err_Ok);
  EXPECT_EQ(TT_Done_Glyph(glyph2), TT_Err_Invalid_Handle);
  EXPECT_EQ(TT_Close_Face(again), TT_Err_Invalid_Handle);
  EXPECT_EQ(TT_Done_Quillmark(engine), TT_Err_Invalid_Handle);
}

TEST(Handles, InstanceAndGlyphMustShareTheFace) {
  TT_Engine engine;
  ASSERT_EQ(TT_Init_Quillmark(&engine), TT_Err_Ok);
  TT_Face a, b;
  ASSERT_EQ(TT_Open_Face(engine, Fixture("simple.ttf").c_str(), &a), TT_Err_Ok);
  ASSERT_EQ(TT_Open_Face(engine, Fixture("simple.ttf").c_str(), &b), TT_Err_Ok);
  TT_Instance instance;
  TT_Glyph glyph;
  ASSERT_EQ(TT_New_Instance(a, &instance), TT_Err_Ok);
  ASSERT_EQ(TT_New_Glyph(b, &glyph), TT_Err_Ok);
  // Both faces come from one file, yet an instance and a glyph of different faces are refused.
  EXPECT_EQ(TT_Load_Glyph(instance, glyph, 2, 3), TT_Err_Mismatched_Handles);
  // Its result is ignored; the call is cleanup.
  TT_Done_Quillmark(engine);
}

TEST(Handles, DoneReleasesOutlinesOfTheLastEngine) {
  TT_Engine engine;
  ASSERT_EQ(TT_Init_Quillmark(&engine), TT_Err_Ok);
  TT_Outline kept{};
  // The outline is made without naming an engine, yet the engine's Done must still release it.
  ASSERT_EQ(TT_New_Outline(10, 2, &kept), TT_Err_Ok);
  TT_Done_Quillmark(engine);
  // Its arrays are gone (the sanitizer build would see a leak otherwise);
  // releasing it again is refused, not a double free.
  EXPECT_EQ(TT_Done_Outline(&kept), TT_Err_Invalid_Outline);
}

TEST(Engine, NullArgumentsAndPalette) {
  // A null out-pointer is refused before any engine exists.
  EXPECT_EQ(TT_Init_Quillmark(nullptr), TT_Err_Invalid_Argument);
  TT_Engine engine;
  ASSERT_EQ(TT_Init_Quillmark(&engine), TT_Err_Ok);
  EXPECT_EQ(TT_Set_Raster_Gray_Palette(engine, nullptr), TT_Err_Invalid_Argument);
  const uint8_t palette[5] = {0, 23, 27, 29, 31};
  // A five-entry palette is accepted once the pointer is non-null.
  EXPECT_EQ(TT_Set_Raster_Gray_Palette(engine, palette), TT_Err_Ok);
  TT_Face face;
  EXPECT_EQ(TT_Open_Face(engine, nullptr, &face), TT_Err_Invalid_Argument);
  EXPECT_EQ(TT_Open_Face(engine, Fixture("simple.ttf").c_str(), nullptr), TT_Err_Invalid_Argument);
  TT_Done_Quillmark(engine);
}

TEST(Errors, EveryCodeHasItsOwnMessage) {
  const TT_Error codes[] = {
      TT_Err_Ok, TT_Err_Invalid_Handle, TT_Err_Invalid_Argument, TT_Err_Unknown_File_Format,
      TT_Err_Invalid_Glyph_Index, TT_Err_Invalid_Face_Index, TT_Err_No_Glyph_Bitmap,
      TT_Err_Invalid_CharMap_Index, TT_Err_Could_Not_Open_File, TT_Err_File_Read_Error,
      TT_Err_Table_Missing, TT_Err_Required_Table_Missing, TT_Err_Damaged_Table, TT_Err_Damaged_Glyph,
      TT_Err_Composite_Too_Deep, TT_Err_Invalid_Size, TT_Err_Invalid_Outline, TT_Err_Invalid_Target,
      TT_Err_Out_Of_Memory, TT_Err_Raster_Overflow, TT_Err_No_Strike, TT_Err_Extension_Not_Initialized,
      TT_Err_Unsupported_CharMap_Format, TT_Err_Mismatched_Handles, TT_Err_Composite_Too_Large,
      TT_Err_GSUB_No_Substitution};
  std::vector<std::string> seen;
  for (TT_Error c : codes) {
    // Each message must differ from the fallback text and from every earlier message; the pairwise
    // check is quadratic, but the list holds only 26 codes.
    std::string text = TT_Error_String(c);
    EXPECT_NE(text, "unknown error") << c;
    for (const std::string& s : seen) EXPECT_NE(text, s) << c;
    seen.push_back(text);
  }
  // An unassigned number gets the fallback text, which is why no listed code may return it.
  EXPECT_STREQ(TT_Error_String(0x7777), "unknown error");
  // The numbers programs test by value.
  EXPECT_EQ(TT_Err_No_Glyph_Bitmap, 6);
  EXPECT_EQ(TT_Err_Could_Not_Open_File, 8);
  EXPECT_EQ(TT_Err_Table_Missing, 0x0A);
  EXPECT_EQ(TT_Err_GSUB_No_Substitution, 0x1002);
}
