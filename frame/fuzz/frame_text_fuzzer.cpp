// Command lines, font names and status text come from outside: the option
// parser, the font-name rule and the text overlay must stay within their
// arguments, buffers and the screen whatever they are given.
//
// Input: words separated by NUL bytes. The first word is the option string,
// the rest the argument vector; every word is also tried as a font name and
// printed on the screen at a place taken from its first bytes.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/frame.h"

namespace {

// The snapshot device needs a directory; no key is waited for, so it stays
// empty and goes when the run ends.
char ScreenDirectory[] = "/tmp/qm-text-fuzzer-XXXXXX";

void RemoveScreenDirectory() { rmdir(ScreenDirectory); }

bool SetUpScreen() {
  if (mkdtemp(ScreenDirectory) == nullptr) return false;
  std::atexit(RemoveScreenDirectory);
  setenv("QUILLMARK_SCREEN", (std::string("snapshot:") + ScreenDirectory).c_str(), 1);
  return EnterGraphicsMode(Mono) == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = SetUpScreen();
  if (!ready) std::abort();
  std::vector<std::string> words(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      words.emplace_back();
    else
      words.back() += static_cast<char>(data[i]);
  }
  const std::string optstring = words[0];
  std::vector<char*> argv;
  for (size_t i = 1; i < words.size(); ++i) argv.push_back(words[i].data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(argv.size()) - 1;

  GetOption(0, nullptr, "x");  // a fresh parse for every input
  OptionErrors = 0;
  for (int n = 0; n < 64 && argc > 0; ++n) {
    const int letter = GetOption(argc, argv.data(), optstring.c_str());
    if (OptionIndex < 1 || OptionIndex > argc) std::abort();
    if (letter == -1) break;
    // An option's argument is always a whole word of the vector.
    if (OptionArgument != nullptr && std::find(argv.begin(), argv.end() - 1, OptionArgument) == argv.end() - 1)
      std::abort();
  }

  for (const std::string& word : words) {
    char first[FontNameSize], second[FontNameSize];
    for (const int rule : {0, 1}) {
      MakeFontFileNames(word.c_str(), rule, first, second);
      if (std::strlen(first) > FontNameLength + 4 || std::strlen(second) > FontNameLength + 4) std::abort();
    }
    (void)BaseName(word.c_str());
    const int column = word.size() > 0 ? static_cast<int8_t>(word[0]) : 0;
    const int row = word.size() > 1 ? static_cast<int8_t>(word[1]) : 0;
    PrintAt(column, row, word.c_str());
    char status[StatusTextSize];
    FormatStatus(status, "%s:   ptsize: %4d", word.c_str(), static_cast<int>(word.size()));
    if (std::strlen(status) >= StatusTextSize) std::abort();
    PrintAt(0, 0, status);
  }
  return 0;
}
