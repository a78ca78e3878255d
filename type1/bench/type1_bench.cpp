// Throughput of the four Type 1 tools on the largest lmodern font, in memory
// in and /dev/null out, so that the figure is the conversion's own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "fontbuild.h"
#include "fontdump.h"
#include "pfapack.h"
#include "pfbunpack.h"
#include "type1/tool.h"

namespace {

const char* const kFont = "/usr/share/texmf/fonts/type1/public/lm/lmvtko10.pfb";

using type1::RunFunction;

// A missing file fails to open, and the iterators then meet at once, giving an empty string that
// RunOver reports as a skip.
std::string ReadFont() {
  std::ifstream in(kFont, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a conversion over input, returning what it wrote.
std::string Convert(RunFunction run, std::string input) {
  // The input is taken by value, so fmemopen reads a buffer this call owns. Diagnostics go to
  // /dev/null.
  FILE* in = fmemopen(input.data(), input.size(), "rb");
  char* data = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&data, &size);
  FILE* sink = std::fopen("/dev/null", "wb");
  run(in, out, sink);
  std::fclose(in);
  std::fclose(out);
  std::fclose(sink);
  // data and size hold the written bytes only after fclose(out), hence the closes first; the
  // buffer is then released with free.
  std::string result(data, size);
  std::free(data);
  return result;
}

// A fresh fmemopen stream is needed in each iteration because a run consumes it. Output and
// diagnostics share one /dev/null sink, so only the conversion is timed.
void RunOver(benchmark::State& state, RunFunction run, std::string input) {
  if (input.empty()) {
    state.SkipWithError("the lmodern fonts are not installed");
    return;
  }
  FILE* sink = std::fopen("/dev/null", "wb");
  for (auto _ : state) {
    FILE* in = fmemopen(input.data(), input.size(), "rb");
    benchmark::DoNotOptimize(run(in, sink, sink));
    std::fclose(in);
  }
  std::fclose(sink);
  // Throughput is counted in input bytes, so a tool's figure does not depend on its output size.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size()));
}

void BM_FontdumpPfb(benchmark::State& state) { RunOver(state, fontdump::RunFontdump, ReadFont()); }

// Fontbuild is timed on fontdump's text form. Settings is global, so each benchmark sets
// pfb_output before its loop.
void BM_FontbuildPfb(benchmark::State& state) {
  const std::string text = Convert(fontdump::RunFontdump, ReadFont());
  fontbuild::Settings.pfb_output = true;
  RunOver(state, fontbuild::RunFontbuild, text);
}

void BM_FontbuildPfa(benchmark::State& state) {
  const std::string text = Convert(fontdump::RunFontdump, ReadFont());
  fontbuild::Settings.pfb_output = false;
  RunOver(state, fontbuild::RunFontbuild, text);
}

void BM_Pfbunpack(benchmark::State& state) { RunOver(state, pfbunpack::RunPfbunpack, ReadFont()); }

void BM_Pfapack(benchmark::State& state) {
  // Pfapack is timed on pfbunpack's output, converted once outside the timed loop.
  RunOver(state, pfapack::RunPfapack, Convert(pfbunpack::RunPfbunpack, ReadFont()));
}

BENCHMARK(BM_FontdumpPfb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FontbuildPfb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FontbuildPfa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pfbunpack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pfapack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
