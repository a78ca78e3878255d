/*
 * Creates glyph objects owned by a face and loads glyphs into them through an instance of that
 * face. The load produces font-unit or scaled, optionally hinted, outlines and metrics. A Glyph's
 * TT_Outline is a view whose arrays point into its GlyphZone, so PointOutlineAtZone runs after
 * each change to the zone in TT_New_Glyph and TT_Load_Glyph. TT_Load_Glyph first clears the
 * previous result, then loads the zone, computes metrics only on success, and records any hinting
 * outcome in hint_info. The getters copy the stored results without reloading, and the bitmap and
 * pixmap calls hand the outline to the engine's raster.
 */
#include <glyphcore/glyphcore.h>

#include <algorithm>

#include "api/api.h"
#include "fixed.h"
#include "glyph/loader.h"

using namespace glyphcore;

namespace {

// The zone's vectors can move their storage when they grow, so the outline is re-pointed after
// every load. Empty arrays become null pointers, and owner is cleared because the zone holds the
// arrays.
void PointOutlineAtZone(Glyph* g) {
  GlyphZone& z = g->zone;
  TT_Outline& o = g->outline;
  o.n_points = static_cast<uint16_t>(z.n_points);
  o.n_contours = static_cast<int16_t>(z.n_contours);
  o.points = z.cur.empty() ? nullptr : z.cur.data();
  o.flags = z.tags.empty() ? nullptr : z.tags.data();
  o.contours = z.ends.empty() ? nullptr : z.ends.data();
  o.owner = false;
}

// Metrics from the loaded points and phantom points. Hinted, the box is
// fitted outward to whole pixels around the hinted outline and the advances
// are the distances between the hinted phantom points, in whole pixels; a
// font whose 'head' flags say its instructions leave the advance alone
// (bit 4 clear) gets the scaled advance rounded instead.
void ComputeMetrics(Glyph* g, const LoadScale& scale, uint16_t head_flags) {
  const GlyphZone& z = g->zone;
  const uint32_t n = z.n_points;
  TT_BBox box{0, 0, 0, 0};
  if (n > 0) {
    box = {z.cur[0].x, z.cur[0].y, z.cur[0].x, z.cur[0].y};
    for (uint32_t i = 1; i < n; ++i) {
      const TT_Vector& p = z.cur[i];
      box.xMin = std::min(box.xMin, p.x);
      box.xMax = std::max(box.xMax, p.x);
      box.yMin = std::min(box.yMin, p.y);
      box.yMax = std::max(box.yMax, p.y);
    }
  }
  // The phantom points follow the n outline points in both cur and orus, and the k constants pick
  // them out. When n is 0, ph starts at cur[0].
  const TT_Vector* ph = &z.cur[n];
  const TT_Vector* ph_units = &z.orus[n];
  // The difference is taken in 64 bits and then saturated, so an extreme pair of phantom x values
  // clamps to the int32 range instead of wrapping.
  int32_t advance = Saturate32(int64_t{ph[kAdvanceH].x} - ph[kOriginH].x);
  int32_t vadvance = Saturate32(int64_t{ph[kOriginV].y} - ph[kAdvanceV].y);
  int32_t top = ph[kOriginV].y;
  TT_Big_Glyph_Metrics& m = g->metrics;
  // The linear advances come from the unhinted font-unit phantom points, so hinting never changes
  // them.
  m.linearHoriAdvance = MulFix(ph_units[kAdvanceH].x - ph_units[kOriginH].x, scale.x);
  m.linearVertAdvance = MulFix(ph_units[kOriginV].y - ph_units[kAdvanceV].y, scale.y);
  if (scale.hint) {
    // Mins are floored and maxes ceiled, so the box only grows. At 64 units per pixel, xMin 70
    // becomes 64 and xMax 650 becomes 704.
    box = {FloorPix(box.xMin), FloorPix(box.yMin), CeilPix(box.xMax), CeilPix(box.yMax)};
    if (!(head_flags & 0x10)) advance = m.linearHoriAdvance;
    advance = RoundPix(advance);
    vadvance = RoundPix(vadvance);
    top = RoundPix(top);
  }
  m.bbox = box;
  m.horiBearingX = box.xMin;
  m.horiBearingY = box.yMax;
  m.horiAdvance = advance;
  m.vertAdvance = vadvance;
  // The vertical origin sits above the horizontal middle of the advance.
  m.vertBearingX = Saturate32(int64_t{box.xMin} - advance / 2);
  m.vertBearingY = Saturate32(int64_t{top} - box.yMax);
  if (scale.hint) m.vertBearingX = FloorPix(m.vertBearingX);
  m.reserved[0] = m.reserved[1] = 0;
}

}  // namespace

TT_Error TT_New_Glyph(TT_Face face, TT_Glyph* glyph) {
  if (glyph == nullptr) return TT_Err_Invalid_Argument;
  glyph->z = 0;
  Face* f = FromHandle<Face>(face.z);
  if (f == nullptr) return TT_Err_Invalid_Handle;
  return Guard([&]() -> TT_Error {
    auto g = std::make_unique<Glyph>();
    g->face = f;
    // Room for the largest glyph 'maxp' announces; more is added if a glyph
    // needs it, since 'maxp' is only a hint.
    const tables::Maxp& m = f->maxp;
    g->zone.Reserve(std::max(m.max_points, m.max_composite_points),
                    std::max(m.max_contours, m.max_composite_contours));
    // high_precision is set only here, while TT_Load_Glyph resets second_pass and dropout_mode on
    // every load.
    g->outline.high_precision = true;
    g->outline.second_pass = true;
    g->outline.dropout_mode = TT_Dropout_Smart;
    PointOutlineAtZone(g.get());
    // Same order as for faces: room first, then the handle, so the push_back cannot fail after
    // glyph->z is set.
    f->glyphs.reserve(f->glyphs.size() + 1);
    g->handle = MakeHandle(HandleKind::kGlyph, g.get());
    if (g->handle == 0) return TT_Err_Out_Of_Memory;
    glyph->z = g->handle;
    f->glyphs.push_back(std::move(g));
    return TT_Err_Ok;
  });
}

TT_Error TT_Done_Glyph(TT_Glyph glyph) {
  Glyph* g = FromHandle<Glyph>(glyph.z);
  if (g == nullptr) return TT_Err_Invalid_Handle;
  ReleaseHandle(g->handle);
  auto& list = g->face->glyphs;
  // Erasing the owning pointer destroys the glyph, so g must not be used after this line.
  list.erase(std::find_if(list.begin(), list.end(), [g](const auto& p) { return p.get() == g; }));
  return TT_Err_Ok;
}

TT_Error TT_Load_Glyph(TT_Instance instance, TT_Glyph glyph, TT_UShort index, int32_t flags) {
  Instance* i = FromHandle<Instance>(instance.z);
  Glyph* g = FromHandle<Glyph>(glyph.z);
  if (i == nullptr || g == nullptr) return TT_Err_Invalid_Handle;
  if (i->face != g->face) return TT_Err_Mismatched_Handles;
  // Any bit outside TTLOAD_DEFAULT is rejected.
  if ((flags & ~TTLOAD_DEFAULT) != 0) return TT_Err_Invalid_Argument;
  // These checks run before anything is cleared, so a rejected call leaves the glyph's previous
  // result intact.
  if ((flags & TTLOAD_SCALE_GLYPH) && i->x_ppem == 0) return TT_Err_Invalid_Size;
  return Guard([&]() -> TT_Error {
    Face& f = *g->face;
    // The old result is cleared first, so any later failure leaves zero metrics and an empty
    // outline rather than stale data.
    g->metrics = {};
    g->hint_info = {};
    g->zone.Clear();
    TT_Outline& o = g->outline;
    o.second_pass = true;
    o.dropout_mode = TT_Dropout_Smart;
    TT_Error e = f.EnsureGlyphTables();
    if (e == TT_Err_Ok) {
      LoadScale scale;
      // Without the scale flag the glyph stays in font units, unfitted.
      if (flags & TTLOAD_SCALE_GLYPH) {
        scale.x = i->x_scale;
        scale.y = i->y_scale;
        scale.hint = (flags & TTLOAD_HINT_GLYPH) != 0;
      }
      if (scale.hint) {
        // An error in 'fpgm' or 'prep' fails every hinted load at this size.
        e = hint::PrepareInstance(f, *i);
        if (e == TT_Err_Ok) {
          // The hinter serves this one glyph index and is reached by the loader through
          // scale.hinter.
          hint::GlyphHinter hinter(f, *i, index);
          scale.hinter = &hinter;
          e = LoadGlyphZone(f, index, scale, &g->zone);
          // These are recorded even when the load fails, and hint_info.error also keeps a failure
          // from PrepareInstance.
          g->hint_info.executed = hinter.executed();
          g->hint_info.hinted = hinter.programs_allowed();
          // The programs decide drop-out control for the hinted glyph.
          const uint8_t mode = hint::DropoutMode(hinter.scan_type());
          // A second pass runs only when the glyph's programs turn scan control on and the chosen
          // mode is not TT_Dropout_None.
          o.second_pass = hinter.scan_control() && mode != TT_Dropout_None;
          o.dropout_mode = mode;
        }
        g->hint_info.error = e;
      } else {
        e = LoadGlyphZone(f, index, scale, &g->zone);
      }
      // On failure the zone is emptied, so the outline points to no points while the metrics stay
      // zero.
      if (e == TT_Err_Ok) ComputeMetrics(g, scale, f.head.flags);
      else g->zone.Clear();
    }
    PointOutlineAtZone(g);
    return e;
  });
}

TT_Error TT_Get_Glyph_Hint_Info(TT_Glyph glyph, TT_Hint_Info* info) {
  Glyph* g = FromHandle<Glyph>(glyph.z);
  if (g == nullptr) return TT_Err_Invalid_Handle;
  if (info == nullptr) return TT_Err_Invalid_Argument;
  *info = g->hint_info;
  return TT_Err_Ok;
}

TT_Error TT_Get_Glyph_Metrics(TT_Glyph glyph, TT_Glyph_Metrics* metrics) {
  Glyph* g = FromHandle<Glyph>(glyph.z);
  if (g == nullptr) return TT_Err_Invalid_Handle;
  if (metrics == nullptr) return TT_Err_Invalid_Argument;
  // The small metrics are the horizontal subset of the big ones.
  metrics->bbox = g->metrics.bbox;
  metrics->bearingX = g->metrics.horiBearingX;
  metrics->bearingY = g->metrics.horiBearingY;
  metrics->advance = g->metrics.horiAdvance;
  return TT_Err_Ok;
}

TT_Error TT_Get_Glyph_Big_Metrics(TT_Glyph glyph, TT_Big_Glyph_Metrics* metrics) {
  Glyph* g = FromHandle<Glyph>(glyph.z);
  if (g == nullptr) return TT_Err_Invalid_Handle;
  if (metrics == nullptr) return TT_Err_Invalid_Argument;
  *metrics = g->metrics;
  return TT_Err_Ok;
}

TT_Error TT_Get_Glyph_Outline(TT_Glyph glyph, TT_Outline* outline) {
  Glyph* g = FromHandle<Glyph>(glyph.z);
  if (g == nullptr) return TT_Err_Invalid_Handle;
  if (outline == nullptr) return TT_Err_Invalid_Argument;
  *outline = g->outline;
  return TT_Err_Ok;
}

TT_Error TT_Get_Glyph_Bitmap(TT_Glyph glyph, const RasterTarget* target, TT_F26Dot6 x, TT_F26Dot6 y) {
  Glyph* g = FromHandle<Glyph>(glyph.z);
  if (g == nullptr) return TT_Err_Invalid_Handle;
  // A null target reports TT_Err_Invalid_Target, not TT_Err_Invalid_Argument.
  if (target == nullptr) return TT_Err_Invalid_Target;
  // Renders the glyph's current outline offset by x and y, using the raster shared by all of the
  // engine's faces.
  return Guard([&]() -> TT_Error { return g->face->engine->raster.RenderMono(g->outline, x, y, *target); });
}

TT_Error TT_Get_Glyph_Pixmap(TT_Glyph glyph, const RasterTarget* target, TT_F26Dot6 x, TT_F26Dot6 y) {
  Glyph* g = FromHandle<Glyph>(glyph.z);
  if (g == nullptr) return TT_Err_Invalid_Handle;
  if (target == nullptr) return TT_Err_Invalid_Target;
  Engine* engine = g->face->engine;
  // The gray levels come from the five-byte palette set by TT_Set_Raster_Gray_Palette.
  return Guard([&]() -> TT_Error { return engine->raster.RenderGray(g->outline, x, y, *target, engine->palette); });
}
