#include "handles.h"

#include <new>
#include <vector>

namespace glyphcore {
namespace {

// The low bits of a handle hold the slot number plus one, the high bits the
// generation, so that 0 stays invalid.
constexpr int kSlotBits = sizeof(uintptr_t) >= 8 ? 32 : 20;
constexpr uintptr_t kSlotMask = (uintptr_t{1} << kSlotBits) - 1;
constexpr uintptr_t kGenerationMask = sizeof(uintptr_t) >= 8 ? 0xFFFFFFFFu : 0xFFFu;

struct Slot {
  HandleKind kind = HandleKind::kFree;
  uintptr_t generation = 1;
  void* object = nullptr;
};

struct Table {
  std::vector<Slot> slots;
  std::vector<uint32_t> free_slots;
};

// Never destroyed: handles stay checkable from static destructors of the
// programs, whatever order those run in.
Table& Handles() {
  static Table* table = new Table;
  return *table;
}

}  // namespace

uintptr_t MakeHandle(HandleKind kind, void* object) {
  Table& t = Handles();
  uint32_t index;
  try {
    if (!t.free_slots.empty()) {
      index = t.free_slots.back();
      t.free_slots.pop_back();
    } else {
      if (t.slots.size() >= kSlotMask - 1) return 0;
      t.slots.emplace_back();
      index = static_cast<uint32_t>(t.slots.size() - 1);
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  Slot& s = t.slots[index];
  s.kind = kind;
  s.object = object;
  return (s.generation << kSlotBits) | (uintptr_t{index} + 1);
}

void* LookupHandle(HandleKind kind, uintptr_t handle) {
  Table& t = Handles();
  uintptr_t index = (handle & kSlotMask);
  if (index == 0 || index > t.slots.size()) return nullptr;
  const Slot& s = t.slots[index - 1];
  if (s.kind != kind || s.generation != (handle >> kSlotBits)) return nullptr;
  return s.object;
}

void ReleaseHandle(uintptr_t handle) {
  Table& t = Handles();
  uintptr_t index = (handle & kSlotMask);
  if (index == 0 || index > t.slots.size()) return;
  Slot& s = t.slots[index - 1];
  if (s.kind == HandleKind::kFree || s.generation != (handle >> kSlotBits)) return;
  s.kind = HandleKind::kFree;
  s.object = nullptr;
  // Generation 0 is skipped so that a handle word of a low slot number alone
  // never matches.
  s.generation = (s.generation + 1) & kGenerationMask;
  if (s.generation == 0) s.generation = 1;
  try {
    t.free_slots.push_back(static_cast<uint32_t>(index - 1));
  } catch (const std::bad_alloc&) {
    // The slot is simply not reused.
  }
}

}  // namespace glyphcore
