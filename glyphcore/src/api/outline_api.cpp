/*
 * Manages outline records and renders them. TT_New_Outline puts an outline's points, contour ends
 * and flags in one calloc'd block and records it in a process-wide map keyed by the block's
 * address. TT_Done_Outline and TT_Copy_Outline use that map to tell arrays the engine made from
 * lent or foreign ones, and ReleaseAllOutlines frees every registered block at once. CheckOutline
 * and CheckTarget validate caller records before the engine's rasterizer draws them in mono or
 * gray. Translation, transformation and bounding boxes work point by point, with saturating 32-bit
 * results.
 */
#include <glyphcore/glyphcore.h>

#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "api/api.h"
#include "fixed.h"

using namespace glyphcore;

namespace glyphcore {
namespace {

// Capacity of a registered block. TT_Copy_Outline uses it as the target's room in place of the
// counts the record carries.
struct OwnedArrays {
  size_t n_points;
  size_t n_contours;
};

// Keyed by the points array, which starts each outline's single block.
std::unordered_map<const void*, OwnedArrays>& Owned() {
  // Allocated on first use and never deleted.
  static auto* owned = new std::unordered_map<const void*, OwnedArrays>;
  return *owned;
}

}  // namespace

// Returns false and leaves the outputs untouched for any address that is not a registered block
// start.
bool OutlineOwned(const void* points, size_t* n_points, size_t* n_contours) {
  auto it = Owned().find(points);
  if (it == Owned().end()) return false;
  *n_points = it->second.n_points;
  *n_contours = it->second.n_contours;
  return true;
}

// After this, every outline made earlier points at freed memory. Its address is no longer in the
// map, so TT_Done_Outline and TT_Copy_Outline refuse it.
void ReleaseAllOutlines() {
  for (auto& [block, sizes] : Owned()) std::free(const_cast<void*>(block));
  Owned().clear();
}

// Contour ends must strictly increase and stay below n_points. With n_points 5, ends {2, 4} pass,
// while {2, 2} or {2, 5} are refused. Any contour at all needs at least one point.
TT_Error CheckOutline(const TT_Outline& o) {
  if (o.n_contours < 0) return TT_Err_Invalid_Outline;
  if (o.n_points > 0 && (o.points == nullptr || o.flags == nullptr)) return TT_Err_Invalid_Outline;
  if (o.n_contours > 0 && (o.contours == nullptr || o.n_points == 0)) return TT_Err_Invalid_Outline;
  int32_t prev = -1;
  for (int i = 0; i < o.n_contours; ++i) {
    int32_t end = o.contours[i];
    if (end <= prev || end >= o.n_points) return TT_Err_Invalid_Outline;
    prev = end;
  }
  return TT_Err_Ok;
}

// A target with zero rows or width passes without its bits being checked, and callers then draw
// nothing. A mono line takes width rounded up to bytes, so width 10 needs pitch ≥ 2; gray takes
// one byte per pixel. rows × pitch must fit in size: 4 rows at pitch 2 need size ≥ 8.
TT_Error CheckTarget(const RasterTarget* t, int bits_per_pixel) {
  if (t == nullptr) return TT_Err_Invalid_Target;
  if (t->rows < 0 || t->width < 0 || t->pitch < 0 || t->size < 0) return TT_Err_Invalid_Target;
  if (t->rows == 0 || t->width == 0) return TT_Err_Ok;
  if (t->bits == nullptr) return TT_Err_Invalid_Target;
  int64_t line = bits_per_pixel == 1 ? (int64_t{t->width} + 7) / 8 : t->width;
  if (t->pitch < line || int64_t{t->rows} * t->pitch > t->size) return TT_Err_Invalid_Target;
  return TT_Err_Ok;
}

}  // namespace glyphcore

TT_Error TT_New_Outline(TT_UShort n_points, TT_Short n_contours, TT_Outline* outline) {
  // Zero counts give an owning outline with null arrays. Nothing is registered for it, and
  // TT_Done_Outline accepts it because its points are null.
  if (outline == nullptr || n_contours < 0) return TT_Err_Invalid_Argument;
  *outline = TT_Outline{};
  outline->owner = true;
  if (n_points == 0 && n_contours == 0) return TT_Err_Ok;
  // One block: points, then contour ends, then flags, each aligned for its type.
  const size_t points_bytes = size_t{n_points} * sizeof(TT_Vector);
  // Points come first in the block, so the points pointer equals the block address that keys the
  // registry.
  const size_t ends_bytes = size_t{static_cast<uint16_t>(n_contours)} * sizeof(uint16_t);
  // The block's address keys the registry, so it is never of zero size.
  void* block = std::calloc(1, points_bytes + ends_bytes + n_points + 1);
  if (block == nullptr) return TT_Err_Out_Of_Memory;
  // If the registry insert throws, the block is freed so it does not leak, and the outline stays
  // empty.
  try {
    Owned().emplace(block, OwnedArrays{n_points, static_cast<size_t>(n_contours)});
  } catch (const std::bad_alloc&) {
    std::free(block);
    return TT_Err_Out_Of_Memory;
  }
  auto* bytes = static_cast<uint8_t*>(block);
  outline->points = static_cast<TT_Vector*>(block);
  outline->contours = reinterpret_cast<uint16_t*>(bytes + points_bytes);
  outline->flags = bytes + points_bytes + ends_bytes;
  outline->n_points = n_points;
  outline->n_contours = n_contours;
  return TT_Err_Ok;
}

// Frees the block only when the record says it owns its arrays and their address is registered,
// then resets the record to empty.
TT_Error TT_Done_Outline(TT_Outline* outline) {
  if (outline == nullptr) return TT_Err_Invalid_Argument;
  // A glyph's outline record lends the glyph's arrays: nothing to release.
  if (!outline->owner) return TT_Err_Ok;
  if (outline->points != nullptr) {
    auto it = Owned().find(outline->points);
    // Arrays the engine did not make, or has released already (twice
    // done, or the last engine ended): refuse rather than free them.
    if (it == Owned().end()) return TT_Err_Invalid_Outline;
    std::free(const_cast<void*>(it->first));
    Owned().erase(it);
  }
  *outline = TT_Outline{};
  return TT_Err_Ok;
}

TT_Error TT_Copy_Outline(const TT_Outline* source, TT_Outline* target) {
  if (source == nullptr || target == nullptr) return TT_Err_Invalid_Argument;
  TT_Error e = CheckOutline(*source);
  if (e != TT_Err_Ok) return e;
  // The target's room: what the engine made for it, or else the counts it
  // carries. A record that says the engine made its arrays, when the engine
  // has no such arrays (released, or the last engine ended), is refused as
  // TT_Done_Outline refuses it: writing into it would write freed memory.
  size_t room_points = target->n_points, room_contours = static_cast<size_t>(std::max<int>(target->n_contours, 0));
  if (target->owner && target->points != nullptr && !OutlineOwned(target->points, &room_points, &room_contours))
    return TT_Err_Invalid_Outline;
  // For example, a target made with room for 10 points refuses a 12-point source, even if its own
  // n_points was later lowered.
  if (source->n_points > room_points || static_cast<size_t>(source->n_contours) > room_contours)
    return TT_Err_Invalid_Outline;
  if ((source->n_points > 0 && (target->points == nullptr || target->flags == nullptr)) ||
      (source->n_contours > 0 && target->contours == nullptr))
    return TT_Err_Invalid_Outline;
  if (source->n_points > 0) {
    // memmove rather than memcpy, so a source and target that share or overlap arrays are copied
    // correctly.
    std::memmove(target->points, source->points, source->n_points * sizeof(TT_Vector));
    std::memmove(target->flags, source->flags, source->n_points);
  }
  if (source->n_contours > 0)
    std::memmove(target->contours, source->contours, static_cast<size_t>(source->n_contours) * sizeof(uint16_t));
  target->n_points = source->n_points;
  target->n_contours = source->n_contours;
  target->high_precision = source->high_precision;
  target->second_pass = source->second_pass;
  target->dropout_mode = source->dropout_mode;
  return TT_Err_Ok;
}

// Each coordinate is summed in 64 bits and clamped, so a point near the int32 limit stops at the
// limit instead of wrapping to the opposite sign.
TT_Error TT_Translate_Outline(TT_Outline* outline, TT_F26Dot6 dx, TT_F26Dot6 dy) {
  if (outline == nullptr) return TT_Err_Invalid_Argument;
  if (outline->n_points > 0 && outline->points == nullptr) return TT_Err_Invalid_Outline;
  for (uint32_t i = 0; i < outline->n_points; ++i) {
    TT_Vector& p = outline->points[i];
    p.x = Saturate32(int64_t{p.x} + dx);
    p.y = Saturate32(int64_t{p.y} + dy);
  }
  return TT_Err_Ok;
}

// Applies a matrix in 16.16 through MulFix. Both new coordinates are computed from the original
// point before it is overwritten, and each sum is clamped to 32 bits.
TT_Error TT_Transform_Outline(TT_Outline* outline, const TT_Matrix* m) {
  if (outline == nullptr || m == nullptr) return TT_Err_Invalid_Argument;
  if (outline->n_points > 0 && outline->points == nullptr) return TT_Err_Invalid_Outline;
  for (uint32_t i = 0; i < outline->n_points; ++i) {
    TT_Vector& p = outline->points[i];
    int64_t x = int64_t{MulFix(p.x, m->xx)} + MulFix(p.y, m->xy);
    int64_t y = int64_t{MulFix(p.x, m->yx)} + MulFix(p.y, m->yy);
    p = {Saturate32(x), Saturate32(y)};
  }
  return TT_Err_Ok;
}

// An empty outline gives an all-zero box. Otherwise the box starts at the first point and grows to
// cover the rest.
TT_Error TT_Get_Outline_BBox(const TT_Outline* outline, TT_BBox* bbox) {
  if (outline == nullptr || bbox == nullptr) return TT_Err_Invalid_Argument;
  if (outline->n_points > 0 && outline->points == nullptr) return TT_Err_Invalid_Outline;
  *bbox = {0, 0, 0, 0};
  if (outline->n_points == 0) return TT_Err_Ok;
  *bbox = {outline->points[0].x, outline->points[0].y, outline->points[0].x, outline->points[0].y};
  for (uint32_t i = 1; i < outline->n_points; ++i) {
    const TT_Vector& p = outline->points[i];
    bbox->xMin = std::min(bbox->xMin, p.x);
    bbox->yMin = std::min(bbox->yMin, p.y);
    bbox->xMax = std::max(bbox->xMax, p.x);
    bbox->yMax = std::max(bbox->yMax, p.y);
  }
  return TT_Err_Ok;
}

TT_Error TT_Get_Outline_Bitmap(TT_Engine engine, const TT_Outline* outline, const RasterTarget* target) {
  Engine* e = FromHandle<Engine>(engine.z);
  if (e == nullptr) return TT_Err_Invalid_Handle;
  if (outline == nullptr) return TT_Err_Invalid_Argument;
  TT_Error err = CheckOutline(*outline);
  if (err == TT_Err_Ok) err = CheckTarget(target, 1);
  // target is read here only once CheckTarget has returned Ok, which means it is not null. An
  // empty target returns Ok without rendering.
  if (err != TT_Err_Ok || target->rows == 0 || target->width == 0) return err;
  return Guard([&]() -> TT_Error { return e->raster.RenderMono(*outline, 0, 0, *target); });
}

// Same steps as the mono path, but the target is checked at 8 bits per pixel and the engine's
// palette is passed to the gray renderer.
TT_Error TT_Get_Outline_Pixmap(TT_Engine engine, const TT_Outline* outline, const RasterTarget* target) {
  Engine* e = FromHandle<Engine>(engine.z);
  if (e == nullptr) return TT_Err_Invalid_Handle;
  if (outline == nullptr) return TT_Err_Invalid_Argument;
  TT_Error err = CheckOutline(*outline);
  if (err == TT_Err_Ok) err = CheckTarget(target, 8);
  if (err != TT_Err_Ok || target->rows == 0 || target->width == 0) return err;
  return Guard([&]() -> TT_Error { return e->raster.RenderGray(*outline, 0, 0, *target, e->palette); });
}
