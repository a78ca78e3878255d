// One-word handles for the engine's objects.
//
// A handle is a slot number and the slot's generation. Releasing an object
// bumps its slot's generation, so a stale handle, a handle of another kind
// or a word that was never a handle is recognised and refused instead of
// being followed. The table is process-wide, like the programs that use it,
// and not meant for use from several threads at once.
#pragma once

#include <cstdint>

namespace glyphcore {

enum class HandleKind : uint8_t { kFree, kEngine, kFace, kInstance, kGlyph, kCharMap, kGdef, kGsub };

// Registers object under kind and returns its handle word (0 when memory is
// short; 0 is never a valid handle).
uintptr_t MakeHandle(HandleKind kind, void* object);
// The object behind a handle of the given kind, or null.
void* LookupHandle(HandleKind kind, uintptr_t handle);
// Makes the handle invalid; its slot may be reused under a new generation.
void ReleaseHandle(uintptr_t handle);

template <typename T>
T* Lookup(HandleKind kind, uintptr_t handle) {
  return static_cast<T*>(LookupHandle(kind, handle));
}

}  // namespace glyphcore
