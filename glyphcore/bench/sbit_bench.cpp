// Embedded-bitmap speed, through the public interface.
//
//   BM_LoadStrike/16   every bitmap of the 1-bit 16 ppem strike of
//                      bench_sbit.ttf (599 glyphs of 10 x 16 pixels, lines
//                      on whole bytes), into one image
//   BM_LoadStrike/17   the same glyphs from the 8-bit 17 ppem strike (one
//                      run of bits), turned into 1 bit
#include <benchmark/benchmark.h>
#include <glyphcore/glyphcore.h>

#include <cstdlib>
#include <string>

namespace {

std::string BenchFont() {
  const char* dir = std::getenv("QM_SOURCE_DIR");
  return std::string(dir ? dir : QM_SOURCE_DIR_DEFAULT) + "/glyphcore/testdata/bench_sbit.ttf";
}

void BM_LoadStrike(benchmark::State& state) {
  TT_Engine engine{};
  TT_Face face{};
  TT_Instance instance{};
  TT_Face_Properties props{};
  TT_SBit_Image* image = nullptr;
  const auto ppem = static_cast<TT_UShort>(state.range(0));
  const std::string path = BenchFont();
  if (TT_Init_Quillmark(&engine) != TT_Err_Ok || TT_Init_SBit_Extension(engine) != TT_Err_Ok ||
      TT_Open_Face(engine, path.c_str(), &face) != TT_Err_Ok || TT_Get_Face_Properties(face, &props) != TT_Err_Ok ||
      TT_New_Instance(face, &instance) != TT_Err_Ok || TT_Set_Instance_Resolutions(instance, 72, 72) != TT_Err_Ok ||
      TT_Set_Instance_CharSize(instance, ppem * 64) != TT_Err_Ok || TT_New_SBit_Image(&image) != TT_Err_Ok) {
    TT_Done_Quillmark(engine);
    return state.SkipWithError(("cannot open " + path).c_str());
  }
  int64_t loaded = 0;
  for (auto _ : state) {
    for (int g = 1; g < props.num_glyphs; ++g) {
      if (TT_Load_Glyph_Bitmap(face, instance, static_cast<TT_UShort>(g), image) != TT_Err_Ok)
        return state.SkipWithError("a bitmap failed to load");
      benchmark::DoNotOptimize(image->map.bits);
    }
    loaded += props.num_glyphs - 1;
  }
  state.SetItemsProcessed(loaded);
  TT_Done_SBit_Image(image);
  TT_Done_Quillmark(engine);
}
BENCHMARK(BM_LoadStrike)->Arg(16)->Arg(17);

}  // namespace
