// Substitution speed: TT_GSUB_Apply_String on DejaVu Sans over a string of
// 64 characters, reported as time per input glyph ("per_glyph").
//
//   BM_GsubArabic  Arabic text with its joining property words, script
//                  'arab', features init, medi, fina and isol (those the font
//                  has: DejaVu Sans has no 'isol') under their masks
//   BM_GsubLatin   Latin text, script 'latn', 'liga'
#include <benchmark/benchmark.h>
#include <glyphcore/glyphcore.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "arabic.h"

namespace {

// QM_BENCH_FONT replaces the default font path.
const char* FontPath() {
  const char* env = std::getenv("QM_BENCH_FONT");
  return env ? env : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// Packs four characters big-endian. Example: Tag("liga") is 0x6C << 24 | 0x69 << 16 | 0x67 << 8 |
// 0x61, which is 0x6C696761. The char (&)[5] parameter accepts only four-letter literals.
constexpr TT_ULong Tag(const char (&t)[5]) {
  return TT_ULong(uint8_t(t[0])) << 24 | TT_ULong(uint8_t(t[1])) << 16 | TT_ULong(uint8_t(t[2])) << 8 | uint8_t(t[3]);
}

struct Shaper {
  TT_Engine engine{};
  TT_Face face{};
  TT_GDEF gdef{};
  TT_GSUB gsub{};
  std::vector<TT_UShort> glyphs, properties;
  std::string error;

  Shaper(const std::u16string& text, TT_ULong script, const std::vector<std::pair<TT_ULong, TT_UShort>>& features,
         bool arabic) {
    TT_CharMap map{};
    TT_UShort s = 0;
    // The first failing call stops the chain and sets error, and Run then skips the benchmark.
    if (TT_Init_Quillmark(&engine) != TT_Err_Ok || TT_Open_Face(engine, FontPath(), &face) != TT_Err_Ok ||
        TT_Get_CharMap(face, 0, &map) != TT_Err_Ok || TT_Load_GDEF_Table(face, &gdef) != TT_Err_Ok ||
        TT_Load_GSUB_Table(face, &gsub, &gdef) != TT_Err_Ok || TT_GSUB_Select_Script(&gsub, script, &s) != TT_Err_Ok) {
      error = "cannot open the font with GDEF and GSUB";
      return;
    }
    // The Unicode map: (3, 1).
    for (TT_UShort i = 0;; ++i) {
      TT_UShort platform = 0, encoding = 0;
      if (TT_Get_CharMap_ID(face, i, &platform, &encoding) != TT_Err_Ok) break;
      if (platform == 3 && encoding == 1) {
        TT_Get_CharMap(face, i, &map);
        break;
      }
    }
    int added = 0;
    // A feature the font lacks, or one that cannot be added, is skipped and not counted.
    for (const auto& [tag, mask] : features) {
      TT_UShort f = 0;
      if (TT_GSUB_Select_Feature(&gsub, tag, s, 0xFFFF, &f) == TT_Err_Ok && TT_GSUB_Add_Feature(&gsub, f, mask) == TT_Err_Ok)
        ++added;
    }
    // Only an empty selection is an error, so Arabic still runs without 'isol'.
    if (added == 0) error = "no feature found";
    std::vector<uint16_t> codes(text.begin(), text.end());
    // Each UTF-16 code unit is looked up on its own.
    for (uint16_t c : codes) glyphs.push_back(TT_Char_Index(map, c));
    properties.assign(codes.size(), 0);
    // Latin text keeps all properties at zero.
    if (arabic) AssignJoiningProperties(codes.data(), properties.data(), static_cast<int32_t>(codes.size()));
  }
  ~Shaper() { TT_Done_Quillmark(engine); }
};

void Run(benchmark::State& state, Shaper& s) {
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  // The input points into the Shaper's own vectors, so nothing is copied per iteration.
  TT_GSUB_String in{static_cast<TT_ULong>(s.glyphs.size()), 0, 0, s.glyphs.data(), s.properties.data()};
  for (auto _ : state) {
    TT_GSUB_String out{};
    if (TT_GSUB_Apply_String(&s.gsub, &in, &out) != TT_Err_Ok) return state.SkipWithError("nothing substituted");
    benchmark::DoNotOptimize(out.string);
    // Both output arrays are released each iteration, so every iteration includes their
    // allocation.
    std::free(out.string);
    std::free(out.properties);
  }
  // The glyph count is multiplied by iterations and divided by time, then inverted into time per
  // glyph. Example: 64 glyphs, 1000 iterations in 0.01 s gives 6.4 million per second, reported as
  // about 156 ns per glyph.
  state.counters["per_glyph"] = benchmark::Counter(static_cast<double>(s.glyphs.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_GsubArabic(benchmark::State& state) {
  // Each feature gets its own mask, next to the joining properties set below.
  Shaper s(u"السلام عليكم ورحمة الله وبركاته مرحبا بكم في هذا البرنامج الجديد", Tag("arab"),
           {{Tag("init"), 4}, {Tag("medi"), 8}, {Tag("fina"), 2}, {Tag("isol"), 1}}, true);
  Run(state, s);
}
BENCHMARK(BM_GsubArabic);

void BM_GsubLatin(benchmark::State& state) {
  Shaper s(u"The office staff find it difficult to fill fifty flat fish files", Tag("latn"), {{Tag("liga"), 0xFFFF}},
           false);
  Run(state, s);
}
BENCHMARK(BM_GsubLatin);

}  // namespace

BENCHMARK_MAIN();
