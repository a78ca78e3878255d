// What one featureline redraw costs: a 64-character Arabic line in DejaVu
// Sans at 24 points, hinted, kerning on, shaped with four features: init,
// medi, fina and rlig (DejaVu's default Arabic language system has no isol).
// RenderString substitutes, measures and draws; the redraw adds clearing,
// the status line and the copy to the screen, as the key loop does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "featureline.h"

namespace {

// Entering graphics mode leaves a snapshot in here; it goes when the run ends.
char ScreenDirectory[] = "/tmp/qm-featureline-bench-XXXXXX";

void RemoveScreenDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(ScreenDirectory, ignored);
}

// 64 characters: Arabic words of joining and non-joining letters, spaces
// between them.
const char kArabicLine[] =
    "\xd8\xa8\xd8\xb3\xd9\x85 \xd8\xa7\xd9\x84\xd9\x84\xd9\x87 \xd8\xa7\xd9\x84\xd8\xb1\xd8\xad\xd9\x85\xd9\x86 "
    "\xd8\xa7\xd9\x84\xd8\xb1\xd8\xad\xd9\x8a\xd9\x85 \xd8\xa7\xd9\x84\xd8\xad\xd9\x85\xd8\xaf \xd9\x84\xd9\x84\xd9\x87 "
    "\xd8\xb1\xd8\xa8 \xd8\xa7\xd9\x84\xd8\xb9\xd8\xa7\xd9\x84\xd9\x85\xd9\x8a\xd9\x86 \xd8\xa8\xd8\xa8\xd8\xa8\xd8\xa8 "
    "\xd8\xaa\xd8\xaa\xd8\xaa \xd9\x86\xd9\x86\xd9\x86 \xd8\xb3\xd8\xb3\xd8\xb3\xd8\xb3 \xd8\xa8";

void StartOnce(bool gray) {
  static bool started = false;
  if (started) return;
  started = true;
  if (mkdtemp(ScreenDirectory) != nullptr) {
    std::atexit(RemoveScreenDirectory);
    setenv("QUILLMARK_SCREEN", (std::string("snapshot:") + ScreenDirectory).c_str(), 1);
  }
  std::vector<std::string> words = {"featureline", "-u", "-x", "-s", "arab", "-f", "init", "-f", "medi",
                                    "-f", "fina", "-f", "rlig"};
  if (gray) words.push_back("-g");
  words.insert(words.end(), {"24", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", kArabicLine});
  static std::vector<char*> argv;
  static std::vector<std::string> keep;
  keep = words;
  for (std::string& word : keep) argv.push_back(word.data());
  argv.push_back(nullptr);
  featureline::StartUp(static_cast<int>(keep.size()), argv.data());
  if (featureline::GlyphStringLength != 64) std::abort();
}

void BM_RenderString(benchmark::State& state) {
  StartOnce(false);
  for (auto _ : state) {
    ClearSurface();
    if (featureline::RenderString() != 0) std::abort();
    benchmark::ClobberMemory();
  }
  state.counters["kerning"] = featureline::KerningAvailable;
  state.counters["gsub"] = featureline::GsubInUse;
}
BENCHMARK(BM_RenderString)->Unit(benchmark::kMicrosecond);

// The whole redraw of the key loop, without the wait for the key.
void BM_Redraw(benchmark::State& state) {
  StartOnce(false);
  for (auto _ : state) {
    ClearSurface();
    if (featureline::RenderString() != 0) std::abort();
    featureline::FormatStatusLine();
    PresentSurface(Surface.bits, Surface.rows, Surface.pitch);
    PrintAt(0, 0, featureline::StatusText);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
