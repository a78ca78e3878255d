/*
 * Shared helpers for every display program: an option parser that keeps its place in globals
 * between calls, path base names, clamped integer reading and stepping, usage printing, the fatal
 * exit, status formatting and the two font file names. Callers loop on GetOption until -1 and then
 * take operands from OptionIndex.
 */
#include "frame/common.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int OptionIndex = 1;
char* OptionArgument = nullptr;
int OptionErrors = 1;

namespace {
// The argument vector of the last call: a new one starts the parse afresh.
int RememberedCount = 0;
char** RememberedVector = nullptr;
const char* ProgramName = "";
}  // namespace

int GetOption(int argc, char** argv, const char* optstring) {
  if (optstring == nullptr || *optstring == '\0') return -1;
  OptionArgument = nullptr;
  // A count and vector other than the last ones, such as GetOption(0, nullptr, ...), reset
  // OptionIndex to 1 and re-read the program name.
  if (argc != RememberedCount || argv != RememberedVector) {
    OptionIndex = 1;
    RememberedCount = argc;
    RememberedVector = argv;
    ProgramName = argc > 0 && argv[0] != nullptr ? BaseName(argv[0]) : "";
  }
  // Returning -1 leaves OptionIndex unchanged, so after the loop it names the first operand or
  // equals argc.
  if (OptionIndex < 1 || OptionIndex >= argc) return -1;
  const char* word = argv[OptionIndex];
  if (word == nullptr || word[0] != '-') return -1;
  if (std::strcmp(word, "-") == 0 || std::strcmp(word, "--") == 0) return -1;
  // Only word[1] is the letter: in "-ab" the b is ignored, and the word is used up even when the
  // letter is unknown.
  ++OptionIndex;
  const char letter = word[1];
  // ':' only marks letters that take an argument; it is no option itself.
  const char* at = letter != ':' ? std::strchr(optstring, letter) : nullptr;
  if (at == nullptr) {
    if (OptionErrors != 0) std::fprintf(stderr, "%s: illegal option -- %c\n", ProgramName, letter);
    return '?';
  }
  if (at[1] == ':') {
    // A letter marked with ':' in the last word has no argument; it still counts as used and '?'
    // comes back.
    if (OptionIndex >= argc || argv[OptionIndex] == nullptr) {
      if (OptionErrors != 0) std::fprintf(stderr, "%s: option requires an argument -- %c\n", ProgramName, letter);
      return '?';
    }
    OptionArgument = argv[OptionIndex];
    ++OptionIndex;
  }
  return letter;
}

const char* BaseName(const char* path) {
  const char* base = path;
  for (const char* p = path; *p != '\0'; ++p)
    if (*p == '/' || *p == '\\') base = p + 1;
  return base;
}

char* BaseName(char* path) { return const_cast<char*>(BaseName(static_cast<const char*>(path))); }

bool ReadDecimal(const char* text, int32_t* value) {
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  int64_t v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    // Holding v at 2^31 while digits still come keeps a long digit run from overflowing 64 bits,
    // and lets "-2147483648" come out exact.
    if (v > int64_t{INT32_MAX} + 1) v = int64_t{INT32_MAX} + 1;
  }
  if (negative) v = -v;
  // A positive 2^31, from "2147483648" or anything larger, is brought down to INT32_MAX.
  if (v > INT32_MAX) v = INT32_MAX;
  *value = static_cast<int32_t>(v);
  return true;
}

int32_t HoldWithin(int32_t value, int64_t step, int32_t low, int32_t high) {
  int64_t v = int64_t{value} + step;
  if (v < low) v = low;
  if (v > high) v = high;
  return static_cast<int32_t>(v);
}

void PrintUnderlined(std::FILE* out, const char* title) {
  std::fprintf(out, "%s\n", title);
  for (size_t i = std::strlen(title); i > 0; --i) std::fputc('-', out);
  std::fputs("\n\n", out);
}

void PrintUsageLines(std::FILE* out, const char* const* lines, size_t count, const char* program,
                     const char* after) {
  for (size_t i = 0; i < count; ++i) {
    std::fprintf(out, lines[i], program);
    std::fputs(after, out);
  }
}

void Fatal(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stdout, format, arguments);
  va_end(arguments);
  std::fflush(stdout);
  std::exit(1);
}

void FormatStatus(char (&text)[StatusTextSize], const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  // vsnprintf cuts the text at 127 characters plus the terminator; on an encoding error the text
  // is left empty.
  if (std::vsnprintf(text, StatusTextSize, format, arguments) < 0) text[0] = '\0';
  va_end(arguments);
}

void MakeFontFileNames(const char* name, int backslashOnly, char (&first)[FontNameSize],
                       char (&second)[FontNameSize]) {
  std::strncpy(first, name, FontNameLength);
  first[FontNameLength] = '\0';
  std::memcpy(second, first, sizeof first);
  // A "." in the last part of the name, not as its very first character,
  // means the name has its extension already.
  bool hasExtension = false;
  // The scan runs from the end and stops before index 0, so ".fonts" becomes ".fonts.ttf";
  // "dir.d/arial" stops at the slash and becomes "dir.d/arial.ttf", unless backslashOnly is set,
  // when the dot counts as its extension.
  for (int i = static_cast<int>(std::strlen(first)) - 1; i > 0; --i) {
    const char c = first[i];
    if (c == '\\' || (c == '/' && backslashOnly == 0)) break;
    if (c == '.') {
      hasExtension = true;
      break;
    }
  }
  if (!hasExtension) {
    std::strcat(first, ".ttf");
    std::strcat(second, ".ttc");
  }
}
