#include <glyphcore/glyphcore.h>

#include <algorithm>
#include <limits>

#include "api/api.h"

using namespace glyphcore;

namespace {

// Pixels per em for a size in 26.6 points at a resolution, rounded; and the
// 16.16 scale from font units to 1/64 pixel. The scale must fit 16.16 and
// the pixels per em 16 bits, or the size is refused: 26.6 arithmetic could
// not hold the glyph coordinates.
bool SizeFor(TT_F26Dot6 pointsize, uint16_t dpi, uint16_t units_per_em, uint16_t* ppem, TT_Fixed* scale) {
  int64_t p = (int64_t{pointsize} * dpi + 72 * 32) / (72 * 64);
  if (p <= 0 || p > 0xFFFF) return false;
  int64_t s = (p * 64 * 65536 + units_per_em / 2) / units_per_em;
  if (s > std::numeric_limits<int32_t>::max()) return false;
  *ppem = static_cast<uint16_t>(p);
  *scale = static_cast<TT_Fixed>(s);
  return true;
}

TT_Error Apply(Instance* i, TT_F26Dot6 pointsize, uint16_t xdpi, uint16_t ydpi) {
  if (pointsize <= 0 || xdpi == 0 || ydpi == 0) return TT_Err_Invalid_Size;
  uint16_t upem = i->face->head.units_per_em;  // never 0: refused at opening
  uint16_t xp, yp;
  TT_Fixed xs, ys;
  if (!SizeFor(pointsize, xdpi, upem, &xp, &xs) || !SizeFor(pointsize, ydpi, upem, &yp, &ys))
    return TT_Err_Invalid_Size;
  // 'prep' runs again only when something it can measure changed.
  if (pointsize != i->pointsize || xp != i->x_ppem || yp != i->y_ppem || xs != i->x_scale || ys != i->y_scale)
    i->hinting.prepared = false;
  i->pointsize = pointsize;
  i->x_resolution = xdpi;
  i->y_resolution = ydpi;
  i->x_ppem = xp;
  i->y_ppem = yp;
  i->x_scale = xs;
  i->y_scale = ys;
  return TT_Err_Ok;
}

}  // namespace

TT_Error TT_New_Instance(TT_Face face, TT_Instance* instance) {
  if (instance == nullptr) return TT_Err_Invalid_Argument;
  instance->z = 0;
  Face* f = FromHandle<Face>(face.z);
  if (f == nullptr) return TT_Err_Invalid_Handle;
  return Guard([&]() -> TT_Error {
    auto i = std::make_unique<Instance>();
    i->face = f;
    // 10 points at 96 dpi until the caller sets a size; a font whose units
    // per em make even that too large gets the smallest size that works.
    if (Apply(i.get(), 10 * 64, 96, 96) != TT_Err_Ok && Apply(i.get(), 1, 96, 96) != TT_Err_Ok)
      return TT_Err_Invalid_Size;
    f->instances.reserve(f->instances.size() + 1);
    i->handle = MakeHandle(HandleKind::kInstance, i.get());
    if (i->handle == 0) return TT_Err_Out_Of_Memory;
    instance->z = i->handle;
    f->instances.push_back(std::move(i));
    return TT_Err_Ok;
  });
}

TT_Error TT_Set_Instance_Resolutions(TT_Instance instance, TT_UShort xdpi, TT_UShort ydpi) {
  Instance* i = FromHandle<Instance>(instance.z);
  if (i == nullptr) return TT_Err_Invalid_Handle;
  if (xdpi == 0 || ydpi == 0) return TT_Err_Invalid_Argument;
  if (Apply(i, i->pointsize, xdpi, ydpi) == TT_Err_Ok) return TT_Err_Ok;
  // The resolution is the caller's to choose even when the size it holds now
  // (most often the default) gives no pixels, or too many, at it: the
  // caller sets its size next. Until then the instance has no size, and
  // scaled loads are refused.
  i->x_resolution = xdpi;
  i->y_resolution = ydpi;
  i->x_ppem = i->y_ppem = 0;
  i->x_scale = i->y_scale = 0;
  i->hinting.prepared = false;
  return TT_Err_Ok;
}

TT_Error TT_Set_Instance_CharSize(TT_Instance instance, TT_F26Dot6 charsize) {
  Instance* i = FromHandle<Instance>(instance.z);
  if (i == nullptr) return TT_Err_Invalid_Handle;
  return Apply(i, charsize, i->x_resolution, i->y_resolution);
}

TT_Error TT_Get_Instance_Metrics(TT_Instance instance, TT_Instance_Metrics* m) {
  Instance* i = FromHandle<Instance>(instance.z);
  if (i == nullptr) return TT_Err_Invalid_Handle;
  if (m == nullptr) return TT_Err_Invalid_Argument;
  m->pointsize = i->pointsize;
  m->x_ppem = i->x_ppem;
  m->y_ppem = i->y_ppem;
  m->x_scale = i->x_scale;
  m->y_scale = i->y_scale;
  m->x_resolution = i->x_resolution;
  m->y_resolution = i->y_resolution;
  return TT_Err_Ok;
}

TT_Error TT_Set_Instance_Transform_Flags(TT_Instance instance, int32_t rotated, int32_t stretched) {
  Instance* i = FromHandle<Instance>(instance.z);
  if (i == nullptr) return TT_Err_Invalid_Handle;
  // GETINFO and SCANCTRL answer from these: 'prep' runs again.
  if (i->rotated != (rotated != 0) || i->stretched != (stretched != 0)) i->hinting.prepared = false;
  i->rotated = rotated != 0;
  i->stretched = stretched != 0;
  return TT_Err_Ok;
}

TT_Error TT_Done_Instance(TT_Instance instance) {
  Instance* i = FromHandle<Instance>(instance.z);
  if (i == nullptr) return TT_Err_Invalid_Handle;
  ReleaseHandle(i->handle);
  auto& list = i->face->instances;
  list.erase(std::find_if(list.begin(), list.end(), [i](const auto& p) { return p.get() == i; }));
  return TT_Err_Ok;
}
