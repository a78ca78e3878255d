/*
 * Opens faces from a file or from caller memory along one shared path, and answers property,
 * table-directory and character-map queries on them. OpenFace takes a callback that fills the new
 * face's FontFile. It then parses the tables of the chosen font in the collection, and only after
 * that does it register the face with its engine. Character maps are built on first request,
 * cached per index in the face and reused, so a repeated TT_Get_CharMap returns the same handle.
 * TT_Close_Face releases the face's contents and handle and then erases it from its engine's list,
 * which destroys it.
 */
#include <glyphcore/glyphcore.h>

#include <algorithm>

#include "api/api.h"
#include "face.h"

using namespace glyphcore;

namespace {

// source runs once, on the new face's file; if it fails, the face is discarded before it is
// visible anywhere.
template <typename Source>
TT_Error OpenFace(TT_Engine engine, uint32_t index, TT_Face* face, Source&& source) {
  if (face == nullptr) return TT_Err_Invalid_Argument;
  face->z = 0;
  Engine* e = FromHandle<Engine>(engine.z);
  if (e == nullptr) return TT_Err_Invalid_Handle;
  return Guard([&]() -> TT_Error {
    auto f = std::make_unique<Face>();
    f->engine = e;
    TT_Error err = source(f->file);
    if (err != TT_Err_Ok) return err;
    if ((err = OpenFaceTables(f.get(), index)) != TT_Err_Ok) return err;
    // Room is made in the engine's list before the handle exists, so the push_back cannot throw
    // once the handle has been handed out. A bad_alloc here leaves face->z at 0, and the
    // unique_ptr frees the half-built face.
    e->faces.reserve(e->faces.size() + 1);
    f->handle = MakeHandle(HandleKind::kFace, f.get());
    if (f->handle == 0) return TT_Err_Out_Of_Memory;
    face->z = f->handle;
    e->faces.push_back(std::move(f));
    return TT_Err_Ok;
  });
}

}  // namespace

TT_Error TT_Open_Face(TT_Engine engine, const char* path, TT_Face* face) {
  return TT_Open_Collection(engine, path, 0, face);
}

TT_Error TT_Open_Collection(TT_Engine engine, const char* path, TT_ULong index, TT_Face* face) {
  if (path == nullptr) return TT_Err_Invalid_Argument;
  return OpenFace(engine, index, face, [&](FontFile& file) -> TT_Error { return file.Open(path); });
}

TT_Error TT_Open_Memory_Face(TT_Engine engine, const void* data, TT_ULong size, TT_ULong index,
                             TT_Face* face) {
  // A null pointer is accepted only together with a size of 0.
  if (data == nullptr && size != 0) return TT_Err_Invalid_Argument;
  return OpenFace(engine, index, face, [&](FontFile& file) -> TT_Error {
    file.Borrow(data, size);
    return TT_Err_Ok;
  });
}

TT_Error TT_Get_Face_Properties(TT_Face face, TT_Face_Properties* p) {
  Face* f = FromHandle<Face>(face.z);
  if (f == nullptr) return TT_Err_Invalid_Handle;
  if (p == nullptr) return TT_Err_Invalid_Argument;
  return Guard([&]() -> TT_Error {
    // Headers and the cmap are parsed on demand here. A bad_alloc from either is turned into an
    // error code by Guard.
    f->ParseHeaders();
    f->EnsureCMap();
    *p = TT_Face_Properties{};
    p->num_glyphs = f->maxp.num_glyphs;
    // A composite can need more than any simple glyph, so the larger of each pair is reported. For
    // example, max_points 40 and max_composite_points 120 give 120.
    p->max_points = std::max(f->maxp.max_points, f->maxp.max_composite_points);
    p->max_contours = std::max(f->maxp.max_contours, f->maxp.max_composite_contours);
    p->num_charmaps = static_cast<uint16_t>(f->cmap_records.size());
    p->num_faces = f->dir.num_fonts;
    p->header = f->head;
    p->horizontal = f->hhea;
    p->vertical = f->vhea;
    p->os2 = f->os2;
    p->postscript = f->post;
    p->num_tables = static_cast<uint16_t>(f->dir.tables.size());
    return TT_Err_Ok;
  });
}

TT_Error TT_Get_Face_Table_Tag(TT_Face face, TT_UShort index, TT_ULong* tag, TT_ULong* length) {
  Face* f = FromHandle<Face>(face.z);
  if (f == nullptr) return TT_Err_Invalid_Handle;
  if (tag == nullptr) return TT_Err_Invalid_Argument;
  // The index is checked against the directory before any read, so a face with no tables rejects
  // every index.
  if (index >= f->dir.tables.size()) return TT_Err_Invalid_Argument;
  *tag = f->dir.tables[index].tag;
  if (length != nullptr) *length = f->dir.tables[index].length;
  return TT_Err_Ok;
}

TT_Error TT_Close_Face(TT_Face face) {
  Face* f = FromHandle<Face>(face.z);
  if (f == nullptr) return TT_Err_Invalid_Handle;
  ReleaseFaceContents(f);
  ReleaseHandle(f->handle);
  auto& faces = f->engine->faces;
  // Erasing the owning pointer destroys the face, which is why this is the last step; f must not
  // be used after it.
  faces.erase(std::find_if(faces.begin(), faces.end(), [f](const auto& p) { return p.get() == f; }));
  return TT_Err_Ok;
}

// Character maps.

TT_Error TT_Get_CharMap_ID(TT_Face face, TT_UShort index, TT_UShort* platform, TT_UShort* encoding) {
  Face* f = FromHandle<Face>(face.z);
  if (f == nullptr) return TT_Err_Invalid_Handle;
  return Guard([&]() -> TT_Error {
    // The cmap is loaded on demand before the index is checked against its record count.
    f->EnsureCMap();
    if (index >= f->cmap_records.size()) return TT_Err_Invalid_CharMap_Index;
    if (platform) *platform = f->cmap_records[index].platform;
    if (encoding) *encoding = f->cmap_records[index].encoding;
    return TT_Err_Ok;
  });
}

TT_Error TT_Get_CharMap(TT_Face face, TT_UShort index, TT_CharMap* map) {
  if (map == nullptr) return TT_Err_Invalid_Argument;
  map->z = 0;
  Face* f = FromHandle<Face>(face.z);
  if (f == nullptr) return TT_Err_Invalid_Handle;
  return Guard([&]() -> TT_Error {
    f->EnsureCMap();
    if (index >= f->cmap_records.size()) return TT_Err_Invalid_CharMap_Index;
    // The slot holds this index's CharMap. It is filled only after a successful open and handle,
    // so a failed attempt leaves it empty and a later call tries again.
    std::unique_ptr<CharMap>& slot = f->charmaps[index];
    if (!slot) {
      auto m = std::make_unique<CharMap>();
      m->face = f;
      TT_Error e = m->subtable.Open(f->cmap, f->cmap_records[index].offset);
      if (e != TT_Err_Ok) return e;
      m->handle = MakeHandle(HandleKind::kCharMap, m.get());
      if (m->handle == 0) return TT_Err_Out_Of_Memory;
      slot = std::move(m);
    }
    map->z = slot->handle;
    return TT_Err_Ok;
  });
}

TT_UShort TT_Char_Index(TT_CharMap map, TT_UShort code) {
  CharMap* m = FromHandle<CharMap>(map.z);
  // An invalid handle gives 0, the same result as an unmapped character, so callers cannot tell
  // the two apart.
  if (m == nullptr) return 0;
  // For example, with num_glyphs 500, a map that yields 612 returns 0.
  uint32_t g = m->subtable.Lookup(code);
  // A map that points past the glyphs is damaged there.
  return g < m->face->maxp.num_glyphs ? static_cast<TT_UShort>(g) : 0;
}
