/*
 * Creates and ends engines and sets their gray palette. A new engine is heap-allocated, registered
 * under a handle, and only the handle reaches the caller. Ending an engine releases each face it
 * owns and that face's handle before freeing the engine itself. The count of live engines decides
 * when outlines made by TT_New_Outline are released.
 */
#include <glyphcore/glyphcore.h>

#include <cstring>

#include "api/api.h"

using namespace glyphcore;

namespace {
// Engines alive; outlines made by TT_New_Outline belong to no engine in
// particular and are released when the last one ends.
int g_engines = 0;
}  // namespace

TT_Error TT_Init_Quillmark(TT_Engine* engine) {
  if (engine == nullptr) return TT_Err_Invalid_Argument;
  // Zeroed first, so every failure, including a bad_alloc caught by Guard, leaves the caller a
  // null handle.
  engine->z = 0;
  return Guard([&]() -> TT_Error {
    auto e = std::make_unique<Engine>();
    e->handle = MakeHandle(HandleKind::kEngine, e.get());
    if (e->handle == 0) return TT_Err_Out_Of_Memory;
    engine->z = e->handle;
    // From here on the handle stands for the object, so the unique_ptr lets go and
    // TT_Done_Quillmark frees it.
    e.release();
    ++g_engines;
    return TT_Err_Ok;
  });
}

TT_Error TT_Done_Quillmark(TT_Engine engine) {
  Engine* e = FromHandle<Engine>(engine.z);
  if (e == nullptr) return TT_Err_Invalid_Handle;
  for (auto& f : e->faces) {
    ReleaseFaceContents(f.get());
    ReleaseHandle(f->handle);
  }
  e->faces.clear();
  ReleaseHandle(e->handle);
  delete e;
  // Outlines are released only when the count drops to zero, so they outlive any single engine
  // while another is still alive.
  if (--g_engines == 0) ReleaseAllOutlines();
  return TT_Err_Ok;
}

TT_Error TT_Set_Raster_Gray_Palette(TT_Engine engine, const uint8_t* palette) {
  Engine* e = FromHandle<Engine>(engine.z);
  if (e == nullptr) return TT_Err_Invalid_Handle;
  if (palette == nullptr) return TT_Err_Invalid_Argument;
  // Exactly five bytes are copied, so the caller's array must hold at least five entries.
  std::memcpy(e->palette, palette, 5);
  return TT_Err_Ok;
}
