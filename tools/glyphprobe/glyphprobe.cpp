// glyphprobe: prints what the engine computes for a font, as one JSON
// object on standard output.
//
//   glyphprobe info [-c N] FONT
//   glyphprobe outline [-c N] -s P [-H] FONT GLYPH
//   glyphprobe render [-c N] -s P [-H] [-g] FONT GLYPH
//   glyphprobe cmap [-c N] FONT PLATFORM ENCODING CODE...
//
// Status 0 with the JSON; a font that cannot be opened or a bad argument
// gives a message on standard error and status 1.
#include <glyphcore/glyphcore.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: glyphprobe info [-c N] FONT\n"
    "       glyphprobe outline [-c N] -s P [-H] FONT GLYPH\n"
    "       glyphprobe render [-c N] -s P [-H] [-g] FONT GLYPH\n"
    "       glyphprobe cmap [-c N] FONT PLATFORM ENCODING CODE...\n"
    "  -c N  font N of a collection (default 0)\n"
    "  -s P  P pixels per em\n"
    "  -H    load with hinting\n"
    "  -g    gray levels 0 to 4 instead of . and #\n";

// The largest target render makes: 64 MiB in gray.
constexpr int64_t kMaxRenderPixels = int64_t{1} << 26;

struct Options {
  long collection_index = 0;
  long ppem = 0;  // 0: not given
  bool hinted = false;
  bool gray = false;
  std::vector<const char*> operands;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "glyphprobe: %s\n", message.c_str());
  std::exit(1);
}

[[noreturn]] void Usage(const std::string& message) {
  std::fprintf(stderr, "glyphprobe: %s\n%s", message.c_str(), kUsage);
  std::exit(1);
}

// A whole number in [lo, hi], decimal or with a 0x prefix hexadecimal. A
// leading 0 does not make it octal ("010" is ten), and no blanks or signs.
bool ParseNumber(const char* text, long lo, long hi, long* out) {
  if (text == nullptr) return false;
  int base = 10;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text += 2;
  }
  if (!std::isxdigit(static_cast<unsigned char>(*text))) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text, &end, base);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  *out = v;
  return true;
}

long Number(const char* text, long lo, long hi, const char* what) {
  long v;
  if (!ParseNumber(text, lo, hi, &v)) Usage(std::string("bad ") + what + " '" + (text ? text : "") + "'");
  return v;
}

// Options come before the operands; `allowed` lists the option letters of
// the subcommand.
Options ParseOptions(int argc, char** argv, int first, std::string_view allowed) {
  Options o;
  int i = first;
  for (; i < argc; ++i) {
    const char* a = argv[i];
    if (a[0] != '-' || a[1] == '\0') break;
    if (std::strcmp(a, "--") == 0) {
      ++i;
      break;
    }
    char letter = a[1];
    if (allowed.find(letter) == std::string_view::npos) Usage(std::string("unknown option '") + a + "'");
    if (letter == 'c' || letter == 's') {
      const char* value = a[2] != '\0' ? a + 2 : (i + 1 < argc ? argv[++i] : nullptr);
      if (value == nullptr) Usage(std::string("option -") + letter + " needs a value");
      if (letter == 'c')
        o.collection_index = Number(value, 0, 0xFFFFFFFFL, "font number");
      else
        o.ppem = Number(value, 1, 0xFFFF, "pixels per em");
    } else if (a[2] != '\0') {
      Usage(std::string("unknown option '") + a + "'");
    } else if (letter == 'H') {
      o.hinted = true;
    } else if (letter == 'g') {
      o.gray = true;
    }
  }
  for (; i < argc; ++i) o.operands.push_back(argv[i]);
  return o;
}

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

struct Font {
  TT_Engine engine{};
  TT_Face face{};
  TT_Face_Properties props{};
};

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

int Info(const Options& o) {
  if (o.operands.size() != 1) Usage("info takes one font");
  Font f = OpenFont(o.operands[0], o.collection_index);
  const TT_Header& h = f.props.header;
  std::printf("{\"fonts\": %u, \"glyphs\": %u, \"units_per_em\": %u, \"bbox\": [%d, %d, %d, %d], \"cmaps\": [",
              f.props.num_faces, f.props.num_glyphs, h.units_per_em, h.xMin, h.yMin, h.xMax, h.yMax);
  for (TT_UShort i = 0; i < f.props.num_charmaps; ++i) {
    TT_UShort platform = 0, encoding = 0;
    TT_Get_CharMap_ID(f.face, i, &platform, &encoding);
    std::printf("%s[%u, %u]", i ? ", " : "", platform, encoding);
  }
  std::printf("], \"tables\": [");
  for (TT_UShort i = 0; i < f.props.num_tables; ++i) {
    TT_ULong tag = 0;
    TT_Get_Face_Table_Tag(f.face, i, &tag, nullptr);
    char text[4] = {static_cast<char>(tag >> 24), static_cast<char>(tag >> 16), static_cast<char>(tag >> 8),
                    static_cast<char>(tag)};
    std::printf("%s%s", i ? ", " : "", JsonString(std::string_view(text, 4)).c_str());
  }
  std::printf("]}\n");
  TT_Done_Quillmark(f.engine);
  return 0;
}

struct Loaded {
  Font font;
  TT_Instance instance{};
  TT_Glyph glyph{};
  long index = 0;
  TT_Error error = TT_Err_Ok;
};

// Opens the font, sets P pixels per em (P points at 72 dpi) and loads the
// glyph; a load failure is reported in the output, not as a failure.
Loaded LoadGlyph(const Options& o, const char* what) {
  if (o.operands.size() != 2) Usage(std::string(what) + " takes a font and a glyph index");
  if (o.ppem == 0) Usage(std::string(what) + " needs -s P");
  Loaded l;
  l.index = Number(o.operands[1], 0, 0xFFFF, "glyph index");
  l.font = OpenFont(o.operands[0], o.collection_index);
  TT_Error e = TT_New_Instance(l.font.face, &l.instance);
  if (e == TT_Err_Ok) e = TT_Set_Instance_Resolutions(l.instance, 72, 72);
  if (e == TT_Err_Ok) e = TT_Set_Instance_CharSize(l.instance, static_cast<TT_F26Dot6>(o.ppem * 64));
  if (e != TT_Err_Ok) Fail("cannot use " + std::to_string(o.ppem) + " pixels per em: " + TT_Error_String(e) + " (" + Hex(e) + ")");
  e = TT_New_Glyph(l.font.face, &l.glyph);
  if (e != TT_Err_Ok) Fail(std::string("cannot make a glyph container: ") + TT_Error_String(e));
  l.error = TT_Load_Glyph(l.instance, l.glyph, static_cast<TT_UShort>(l.index),
                          o.hinted ? TTLOAD_DEFAULT : TTLOAD_SCALE_GLYPH);
  return l;
}

int Outline(const Options& o) {
  Loaded l = LoadGlyph(o, "outline");
  TT_Glyph_Metrics m{};
  TT_Outline outline{};
  if (l.error == TT_Err_Ok) {
    TT_Get_Glyph_Metrics(l.glyph, &m);
    TT_Get_Glyph_Outline(l.glyph, &outline);
  }
  std::printf("{\"glyph\": %ld, \"ppem\": %ld, \"hinted\": %s, \"error\": %d, \"advance\": %d, "
              "\"bbox\": [%d, %d, %d, %d], \"contours\": [",
              l.index, o.ppem, o.hinted ? "true" : "false", l.error, m.advance, m.bbox.xMin, m.bbox.yMin,
              m.bbox.xMax, m.bbox.yMax);
  int first = 0;
  for (int c = 0; c < outline.n_contours; ++c) {
    std::printf("%s[", c ? ", " : "");
    for (int p = first; p <= outline.contours[c]; ++p)
      std::printf("%s[%d, %d, %d]", p > first ? ", " : "", outline.points[p].x, outline.points[p].y,
                  outline.flags[p] & TT_Flag_On_Curve ? 1 : 0);
    std::printf("]");
    first = outline.contours[c] + 1;
  }
  std::printf("]}\n");
  TT_Done_Quillmark(l.font.engine);
  return 0;
}

int Render(const Options& o) {
  Loaded l = LoadGlyph(o, "render");
  int32_t left = 0, top = 0, width = 0, rows = 0;
  std::vector<uint8_t> bits;
  RasterTarget target{};
  TT_Error e = l.error;
  if (e == TT_Err_Ok) {
    TT_Glyph_Metrics m{};
    TT_Get_Glyph_Metrics(l.glyph, &m);
    // The origin stays on a whole pixel; the target covers the box. A box
    // too large for one target in memory is refused before any arithmetic
    // on it can overflow.
    const int64_t x0 = m.bbox.xMin >> 6, y0 = m.bbox.yMin >> 6;
    const int64_t x1 = (int64_t{m.bbox.xMax} + 63) >> 6, y1 = (int64_t{m.bbox.yMax} + 63) >> 6;
    if ((x1 - x0) * (y1 - y0) > kMaxRenderPixels)
      Fail("glyph " + std::to_string(l.index) + " at " + std::to_string(o.ppem) + " pixels per em is too large to render");
    left = static_cast<int32_t>(x0);
    top = static_cast<int32_t>(y1);
    width = static_cast<int32_t>(x1 - x0);
    rows = static_cast<int32_t>(y1 - y0);
    target.rows = rows;
    target.width = width;
    target.pitch = o.gray ? width : (width + 7) / 8;
    target.direction = 0;  // line 0 is the top line
    target.size = target.rows * target.pitch;
    bits.assign(static_cast<size_t>(target.size) + 1, 0);
    target.bits = bits.data();
    static const uint8_t kLevels[5] = {0, 1, 2, 3, 4};
    TT_Set_Raster_Gray_Palette(l.font.engine, kLevels);
    // -64 x0 passes 2^31 by one only for a box at the very end of the range.
    const TT_F26Dot6 dx = static_cast<TT_F26Dot6>(std::min<int64_t>(-x0 * 64, INT32_MAX));
    const TT_F26Dot6 dy = static_cast<TT_F26Dot6>(std::min<int64_t>(-y0 * 64, INT32_MAX));
    e = o.gray ? TT_Get_Glyph_Pixmap(l.glyph, &target, dx, dy) : TT_Get_Glyph_Bitmap(l.glyph, &target, dx, dy);
  }
  std::printf("{\"error\": %d, \"left\": %d, \"top\": %d, \"width\": %d, \"rows\": %d, \"pixels\": [", e, left, top,
              width, rows);
  for (int32_t y = 0; y < rows; ++y) {
    std::string line;
    const uint8_t* row = bits.data() + static_cast<size_t>(y) * target.pitch;
    for (int32_t x = 0; x < width; ++x) {
      if (o.gray)
        line += static_cast<char>('0' + (row[x] > 4 ? 4 : row[x]));
      else
        line += (row[x >> 3] & (0x80 >> (x & 7))) ? '#' : '.';
    }
    std::printf("%s\"%s\"", y ? ", " : "", line.c_str());
  }
  std::printf("]}\n");
  TT_Done_Quillmark(l.font.engine);
  return 0;
}

int CMap(const Options& o) {
  if (o.operands.size() < 4) Usage("cmap takes a font, a platform, an encoding and at least one code");
  long platform = Number(o.operands[1], 0, 0xFFFF, "platform");
  long encoding = Number(o.operands[2], 0, 0xFFFF, "encoding");
  std::vector<long> codes;
  for (size_t i = 3; i < o.operands.size(); ++i) codes.push_back(Number(o.operands[i], 0, 0xFFFF, "character code"));
  Font f = OpenFont(o.operands[0], o.collection_index);
  TT_CharMap map{};
  bool found = false;
  for (TT_UShort i = 0; i < f.props.num_charmaps && !found; ++i) {
    TT_UShort p = 0, e = 0;
    if (TT_Get_CharMap_ID(f.face, i, &p, &e) == TT_Err_Ok && p == platform && e == encoding) {
      // A damaged or unknown subtable is no fault of the command line: its
      // map is left unmade, and every code maps to glyph 0 through it, as
      // the programs see it.
      TT_Get_CharMap(f.face, i, &map);
      found = true;
    }
  }
  if (!found)
    Fail("no character map (" + std::to_string(platform) + ", " + std::to_string(encoding) + ") in " +
         o.operands[0]);
  std::printf("{\"glyphs\": [");
  for (size_t i = 0; i < codes.size(); ++i)
    std::printf("%s%u", i ? ", " : "", TT_Char_Index(map, static_cast<TT_UShort>(codes[i])));
  std::printf("]}\n");
  TT_Done_Quillmark(f.engine);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) Usage("no subcommand");
  std::string_view command = argv[1];
  if (command == "info") return Info(ParseOptions(argc, argv, 2, "c"));
  if (command == "outline") return Outline(ParseOptions(argc, argv, 2, "csH"));
  if (command == "render") return Render(ParseOptions(argc, argv, 2, "csHg"));
  if (command == "cmap") return CMap(ParseOptions(argc, argv, 2, "c"));
  Usage("unknown subcommand '" + std::string(command) + "'");
}
