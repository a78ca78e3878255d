/*
 * Shared plumbing for the command-line tools: message texts, the banner, parsing of the
 * block-length option, and opening and closing streams. Every error goes through Fail, which
 * prints to the error stream and throws Type1Exit with status 1. RunOnNamedStreams catches that
 * exception and returns its status, so the run function and any helper it calls can stop at any
 * depth. Streams are opened before run is called, and they are checked for read and write errors
 * and closed only after run returns zero.
 */
#include "type1/tool.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>

#include "type1/segment_writer.h"

namespace type1 {
namespace {

// The texts every tool shares.
constexpr char kRevisionPattern[] = "$Revision: %19s";
constexpr char kMinimumWarning[] = "warning: using minimum block length of %d\n";
constexpr char kMaximumWarning[] = "warning: using maximum block length of %d\n";
constexpr char kCannotRead[] = "error: cannot open %s for reading\n";
constexpr char kCannotWrite[] = "error: cannot open %s for writing\n";
constexpr char kReadFailed[] = "error: cannot read from %s\n";
constexpr char kWriteFailed[] = "error: cannot write to %s\n";
constexpr char kStandardInput[] = "standard input";
constexpr char kStandardOutput[] = "standard output";

}  // namespace

// Never returns normally; the exception unwinds to RunOnNamedStreams or to any other caller that
// catches Type1Exit.
void Fail(FILE* err, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(err, format, args);
  va_end(args);
  throw Type1Exit{1};
}

// The literal text of the pattern must match, then %19s takes up to 19 non-blank characters.
// Example: "$Revision: 1.2 $" gives "1.2", and text that does not match leaves the word empty.
void ReadRevisionWord(const char* revision_text, char word[kRevisionWordSize]) {
  word[0] = '\0';
  if (std::sscanf(revision_text, kRevisionPattern, word) != 1) word[0] = '\0';
}

void PrintBanner(FILE* err, const char* banner_format, const char* revision_text) {
  char word[kRevisionWordSize];
  ReadRevisionWord(revision_text, word);
  std::fprintf(err, banner_format, word);
}

int32_t BlockLengthOption(const char* text, FILE* err) {
  // Text that is no number reads as 0; values beyond long are clamped by
  // strtol, so every input lands on one side of the range or inside it.
  errno = 0;
  const long value = std::strtol(text, nullptr, 10);
  // The comparison is made on the long value before narrowing, so large values cannot wrap.
  // Example: "100" gives 250 with a warning, and "300x" reads 300 and ignores the rest.
  if (value < kMinBlockLength) {
    std::fprintf(err, kMinimumWarning, kMinBlockLength);
    return kMinBlockLength;
  }
  if (value > kMaxBlockLength) {
    std::fprintf(err, kMaximumWarning, kMaxBlockLength);
    return kMaxBlockLength;
  }
  return static_cast<int32_t>(value);
}

FILE* OpenInput(const char* name, const char* mode, FILE* err) {
  FILE* in = std::fopen(name, mode);
  if (in == nullptr) Fail(err, kCannotRead, name);
  return in;
}

FILE* OpenOutput(const char* name, FILE* err) {
  FILE* out = std::fopen(name, "wb");
  if (out == nullptr) Fail(err, kCannotWrite, name);
  return out;
}

void CloseStreams(FILE* in, const char* in_name, FILE* out, const char* out_name, FILE* err) {
  // The error flags are read before any fclose, because the stream cannot be queried after it is
  // closed.
  const bool read_failed = std::ferror(in) != 0;
  bool write_failed = std::fflush(out) != 0 || std::ferror(out) != 0;
  // The standard streams are left open; stdout has already been flushed above, so its write errors
  // are still caught.
  if (in != stdin) std::fclose(in);
  if (out != stdout && std::fclose(out) != 0) write_failed = true;
  // A read failure is reported first, and because Fail throws, at most one message is printed. A
  // null name means the standard stream was used.
  if (read_failed) Fail(err, kReadFailed, in_name != nullptr ? in_name : kStandardInput);
  if (write_failed) Fail(err, kWriteFailed, out_name != nullptr ? out_name : kStandardOutput);
}

int RunOnNamedStreams(const char* in_name, const char* in_mode, const char* out_name, RunFunction run) {
  try {
    FILE* in = in_name != nullptr ? OpenInput(in_name, in_mode, stderr) : stdin;
    FILE* out = out_name != nullptr ? OpenOutput(out_name, stderr) : stdout;
    const int status = run(in, out, stderr);
    // A nonzero status from run returns at once, so the streams are neither checked nor closed
    // here.
    if (status != 0) return status;
    CloseStreams(in, in_name, out, out_name, stderr);
  } catch (const Type1Exit& exit) {
    return exit.status;
  }
  return 0;
}

}  // namespace type1
