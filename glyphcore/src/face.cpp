#include "face.h"

namespace glyphcore {
namespace {

constexpr uint32_t kHead = MakeTag('h', 'e', 'a', 'd');
constexpr uint32_t kMaxp = MakeTag('m', 'a', 'x', 'p');
constexpr uint32_t kHhea = MakeTag('h', 'h', 'e', 'a');
constexpr uint32_t kHmtx = MakeTag('h', 'm', 't', 'x');
constexpr uint32_t kVhea = MakeTag('v', 'h', 'e', 'a');
constexpr uint32_t kVmtx = MakeTag('v', 'm', 't', 'x');
constexpr uint32_t kLoca = MakeTag('l', 'o', 'c', 'a');
constexpr uint32_t kGlyf = MakeTag('g', 'l', 'y', 'f');
constexpr uint32_t kCmap = MakeTag('c', 'm', 'a', 'p');
constexpr uint32_t kOs2 = MakeTag('O', 'S', '/', '2');
constexpr uint32_t kPost = MakeTag('p', 'o', 's', 't');

// A table the font needs, but does not have, is a different fault from a
// table someone merely asked about.
TT_Error Required(TT_Error e) { return e == TT_Err_Table_Missing ? TT_Err_Required_Table_Missing : e; }

}  // namespace

TT_Error OpenFaceTables(Face* face, uint32_t index) {
  TT_Error e = sfnt::ReadDirectory(face->file.bytes(), index, &face->dir);
  if (e != TT_Err_Ok) return e;
  // A file cut short loses its last tables first; refuse it at opening when
  // any table this engine reads lies past the end.
  for (uint32_t tag : {kHead, kMaxp, kHhea, kHmtx, kVhea, kVmtx, kLoca, kGlyf, kCmap, kOs2, kPost}) {
    const sfnt::TableRecord* t = face->dir.Find(tag);
    if (t != nullptr && !t->inside) return TT_Err_Damaged_Table;
  }
  Span s;
  if ((e = Required(face->Table(kHead, &s))) != TT_Err_Ok) return e;
  if ((e = tables::ParseHead(s, &face->head)) != TT_Err_Ok) return e;
  if ((e = Required(face->Table(kMaxp, &s))) != TT_Err_Ok) return e;
  if ((e = tables::ParseMaxp(s, &face->maxp)) != TT_Err_Ok) return e;
  return TT_Err_Ok;
}

void Face::ParseHeaders() {
  if (headers_parsed) return;
  headers_parsed = true;
  Span s;
  hhea_error = Required(Table(kHhea, &s));
  if (hhea_error == TT_Err_Ok) hhea_error = tables::ParseHhea(s, &hhea);
  // The optional headers count as absent when damaged.
  if (Table(kVhea, &s) != TT_Err_Ok || tables::ParseVhea(s, &vhea) != TT_Err_Ok) vhea = {};
  if (Table(kOs2, &s) != TT_Err_Ok || tables::ParseOs2(s, &os2) != TT_Err_Ok) os2 = {};
  if (Table(kPost, &s) != TT_Err_Ok || tables::ParsePost(s, &post) != TT_Err_Ok) post = {};
}

TT_Error Face::EnsureGlyphTables() {
  if (glyph_tables_parsed) return glyph_tables_error;
  glyph_tables_parsed = true;
  ParseHeaders();
  TT_Error& e = glyph_tables_error;
  if ((e = hhea_error) != TT_Err_Ok) return e;
  Span s;
  if ((e = Required(Table(kHmtx, &s))) != TT_Err_Ok) return e;
  if ((e = hmtx.Init(s, hhea.number_of_hmetrics)) != TT_Err_Ok) return e;
  if ((e = Required(Table(kLoca, &s))) != TT_Err_Ok) return e;
  if ((e = loca.Init(s, head.index_to_loc_format)) != TT_Err_Ok) return e;
  if ((e = Required(Table(kGlyf, &glyf))) != TT_Err_Ok) return e;

  // Vertical metrics come from 'vhea' and 'vmtx' when both are sound;
  // otherwise every glyph gets the typographic ascender and descender of
  // 'OS/2', or those of 'hhea'.
  vertical = {};
  if (vhea.present && Table(kVmtx, &s) == TT_Err_Ok &&
      vertical.vmtx.Init(s, vhea.number_of_vmetrics) == TT_Err_Ok) {
    vertical.from_vmtx = true;
  } else {
    int32_t ascender = hhea.ascender, descender = hhea.descender;
    if (os2.present && os2.typo_ascender - os2.typo_descender > 0) {
      ascender = os2.typo_ascender;
      descender = os2.typo_descender;
    }
    int32_t height = ascender - descender;
    if (height <= 0 || height > 0xFFFF) {
      ascender = head.yMax;
      height = head.units_per_em;
    }
    vertical.ascender = static_cast<int16_t>(ascender);
    vertical.advance = static_cast<uint16_t>(height);
  }
  return e;
}

void Face::EnsureCMap() {
  if (cmap_parsed) return;
  cmap_parsed = true;
  // A font without a usable 'cmap' simply has no character maps.
  if (Table(kCmap, &cmap) != TT_Err_Ok || cmap::ReadRecords(cmap, &cmap_records) != TT_Err_Ok)
    cmap_records.clear();
  charmaps.clear();
  charmaps.resize(cmap_records.size());
}

void ReleaseFaceContents(Face* face) {
  for (auto& g : face->glyphs) ReleaseHandle(g->handle);
  for (auto& i : face->instances) ReleaseHandle(i->handle);
  for (auto& m : face->charmaps)
    if (m) ReleaseHandle(m->handle);
  for (auto& g : face->gsubs) ReleaseHandle(g->handle);
  for (auto& g : face->gdefs) ReleaseHandle(g->handle);
  face->glyphs.clear();
  face->instances.clear();
  face->charmaps.clear();
  face->gsubs.clear();
  face->gdefs.clear();
}

}  // namespace glyphcore
