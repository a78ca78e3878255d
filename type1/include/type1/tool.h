// What the four Type 1 tools share around their conversions: the banner, the
// block-length option, opening and closing the two streams, and ending a run
// with an error status.
#pragma once

#include <cstdint>
#include <cstdio>

namespace type1 {

// Thrown to end a run with a status; each conversion and RunOnNamedStreams
// catch it, so an "error:" line ends the run exactly where a C program would
// call exit(1).
struct Type1Exit {
  int status;
};

// Prints the message on err and ends the run with status 1.
[[noreturn]] void Fail(FILE* err, const char* format, ...) __attribute__((format(printf, 2, 3)));

inline constexpr int kRevisionWordSize = 20;  // at most 19 characters and the terminator

// The word behind "$Revision: " in a revision text, or "" when there is none.
void ReadRevisionWord(const char* revision_text, char word[kRevisionWordSize]);
// banner_format holds one %s for the revision word.
void PrintBanner(FILE* err, const char* banner_format, const char* revision_text);

// The value of a -l option, clamped to the block lengths a PFB writer can
// use, with a warning on err whenever it had to be clamped.
int32_t BlockLengthOption(const char* text, FILE* err);

// Opens a named input ("rb", or "r" for text mode) or output; failures end
// the run with the open-failure message.
FILE* OpenInput(const char* name, const char* mode, FILE* err);
FILE* OpenOutput(const char* name, FILE* err);

// Flushes and closes both streams (the standard streams are only flushed).
// A read or write failure found here ends the run with an error rather than
// being reported as success.
void CloseStreams(FILE* in, const char* in_name, FILE* out, const char* out_name, FILE* err);

// A tool's conversion from in to out, diagnostics on err; returns the exit status.
using RunFunction = int (*)(FILE* in, FILE* out, FILE* err);

// The end of every tool's command line: opens the named input (in_mode) and
// output, or takes standard input and output for a name not given, runs the
// conversion and closes both streams. Diagnostics go to standard error;
// returns the exit status.
int RunOnNamedStreams(const char* in_name, const char* in_mode, const char* out_name, RunFunction run);

// Byte I/O for the single-threaded tools: no stream locking per byte.
inline int ReadByte(FILE* in) { return getc_unlocked(in); }
inline void WriteByte(FILE* out, uint8_t byte) { putc_unlocked(byte, out); }

// Blank, tab, line feed, vertical tab, form feed or carriage return.
inline bool IsWhiteSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace type1
