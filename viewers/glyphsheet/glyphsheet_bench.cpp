// One full glyphsheet picture of DejaVu Sans at 24 points, hinted, in mono:
// every glyph on the screen loaded and drawn, the Surface presented and the
// status line written, as the program does for each key.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "sheet.h"

namespace {

// Entering graphics mode leaves a snapshot in here; it goes when the run ends.
char ScreenDirectory[] = "/tmp/qm-glyphsheet-bench-XXXXXX";

void RemoveScreenDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(ScreenDirectory, ignored);
}

void OpenDejaVuSans() {
  static const bool opened = [] {
    if (mkdtemp(ScreenDirectory) == nullptr) std::abort();
    std::atexit(RemoveScreenDirectory);
    setenv("QUILLMARK_SCREEN", (std::string("snapshot:") + ScreenDirectory).c_str(), 1);
    StartEngine();
    OpenSheetFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 24);
    return true;
  }();
  (void)opened;
}

void BM_DejaVuSansSheet24(benchmark::State& state) {
  OpenDejaVuSans();
  for (auto _ : state) {
    FailCount = 0;
    DrawSheetPicture();
    benchmark::ClobberMemory();
  }
  state.counters["fails"] = FailCount;
}
BENCHMARK(BM_DejaVuSansSheet24)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
