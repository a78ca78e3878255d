// Shared by the TT_ entry points: handle look-up and the guard that turns
// an exhausted allocator into an error code.
#pragma once

#include <memory>
#include <new>
#include <vector>

#include "objects.h"

namespace glyphcore {

template <typename T>
T* FromHandle(uintptr_t h);
template <>
inline Engine* FromHandle<Engine>(uintptr_t h) { return Lookup<Engine>(HandleKind::kEngine, h); }
template <>
inline Face* FromHandle<Face>(uintptr_t h) { return Lookup<Face>(HandleKind::kFace, h); }
template <>
inline Instance* FromHandle<Instance>(uintptr_t h) { return Lookup<Instance>(HandleKind::kInstance, h); }
template <>
inline Glyph* FromHandle<Glyph>(uintptr_t h) { return Lookup<Glyph>(HandleKind::kGlyph, h); }
template <>
inline CharMap* FromHandle<CharMap>(uintptr_t h) { return Lookup<CharMap>(HandleKind::kCharMap, h); }

// Runs f, turning std::bad_alloc into TT_Err_Out_Of_Memory: no exception
// leaves the engine.
template <typename F>
TT_Error Guard(F&& f) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    return TT_Err_Out_Of_Memory;
  }
}

// The extensions' start-up calls: each needs nothing but a live engine.
inline TT_Error CheckEngine(TT_Engine engine) {
  return FromHandle<Engine>(engine.z) == nullptr ? TT_Err_Invalid_Handle : TT_Err_Ok;
}

// Gives a face's new record (a GDEF, a GSUB) its handle, into *z, and the
// face's ownership. Room is made before the handle, so that a failed push
// cannot leave a handle to a released object behind.
template <typename T>
TT_Error AdoptRecord(std::vector<std::unique_ptr<T>>& owned, HandleKind kind, std::unique_ptr<T> record,
                     uintptr_t* z) {
  owned.reserve(owned.size() + 1);
  record->handle = MakeHandle(kind, record.get());
  if (record->handle == 0) return TT_Err_Out_Of_Memory;
  *z = record->handle;
  owned.push_back(std::move(record));
  return TT_Err_Ok;
}

// Outlines made by TT_New_Outline, so that TT_Done_Outline can tell its own
// arrays from foreign or already released ones, and the last engine to end
// can release what is left.
bool OutlineOwned(const void* points, size_t* n_points, size_t* n_contours);
void ReleaseAllOutlines();


}  // namespace glyphcore
