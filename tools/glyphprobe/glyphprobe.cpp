// glyphprobe: prints what the engine computes for a font, as one JSON
// object on standard output.
//
//   glyphprobe info [-c N] FONT
//   glyphprobe outline [-c N] -s P [-H] FONT GLYPH
//   glyphprobe render [-c N] -s P [-H] [-g] FONT GLYPH
//   glyphprobe cmap [-c N] FONT PLATFORM ENCODING CODE...
//   glyphprobe names [-c N] FONT [GLYPH...]
//   glyphprobe kern [-c N] FONT
//   glyphprobe sbit [-c N] [-s P] FONT [GLYPH]
//   glyphprobe gdef [-c N] FONT GLYPH...
//   glyphprobe gsub [-c N] -S SCRIPT [-L LANG] [-F FEATURE]... [-A] FONT TEXT
//   glyphprobe hint [-c N] -s P FONT GLYPH [--trace]
//
// Status 0 with the JSON; a font that cannot be opened or a bad argument
// gives a message on standard error and status 1.
#include <glyphcore/glyphcore.h>

#include "probe.h"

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

namespace probe {

namespace {

// The largest target render makes: 64 MiB in gray.
constexpr int64_t kMaxRenderPixels = int64_t{1} << 26;

}  // namespace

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

}  // namespace probe

int main(int argc, char** argv) {
  using namespace probe;
  if (argc < 2) Usage("no subcommand");
  std::string_view command = argv[1];
  if (command == "info") return Info(ParseOptions(argc, argv, 2, "c:"));
  if (command == "outline") return Outline(ParseOptions(argc, argv, 2, "c:s:H"));
  if (command == "render") return Render(ParseOptions(argc, argv, 2, "c:s:Hg"));
  if (command == "cmap") return CMap(ParseOptions(argc, argv, 2, "c:"));
  if (command == "names") return Names(ParseOptions(argc, argv, 2, "c:"));
  if (command == "kern") return Kern(ParseOptions(argc, argv, 2, "c:"));
  if (command == "sbit") return SBit(ParseOptions(argc, argv, 2, "c:s:"));
  if (command == "gdef") return Gdef(ParseOptions(argc, argv, 2, "c:"));
  if (command == "gsub") return Gsub(ParseOptions(argc, argv, 2, "c:S:L:F:A"));
  if (command == "hint") return Hint(ParseOptions(argc, argv, 2, "c:s:", {"trace"}));
  Usage("unknown subcommand '" + std::string(command) + "'");
}
