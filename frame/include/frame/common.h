// What every display program does the same way: options, base names, the
// fatal exit, the status line and font opening.
#pragma once

#include <cstddef>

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
