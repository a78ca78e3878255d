// The engine's objects behind the handles. An engine owns its faces; a face
// owns its instances, glyph containers and character maps, and the tables
// it has parsed. Releasing an owner releases what it owns, and every handle
// of what is released stops working.
#pragma once

#include <glyphcore/glyphcore.h>

#include <memory>
#include <vector>

#include "cmap/cmap.h"
#include "font_file.h"
#include "gdef/gdef.h"
#include "gsub/gsub.h"
#include "glyph/zone.h"
#include "handles.h"
#include "kern/kern.h"
#include "hinting/hinter.h"
#include "raster/raster.h"
#include "sbit/sbit.h"
#include "sfnt/directory.h"
#include "tables/post_names.h"
#include "tables/tables.h"

namespace glyphcore {

struct Face;

struct Engine {
  uintptr_t handle = 0;
  std::vector<std::unique_ptr<Face>> faces;
  raster::Rasterizer raster;
  uint8_t palette[5] = {0, 1, 2, 3, 4};
};

struct Instance {
  Face* face = nullptr;
  uintptr_t handle = 0;
  uint16_t x_resolution = 96;
  uint16_t y_resolution = 96;
  TT_F26Dot6 pointsize = 10 * 64;
  uint16_t x_ppem = 0;
  uint16_t y_ppem = 0;
  TT_Fixed x_scale = 0;
  TT_Fixed y_scale = 0;
  // Kept for the hinting interpreter, which asks whether the glyph will be
  // rotated or stretched after hinting.
  bool rotated = false;
  bool stretched = false;
  // The scaled CVT and what 'prep' left; made again after any change above.
  hint::InstanceHinting hinting;
};

struct Glyph {
  Face* face = nullptr;
  uintptr_t handle = 0;
  GlyphZone zone;
  // The record TT_Get_Glyph_Outline hands out: it points into zone.cur,
  // zone.tags and zone.ends, so edits through it change what renders.
  TT_Outline outline{};
  TT_Big_Glyph_Metrics metrics{};
  TT_Hint_Info hint_info{};
};

struct CharMap {
  Face* face = nullptr;
  uintptr_t handle = 0;
  cmap::Subtable subtable;
};

// Vertical metrics of one glyph: from 'vmtx', or made from the ascender and
// descender where the font has none.
struct VerticalSource {
  bool from_vmtx = false;
  tables::LongMetrics vmtx;
  int16_t ascender = 0;
  uint16_t advance = 0;
};

struct Face {
  Engine* engine = nullptr;
  uintptr_t handle = 0;
  FontFile file;
  sfnt::Directory dir;
  TT_Header head{};
  tables::Maxp maxp;

  // Parsed when first needed; *_error keeps the outcome so that a damaged
  // table is reported at every use, not parsed again.
  bool headers_parsed = false;
  TT_Error hhea_error = TT_Err_Ok;
  TT_Horizontal_Header hhea{};
  TT_Vertical_Header vhea{};
  TT_OS2 os2{};
  TT_Postscript post{};

  bool glyph_tables_parsed = false;
  TT_Error glyph_tables_error = TT_Err_Ok;
  tables::LongMetrics hmtx;
  tables::Loca loca;
  Span glyf;
  VerticalSource vertical;

  bool cmap_parsed = false;
  Span cmap;
  std::vector<cmap::EncodingRecord> cmap_records;
  std::vector<std::unique_ptr<CharMap>> charmaps;  // by record number, made on demand

  // 'fpgm', 'prep' and 'cvt ', read and run before the first hinted load.
  hint::FaceHinting hinting;

  std::vector<std::unique_ptr<Instance>> instances;
  std::vector<std::unique_ptr<Glyph>> glyphs;
  // One of each per TT_Load_GDEF_Table and TT_Load_GSUB_Table call.
  std::vector<std::unique_ptr<Gdef>> gdefs;
  std::vector<std::unique_ptr<Gsub>> gsubs;

  // Embedded bitmaps, glyph names and kerning: read when first asked for.
  bool sbit_parsed = false;
  TT_Error sbit_error = TT_Err_Ok;
  sbit::Table sbit;
  bool names_parsed = false;
  TT_Error names_error = TT_Err_Ok;
  tables::PostNames names;
  bool kern_parsed = false;
  TT_Error kern_error = TT_Err_Ok;
  kern::Table kern;

  Span file_bytes() const { return file.bytes(); }
  // Bytes of a table: TT_Err_Table_Missing or TT_Err_Damaged_Table otherwise.
  TT_Error Table(uint32_t tag, Span* out) const { return sfnt::TableBytes(file.bytes(), dir, tag, out); }
  void ParseHeaders();
  TT_Error EnsureGlyphTables();
  void EnsureCMap();
};

// Releases a face's instances, glyphs, character maps and layout tables
// with their handles.
void ReleaseFaceContents(Face* face);

}  // namespace glyphcore
