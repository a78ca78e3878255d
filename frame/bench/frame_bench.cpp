// What the frame costs per picture: the gray merge of a glyph, the 1-bit
// bitmap draw at an odd bit offset, and the copy to the screen with its
// "screen changed" hook (the device only shows 60 pictures a second).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/fake_engine.h"
#include "frame/frame.h"

namespace {

// Each mode change leaves a snapshot in here; it goes when the run ends.
char ScreenDirectory[] = "/tmp/qm-bench-XXXXXX";

void RemoveScreenDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(ScreenDirectory, ignored);
}

void EnterScreen(GraphicsMode mode) {
  static const bool once = [] {
    if (mkdtemp(ScreenDirectory) != nullptr) {
      std::atexit(RemoveScreenDirectory);
      setenv("QUILLMARK_SCREEN", (std::string("snapshot:") + ScreenDirectory).c_str(), 1);
    }
    return true;
  }();
  (void)once;
  if (EnterGraphicsMode(mode) != 1 || AllocSurface(mode == Gray) != 0) std::abort();
}

// A 64 x 64 pixel glyph box merged into the gray Surface.
void BM_GrayGlyphMerge(benchmark::State& state) {
  EnterScreen(Gray);
  AllocGlyphPixmap(64, 64);
  ResetFakeEngine();
  Fake.box = {0, 0, 64 * 64, 64 * 64};
  for (auto _ : state) {
    DrawGlyph(1, TT_Glyph{1}, 100, 50);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 65 * 65);
}
BENCHMARK(BM_GrayGlyphMerge);

// A 64 x 64 embedded bitmap at a bit offset of 3, at both depths.
void BM_DrawMonoBitmap(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  EnterScreen(depth == 1 ? Mono : Gray);
  std::vector<uint8_t> bits(8 * 64, 0xA5);
  RasterTarget source = {64, 8, 64, 0, bits.data(), static_cast<int32_t>(bits.size())};
  for (auto _ : state) {
    DrawMonoBitmap(&Surface, &source, depth, 67, 40, 4);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 64 * 64);
}
BENCHMARK(BM_DrawMonoBitmap)->Arg(1)->Arg(8);

// The whole Surface to the screen, as rasterbench -v does per glyph.
void BM_PresentSurface(benchmark::State& state) {
  EnterScreen(state.range(0) == 1 ? Mono : Gray);
  for (auto _ : state) {
    PresentSurface(Surface.bits, Surface.rows, Surface.pitch);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * Surface.size);
}
BENCHMARK(BM_PresentSurface)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
