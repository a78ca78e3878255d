// What every glyphprobe subcommand shares: the option reader, the exits,
// JSON strings, and opening a font and loading a glyph. Each subcommand
// lives in its own file and is listed once in glyphprobe.cpp.
#pragma once

#include <glyphcore/glyphcore.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace probe {

struct Options {
  long collection_index = 0;
  long ppem = 0;  // 0: not given
  bool hinted = false;
  bool gray = false;
  // Every option as given, in order: the letter (or the long name without
  // its dashes) and its value (null for a flag).
  std::vector<std::pair<std::string, const char*>> given;
  std::vector<const char*> operands;

  bool Has(std::string_view name) const;
  // Values of an option given with a value, in command-line order.
  std::vector<const char*> Values(std::string_view name) const;
};

// Options come before the operands. `allowed` lists the subcommand's option
// letters in the getopt way: a letter followed by ':' takes a value. `longs`
// lists long flags without their dashes ("trace"), given as "--trace".
// -c and -s are read into collection_index and ppem, -H and -g into hinted
// and gray.
Options ParseOptions(int argc, char** argv, int first, std::string_view allowed,
                     const std::vector<std::string_view>& longs = {});

[[noreturn]] void Fail(const std::string& message);
[[noreturn]] void Usage(const std::string& message);

// A whole number in [lo, hi], decimal or with a 0x prefix hexadecimal; a bad
// one ends with the usage text, naming `what`.
long Number(const char* text, long lo, long hi, const char* what);
bool ParseNumber(const char* text, long lo, long hi, long* out);

std::string Hex(TT_Error e);
std::string JsonString(std::string_view s);

struct Font {
  TT_Engine engine{};
  TT_Face face{};
  TT_Face_Properties props{};
};

// Starts the engine and opens font `index` of the file; failures end the run.
Font OpenFont(const char* path, long index);

struct Loaded {
  Font font;
  TT_Instance instance{};
  TT_Glyph glyph{};
  long index = 0;
  TT_Error error = TT_Err_Ok;
};

// Opens the font (operand 0), sets P pixels per em (P points at 72 dpi) and
// loads the glyph of operand 1; a load failure is reported in the output,
// not as a failure.
Loaded LoadGlyph(const Options& o, const char* what);

// The subcommands.
int Info(const Options& o);
int Outline(const Options& o);
int Render(const Options& o);
int CMap(const Options& o);
int Names(const Options& o);
int Kern(const Options& o);
int SBit(const Options& o);
int Gdef(const Options& o);
int Gsub(const Options& o);
int Hint(const Options& o);

}  // namespace probe
