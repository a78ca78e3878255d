// Hinting speed, through the public interface.
//
//   BM_HintedLoadAllGlyphs  every glyph of the font (QM_BENCH_FONT, else
//                           DejaVu Sans) loaded hinted at 12 ppem, 'fpgm'
//                           and 'prep' already run
//   BM_HintedSizeChange     a size change and the first hinted load after
//                           it, of the space: 'cvt ' scaling and 'prep'
#include <benchmark/benchmark.h>
#include <glyphcore/glyphcore.h>

#include <cstdlib>

namespace {

// QM_BENCH_FONT replaces the default font path.
const char* HintFontPath() {
  const char* env = std::getenv("QM_BENCH_FONT");
  return env ? env : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

struct HintSession {
  TT_Engine engine{};
  TT_Face face{};
  TT_Instance instance{};
  TT_Glyph glyph{};
  TT_Face_Properties props{};
  bool ok = false;

  HintSession() {
    // The first failing call leaves ok false. The destructor still calls TT_Done_Quillmark on the
    // engine.
    ok = TT_Init_Quillmark(&engine) == TT_Err_Ok && TT_Open_Face(engine, HintFontPath(), &face) == TT_Err_Ok &&
         TT_Get_Face_Properties(face, &props) == TT_Err_Ok && TT_New_Instance(face, &instance) == TT_Err_Ok &&
         TT_Set_Instance_Resolutions(instance, 72, 72) == TT_Err_Ok &&
         TT_Set_Instance_CharSize(instance, 12 * 64) == TT_Err_Ok && TT_New_Glyph(face, &glyph) == TT_Err_Ok;
  }
  ~HintSession() { TT_Done_Quillmark(engine); }

  // Looks up U+0020 in the first platform-3 charmap that loads. It returns 0 when there is none.
  TT_UShort Space() {
    for (TT_UShort i = 0; i < props.num_charmaps; ++i) {
      TT_UShort platform, encoding;
      TT_CharMap map;
      if (TT_Get_CharMap_ID(face, i, &platform, &encoding) == TT_Err_Ok && platform == 3 &&
          TT_Get_CharMap(face, i, &map) == TT_Err_Ok)
        return TT_Char_Index(map, 0x20);
    }
    return 0;
  }
};

void BM_HintedLoadAllGlyphs(benchmark::State& state) {
  HintSession s;
  if (!s.ok) return state.SkipWithError("cannot open the font");
  // Done before timing so the first timed iteration does not pay for it.
  TT_Load_Glyph(s.instance, s.glyph, 0, TTLOAD_DEFAULT);  // 'fpgm' and 'prep' run here
  int64_t loaded = 0, failed = 0;
  uint64_t executed = 0;
  for (auto _ : state) {
    for (int g = 0; g < s.props.num_glyphs; ++g) {
      // A failed load is counted but does not stop the run, and its hint info is still added.
      if (TT_Load_Glyph(s.instance, s.glyph, static_cast<TT_UShort>(g), TTLOAD_DEFAULT) != TT_Err_Ok) ++failed;
      TT_Hint_Info info;
      TT_Get_Glyph_Hint_Info(s.glyph, &info);
      executed += info.executed;
    }
    loaded += s.props.num_glyphs;
  }
  state.SetItemsProcessed(loaded);
  state.counters["failed"] = static_cast<double>(failed);
  // Average instructions executed per glyph load, guarded against zero loads.
  state.counters["instructions_per_glyph"] = loaded ? static_cast<double>(executed) / static_cast<double>(loaded) : 0;
}
BENCHMARK(BM_HintedLoadAllGlyphs)->Unit(benchmark::kMillisecond);

void BM_HintedSizeChange(benchmark::State& state) {
  HintSession s;
  if (!s.ok) return state.SkipWithError("cannot open the font");
  const TT_UShort space = s.Space();
  // Measures only later size changes; this first load is outside the timer.
  TT_Load_Glyph(s.instance, s.glyph, space, TTLOAD_DEFAULT);  // 'fpgm' runs once, not measured
  int size = 12;
  for (auto _ : state) {
    // Alternates 12 and 13 so each iteration sets a size different from the last one.
    size = size == 12 ? 13 : 12;
    // Character size is in 26.6 fixed point: 12 points is 768.
    TT_Set_Instance_CharSize(s.instance, size * 64);
    benchmark::DoNotOptimize(TT_Load_Glyph(s.instance, s.glyph, space, TTLOAD_DEFAULT));
  }
}
BENCHMARK(BM_HintedSizeChange)->Unit(benchmark::kMicrosecond);

}  // namespace
