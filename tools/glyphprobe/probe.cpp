// Shared glyphprobe helpers: see probe.h.
#include "probe.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace probe {

namespace {

// Usage prints this after its message, so every command-line error also shows the synopsis of all
// subcommands and their options.
constexpr const char* kUsage =
    "usage: glyphprobe info [-c N] FONT\n"
    "       glyphprobe outline [-c N] -s P [-H] FONT GLYPH\n"
    "       glyphprobe render [-c N] -s P [-H] [-g] FONT GLYPH\n"
    "       glyphprobe cmap [-c N] FONT PLATFORM ENCODING CODE...\n"
    "       glyphprobe names [-c N] FONT [GLYPH...]\n"
    "       glyphprobe kern [-c N] FONT\n"
    "       glyphprobe sbit [-c N] FONT\n"
    "       glyphprobe sbit [-c N] -s P FONT GLYPH\n"
    "       glyphprobe gdef [-c N] FONT GLYPH...\n"
    "       glyphprobe gsub [-c N] -S SCRIPT [-L LANG] [-F FEATURE]... [-A] FONT TEXT\n"
    "       glyphprobe hint [-c N] -s P [--trace] FONT GLYPH\n"
    "  -c N  font N of a collection (default 0)\n"
    "  -s P  P pixels per em\n"
    "  -H    load with hinting\n"
    "  -g    gray levels 0 to 4 instead of . and #\n"
    "  -S, -L, -F  script, language system, feature: 4-character tags\n"
    "  -A    Arabic joining forms for the text\n"
    "  --trace  every instruction the interpreter runs\n";

}  // namespace

// Writes the message to standard error and exits with status 1; it never returns, so callers use
// it in place of an error return.
void Fail(const std::string& message) {
  std::fprintf(stderr, "glyphprobe: %s\n", message.c_str());
  std::exit(1);
}

// Same as Fail, but the usage text follows the message.
void Usage(const std::string& message) {
  std::fprintf(stderr, "glyphprobe: %s\n%s", message.c_str(), kUsage);
  std::exit(1);
}

// A whole number in [lo, hi], decimal or with a 0x prefix hexadecimal. A
// leading 0 does not make it octal ("010" is ten), and no blanks or signs.
bool ParseNumber(const char* text, long lo, long hi, long* out) {
  // Number can pass a missing option value straight through, so a null text is simply rejected.
  if (text == nullptr) return false;
  int base = 10;
  // A "0x" or "0X" prefix selects base 16 and is skipped, so "0x41" parses as 65.
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text += 2;
  }
  // The first character must be a digit, which rejects an empty text (including a bare "0x") and
  // leading blanks or signs such as "+65" that strtol would otherwise accept.
  if (!std::isxdigit(static_cast<unsigned char>(*text))) return false;
  // errno is cleared so that an overflow reported by strtol (ERANGE) can be told apart from a
  // stale value.
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text, &end, base);
  // The whole text must be consumed and fall in [lo, hi]; "12x" fails, and "010" in base 10 gives
  // 10.
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// A bad text never returns here, because Usage exits; the message quotes the text, or nothing if
// it is null.
long Number(const char* text, long lo, long hi, const char* what) {
  long v;
  if (!ParseNumber(text, lo, hi, &v)) Usage(std::string("bad ") + what + " '" + (text ? text : "") + "'");
  return v;
}

// The name is either a single letter or a long name without its dashes, matching what ParseOptions
// stores in given.
bool Options::Has(std::string_view name) const {
  for (const auto& g : given)
    if (g.first == name) return true;
  return false;
}

// Flags are stored with a null value, so they are skipped here.
std::vector<const char*> Options::Values(std::string_view name) const {
  std::vector<const char*> out;
  for (const auto& g : given)
    if (g.first == name && g.second != nullptr) out.push_back(g.second);
  return out;
}

// Scanning stops at the first operand, at a lone "-" (treated as an operand), or at "--" (which is
// consumed); every argument after that is an operand, even one that starts with '-'.
Options ParseOptions(int argc, char** argv, int first, std::string_view allowed,
                     const std::vector<std::string_view>& longs) {
  Options o;
  int i = first;
  for (; i < argc; ++i) {
    const char* a = argv[i];
    if (a[0] != '-' || a[1] == '\0') break;
    if (std::strcmp(a, "--") == 0) {
      ++i;
      break;
    }
    // Long options must appear in longs and never take a value.
    if (a[1] == '-') {
      std::string_view name(a + 2);
      if (std::find(longs.begin(), longs.end(), name) == longs.end())
        Usage(std::string("unknown option '") + a + "'");
      o.given.emplace_back(std::string(name), nullptr);
      continue;
    }
    const char letter = a[1];
    // ':' is ruled out as a letter because in allowed it only marks a value, so "-:" must not
    // match that marker.
    const size_t at = letter == ':' ? std::string_view::npos : allowed.find(letter);
    if (at == std::string_view::npos) Usage(std::string("unknown option '") + a + "'");
    // For example, with allowed "c:s:H", 's' is at position 2 and allowed[3] is ':', so -s takes a
    // value.
    const bool takes_value = at + 1 < allowed.size() && allowed[at + 1] == ':';
    if (takes_value) {
      // The value can be attached ("-s10") or be the next argument ("-s 10"); the next argument is
      // taken even if it starts with '-'.
      const char* value = a[2] != '\0' ? a + 2 : (i + 1 < argc ? argv[++i] : nullptr);
      if (value == nullptr) Usage(std::string("option -") + letter + " needs a value");
      // The -s range of 1 to 65535 keeps 0 free to mean "not given"; a repeated -c or -s leaves
      // the last value in the field.
      if (letter == 'c')
        o.collection_index = Number(value, 0, 0xFFFFFFFFL, "font number");
      else if (letter == 's')
        o.ppem = Number(value, 1, 0xFFFF, "pixels per em");
      // Value options are also recorded in given, so Values returns every occurrence in order.
      o.given.emplace_back(std::string(1, letter), value);
    } else {
      // Flags cannot be bundled: "-Hg" is rejected.
      if (a[2] != '\0') Usage(std::string("unknown option '") + a + "'");
      if (letter == 'H') o.hinted = true;
      if (letter == 'g') o.gray = true;
      o.given.emplace_back(std::string(1, letter), nullptr);
    }
  }
  for (; i < argc; ++i) o.operands.push_back(argv[i]);
  return o;
}

// For example, error 14 becomes "0xe".
std::string Hex(TT_Error e) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%x", static_cast<unsigned>(e));
  return buf;
}

std::string JsonString(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The steps must run in order: engine, then font number index of the file, then its properties.
// Any failure exits, so the returned Font is always usable.
Font OpenFont(const char* path, long index) {
  Font f;
  TT_Error e = TT_Init_Quillmark(&f.engine);
  if (e != TT_Err_Ok) Fail("cannot start the engine: " + std::string(TT_Error_String(e)));
  e = TT_Open_Collection(f.engine, path, static_cast<TT_ULong>(index), &f.face);
  if (e != TT_Err_Ok) Fail(std::string("cannot open ") + path + ": " + TT_Error_String(e) + " (" + Hex(e) + ")");
  e = TT_Get_Face_Properties(f.face, &f.props);
  if (e != TT_Err_Ok) Fail(std::string("cannot read ") + path + ": " + TT_Error_String(e) + " (" + Hex(e) + ")");
  return f;
}

Loaded LoadGlyph(const Options& o, const char* what) {
  // The operands are checked, and the glyph index parsed, before the font file is opened.
  if (o.operands.size() != 2) Usage(std::string(what) + " takes a font and a glyph index");
  if (o.ppem == 0) Usage(std::string(what) + " needs -s P");
  Loaded l;
  l.index = Number(o.operands[1], 0, 0xFFFF, "glyph index");
  l.font = OpenFont(o.operands[0], o.collection_index);
  TT_Error e = TT_New_Instance(l.font.face, &l.instance);
  // At 72 dpi a size in points equals pixels per em, and the size is passed in 26.6 fixed point,
  // so 10 ppem becomes 640.
  if (e == TT_Err_Ok) e = TT_Set_Instance_Resolutions(l.instance, 72, 72);
  if (e == TT_Err_Ok) e = TT_Set_Instance_CharSize(l.instance, static_cast<TT_F26Dot6>(o.ppem * 64));
  if (e != TT_Err_Ok) Fail("cannot use " + std::to_string(o.ppem) + " pixels per em: " + TT_Error_String(e) + " (" + Hex(e) + ")");
  e = TT_New_Glyph(l.font.face, &l.glyph);
  if (e != TT_Err_Ok) Fail(std::string("cannot make a glyph container: ") + TT_Error_String(e));
  // A load failure is kept in error for the caller to report. -H selects TTLOAD_DEFAULT; otherwise
  // TTLOAD_SCALE_GLYPH is used.
  l.error = TT_Load_Glyph(l.instance, l.glyph, static_cast<TT_UShort>(l.index),
                          o.hinted ? TTLOAD_DEFAULT : TTLOAD_SCALE_GLYPH);
  return l;
}

}  // namespace probe
