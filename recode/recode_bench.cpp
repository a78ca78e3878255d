// Recoding speed over an AFM of typical size: 224 encoded characters and a
// kerning section, the shape of a full Windows ANSI Type 1 font.
#include <benchmark/benchmark.h>

#include <string>

#include "memory_files.h"

namespace {

std::string TypicalAfm() {
  std::string afm = "StartFontMetrics 2.0\nFontName Bench-Regular\nStartCharMetrics 224\n";
  for (int code = 32; code < 256; ++code)
    afm += "C " + std::to_string(code) + " ; WX 556 ; N glyph" + std::to_string(code) +
           " ; B 37 -15 519 709 ;\n";
  afm += "EndCharMetrics\nStartKernData\nStartKernPairs 2000\n";
  for (int pair = 0; pair < 2000; ++pair) afm += "KPX A" + std::to_string(pair) + " V -74\n";
  afm += "EndKernPairs\nEndKernData\nEndFontMetrics\n";
  return afm;
}

void BM_RecodeLines(benchmark::State& state) {
  const std::string afm = TypicalAfm();
  for (auto _ : state) benchmark::DoNotOptimize(fontrecode::RecodeBytes(afm));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(afm.size()));
}
BENCHMARK(BM_RecodeLines);

}  // namespace
