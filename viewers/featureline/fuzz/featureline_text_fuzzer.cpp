// The text is the one thing a user hands featureline besides the font: the
// UTF-8 decoding, the joining properties, the substituted string the engine
// returns and the layout over it must stay within their arrays whatever the
// bytes are.
//
// Input: one byte of settings (bit 0 UTF-8, 1 vertical, 2 right to left,
// 3 kerning off, 4 substitution off, 5 hinting off), then the text. The
// font is DejaVu Sans with its Arabic features and ligatures selected.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "arabic.h"
#include "featureline.h"

namespace {

char ScreenDirectory[] = "/tmp/qm-featureline-fuzzer-XXXXXX";

void RemoveScreenDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(ScreenDirectory, ignored);
}

bool StartOnce() {
  if (mkdtemp(ScreenDirectory) == nullptr) return false;
  std::atexit(RemoveScreenDirectory);
  setenv("QUILLMARK_SCREEN", (std::string("snapshot:") + ScreenDirectory).c_str(), 1);
  static std::vector<std::string> words = {"featureline", "-s", "arab", "-f", "init", "-f", "medi", "-f", "fina",
                                           "-f", "rlig", "-f", "liga", "-g", "12",
                                           "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", ""};
  static std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  featureline::StartUp(static_cast<int>(words.size()), argv.data());
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = StartOnce();
  if (!started || size == 0) return 0;
  using namespace featureline;
  const uint8_t settings = data[0];
  const size_t length = std::min(size - 1, sizeof SampleText - 1);
  std::memcpy(SampleText, data + 1, length);
  SampleText[length] = '\0';
  Vertical = (settings & 2) != 0;
  RightToLeft = (settings & 4) != 0;
  KerningOn = (settings & 8) == 0;
  GsubApply = (settings & 16) == 0;
  Hinting = (settings & 32) == 0;
  if (settings & 1)
    Utf8ToGlyphs(SampleText);
  else
    TextToGlyphs(SampleText);
  std::memset(PropertyString, 0, sizeof PropertyString);
  AssignJoiningProperties(CodeString, PropertyString, GlyphStringLength);
  ClearSurface();
  if (RenderString() != 0) std::abort();
  return 0;
}
