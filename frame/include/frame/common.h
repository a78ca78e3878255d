// What every display program does the same way: options, base names, the
// fatal exit, the status line and font opening.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "glyphcore/glyphcore.h"

// The option parser's state.
extern int OptionIndex;             // next word of argv to look at; 1 at start
extern char* OptionArgument;        // argument of the last option that takes one, else null
extern int OptionErrors;            // non-zero: the parser prints its messages

// The option letter; '?' for a letter not in optstring or a missing argument;
// -1 when the options end (a word not beginning with "-", or "-" or "--",
// which stay as the first operand).
int GetOption(int argc, char** argv, const char* optstring);

// The part of path behind its last "/" or "\\".
const char* BaseName(const char* path);
char* BaseName(char* path);

// Reads a decimal integer the way "%d" does (leading blanks, a sign, then
// digits; anything after them is ignored). A value beyond 32 bits is held at
// the nearest limit rather than wrapped. False when no digit comes.
bool ReadDecimal(const char* text, int32_t* value);

// value + step held within low..high, worked in 64 bits so that a step
// cannot wrap round to the other end.
int32_t HoldWithin(int32_t value, int64_t step, int32_t low, int32_t high);

// The pieces usage texts are made of; the texts themselves stay with each
// program. PrintUnderlined writes the title, a line of "-" as long as it and
// an empty line; PrintUsageLines writes each line as a printf format given
// the program name, followed by `after`.
void PrintUnderlined(std::FILE* out, const char* title);
void PrintUsageLines(std::FILE* out, const char* const* lines, size_t count, const char* program,
                     const char* after);
template <size_t N>
void PrintUsageLines(std::FILE* out, const char* const (&lines)[N], const char* program, const char* after = "") {
  PrintUsageLines(out, lines, N, program, after);
}

// Prints the message on standard output and ends the process with status 1.
// Graphics mode is not left.
[[noreturn]] void Fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Status lines hold 128 characters with the terminator; longer ones are cut.
constexpr int StatusTextSize = 128;
void FormatStatus(char (&text)[StatusTextSize], const char* format, ...) __attribute__((format(printf, 2, 3)));

// How a program opens its font: its two messages and its separator rule.
struct FontOpenRule {
  const char* NotFoundMessage;   // printf format with the file name tried last
  const char* OpenErrorMessage;  // printf format with the file name, then the engine's code
  int BackslashOnly;             // non-zero (rasterbench): only "\\" ends a directory name
};

// The longest name kept, and room for the extension behind it.
constexpr int FontNameLength = 128;
constexpr int FontNameSize = FontNameLength + 4 + 1;

// The font file name as last tried, extension included: what messages and
// status lines quote.
extern char FontFileName[FontNameSize];

// The two names OpenFontFace tries: name cut to 128 characters, and when it
// has no extension, with ".ttf" (first) and ".ttc" (second).
void MakeFontFileNames(const char* name, int backslashOnly, char (&first)[FontNameSize],
                       char (&second)[FontNameSize]);

// Opens the font: the first name, and the second when the engine reports
// code 8 (file cannot be opened). Ends through Fatal with the rule's
// messages; returns only on success, with FontFileName the name opened.
void OpenFontFace(TT_Engine engine, const char* name, TT_Face* face, const FontOpenRule& rule);

// Sets the instance's character size in whole points. A size whose 26.6
// value does not fit 32 bits is refused with TT_Err_Invalid_Size, as the
// engine refuses sizes it cannot scale, instead of wrapping to another size.
TT_Error SetInstancePointSize(TT_Instance instance, int32_t points);

// Enters Gray or Mono mode and ends through Fatal with the program's message
// when the screen refuses. In Gray the engine takes `palette`:
// EngineGrayLevels when glyphs are merged into the Surface, GrayPalette when
// the engine renders screen colours straight into it.
void EnterDisplayMode(TT_Engine engine, int gray, const uint8_t* palette, const char* noGrayMessage,
                      const char* noMonoMessage);
