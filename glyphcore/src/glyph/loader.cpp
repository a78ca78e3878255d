/*
 * Builds a glyph's outline in a GlyphZone: a Loader reads the 'glyf' record and, for a composite,
 * loads each component recursively, appending its points after those already in the zone. Points
 * are kept in font units (orus) and scaled (cur); component matrices and offsets move both.
 * Phantom points come from 'hmtx' and the vertical source, and with a hinter each part's program
 * runs once that part is complete. LoadGlyphZone then stores the phantoms after the last point and
 * shifts x so the horizontal origin is 0.
 */
#include "glyph/loader.h"

#include "fixed.h"
#include "glyph/glyf.h"
#include "hard_limits.h"

namespace glyphcore {
namespace {

// One glyph's phantom points, indexed by kOriginH, kAdvanceH, kOriginV and kAdvanceV: orus in font
// units, cur after the load scale and any hinting.
struct Phantoms {
  TT_Vector orus[kPhantomCount];
  TT_Vector cur[kPhantomCount];
};

class Loader {
 public:
  Loader(Face& face, const LoadScale& scale, GlyphZone* zone) : face_(face), scale_(scale), zone_(*zone) {}

  TT_Error Load(uint32_t index, Phantoms* ph) { return LoadAt(index, 0, ph); }

 private:
  TT_Error LoadAt(uint32_t index, int depth, Phantoms* ph);
  TT_Error LoadComposite(Reader& r, int depth, Phantoms* metrics, bool* use_metrics, Span* instructions);
  TT_Error HintPart(uint32_t first, uint32_t first_contour, Span instructions, Phantoms* ph);
  TT_Error Vertical(uint32_t index, int16_t y_max, uint16_t* advance, int16_t* top_bearing) const;
  void Scale(uint32_t from, uint32_t to);
  void Transform(uint32_t from, uint32_t to, const glyf::Component& c);
  TT_Vector ScaleVector(TT_Vector v) const { return {MulFix(v.x, scale_.x), MulFix(v.y, scale_.y)}; }

  Face& face_;
  const LoadScale scale_;
  GlyphZone& zone_;
  // The glyphs being loaded, outermost first, to catch a composite that
  // includes itself at any depth.
  uint32_t stack_[limits::kCompositeDepth + 1] = {};
  // Counts components across the whole tree, not per composite, so fan-out over several levels
  // still reaches kComponentsPerGlyph.
  int components_ = 0;
};

TT_Error Loader::Vertical(uint32_t index, int16_t y_max, uint16_t* advance, int16_t* top_bearing) const {
  const VerticalSource& v = face_.vertical;
  // Without sound 'vmtx' data every glyph shares one advance, and its top bearing is the shared
  // ascender minus its yMax, clamped to 0x7FFF either way: ascender 800 and yMax 700 give 100.
  if (v.from_vmtx) return v.vmtx.Get(index, advance, top_bearing) ? TT_Err_Ok : TT_Err_Damaged_Table;
  *advance = v.advance;
  *top_bearing = static_cast<int16_t>(Clamp(int32_t{v.ascender} - y_max, 0x7FFF));
  return TT_Err_Ok;
}

void Loader::Scale(uint32_t from, uint32_t to) {
  const TT_Vector* src = zone_.orus.data();
  TT_Vector* dst = zone_.cur.data();
  if (scale_.x == 0x10000 && scale_.y == 0x10000) {
    for (uint32_t i = from; i < to; ++i) dst[i] = src[i];
    return;
  }
  for (uint32_t i = from; i < to; ++i) dst[i] = ScaleVector(src[i]);
}

void Loader::Transform(uint32_t from, uint32_t to, const glyf::Component& c) {
  for (uint32_t i = from; i < to; ++i) {
    TT_Vector& o = zone_.orus[i];
    // Font units are clamped to kMaxFontUnits, while scaled points only saturate to 32 bits.
    int64_t x = int64_t{MulF2Dot14(o.x, c.xx)} + MulF2Dot14(o.y, c.yx);
    int64_t y = int64_t{MulF2Dot14(o.x, c.xy)} + MulF2Dot14(o.y, c.yy);
    o = {Clamp(x, limits::kMaxFontUnits), Clamp(y, limits::kMaxFontUnits)};
    TT_Vector& p = zone_.cur[i];
    x = int64_t{MulF2Dot14(p.x, c.xx)} + MulF2Dot14(p.y, c.yx);
    y = int64_t{MulF2Dot14(p.x, c.xy)} + MulF2Dot14(p.y, c.yy);
    p = {Saturate32(x), Saturate32(y)};
  }
}

TT_Error Loader::LoadAt(uint32_t index, int depth, Phantoms* ph) {
  // A bad index from the caller is an argument error; one named inside a composite is a fault of
  // the font.
  if (index >= face_.maxp.num_glyphs) return depth == 0 ? TT_Err_Invalid_Glyph_Index : TT_Err_Damaged_Glyph;
  uint16_t aw;
  int16_t lsb;
  if (!face_.hmtx.Get(index, &aw, &lsb)) return TT_Err_Damaged_Table;
  uint32_t start, end;
  TT_Error e = face_.loca.Get(index, static_cast<uint32_t>(face_.glyf.size), &start, &end);
  if (e != TT_Err_Ok) return e;

  // h stays all zero for a glyph without data, so its phantoms then use an xMin and yMax of 0.
  glyf::Header h;
  bool use_metrics = false;
  const uint32_t first = zone_.n_points;
  const uint32_t first_contour = zone_.n_contours;
  Span instructions;
  // A glyph without data (a space) has no points, only its metrics.
  if (end > start) {
    Reader r(face_.glyf.Sub(start, end - start));
    if (!glyf::ReadHeader(r, &h)) return TT_Err_Damaged_Glyph;
    if (h.n_contours >= 0) {
      e = glyf::ReadSimple(r, h.n_contours, &zone_, &instructions);
      if (e != TT_Err_Ok) return e;
      Scale(first, zone_.n_points);
    } else {
      stack_[depth] = index;
      e = LoadComposite(r, depth, ph, &use_metrics, &instructions);
      if (e != TT_Err_Ok) return e;
    }
  }
  // Only the outermost glyph's program is kept in the zone; inner programs run in HintPart or not
  // at all.
  if (depth == 0) zone_.instructions = instructions;
  // With use-my-metrics the component's phantom points stand.
  if (!use_metrics) {
    uint16_t ah;
    int16_t tsb;
    if ((e = Vertical(index, h.yMax, &ah, &tsb)) != TT_Err_Ok) return e;
    // Example: xMin 40, lsb 30 and aw 600 put the horizontal origin at x 10 and the advance at
    // 610; the vertical origin is yMax + tsb, with the advance ah below it.
    ph->orus[kOriginH] = {int32_t{h.xMin} - lsb, 0};
    ph->orus[kAdvanceH] = {ph->orus[kOriginH].x + aw, 0};
    ph->orus[kOriginV] = {0, int32_t{h.yMax} + tsb};
    ph->orus[kAdvanceV] = {0, ph->orus[kOriginV].y - ah};
    for (int k = 0; k < kPhantomCount; ++k) ph->cur[k] = ScaleVector(ph->orus[k]);
  }
  if (scale_.hinter != nullptr) return HintPart(first, first_contour, instructions, ph);
  return TT_Err_Ok;
}

// Runs the program of a glyph or composite over its points, with the
// horizontal origin at x = 0 and the phantom points on whole pixels; the
// points go back to where the origin was afterwards, so that composite
// offsets apply as without hinting.
TT_Error Loader::HintPart(uint32_t first, uint32_t first_contour, Span instructions, Phantoms* ph) {
  // n counts this part's points, components included when it is a composite.
  const uint32_t n = zone_.n_points - first;
  // cur is taken only after Reserve, since the phantom points are written just past the part's
  // last point.
  zone_.Reserve(zone_.n_points, zone_.n_contours);
  TT_Vector* cur = zone_.cur.data();
  const int32_t origin = ph->cur[kOriginH].x;
  if (origin != 0)
    for (uint32_t i = first; i < first + n; ++i) cur[i].x = Saturate32(int64_t{cur[i].x} - origin);
  TT_Vector* p = cur + first + n;
  // The vertical advance is rounded as a height: originV.y 900 and advanceV.y -130 give top 896
  // and height RoundPix(1030) = 1024, so y -128.
  const int32_t top = RoundPix(ph->cur[kOriginV].y);
  p[kOriginH] = {0, 0};
  p[kAdvanceH] = {RoundPix(Saturate32(int64_t{ph->cur[kAdvanceH].x} - origin)), 0};
  p[kOriginV] = {Saturate32(int64_t{ph->cur[kOriginV].x} - origin), top};
  p[kAdvanceV] = {Saturate32(int64_t{ph->cur[kAdvanceV].x} - origin),
                  Saturate32(int64_t{top} - RoundPix(Saturate32(int64_t{ph->cur[kOriginV].y} - ph->cur[kAdvanceV].y)))};
  TT_Error e = scale_.hinter->Hint(zone_, first, n, first_contour, zone_.n_contours - first_contour, instructions);
  if (e != TT_Err_Ok) return e;
  // The pointer is taken again after Hint, which receives the whole zone, instead of reusing the
  // one from before the call.
  cur = zone_.cur.data();
  p = cur + first + n;
  if (origin != 0)
    for (uint32_t i = first; i < first + n; ++i) cur[i].x = Saturate32(int64_t{cur[i].x} + origin);
  for (int k = 0; k < kPhantomCount; ++k) ph->cur[k] = {Saturate32(int64_t{p[k].x} + origin), p[k].y};
  return TT_Err_Ok;
}

TT_Error Loader::LoadComposite(Reader& r, int depth, Phantoms* metrics, bool* use_metrics, Span* instructions) {
  // base is where this composite's points start; point matching indexes its earlier components'
  // points from here.
  const uint32_t base = zone_.n_points;
  glyf::Component c;
  do {
    if (!glyf::ReadComponent(r, &c)) return TT_Err_Damaged_Glyph;
    // Composites may nest, include themselves or fan out; stop at fixed limits.
    if (++components_ > limits::kComponentsPerGlyph) return TT_Err_Composite_Too_Large;
    if (depth + 1 > limits::kCompositeDepth) return TT_Err_Composite_Too_Deep;
    // stack_[0..depth] holds the path from the outermost glyph down to this composite.
    for (int d = 0; d <= depth; ++d)
      if (stack_[d] == c.glyph) return TT_Err_Composite_Too_Deep;

    const uint32_t comp_start = zone_.n_points;
    Phantoms child;
    TT_Error e = LoadAt(c.glyph, depth + 1, &child);
    if (e != TT_Err_Ok) return e;
    const uint32_t comp_end = zone_.n_points;
    // The matrix goes first, so the offset moves the transformed points and is itself transformed
    // only under the flags below.
    if (c.has_matrix) Transform(comp_start, comp_end, c);

    TT_Vector off_orus, off_cur;
    if (c.flags & glyf::kArgsAreXY) {
      int32_t dx = c.arg1, dy = c.arg2;
      // Without either offset flag the offset is not transformed, as in
      // the fonts of the OpenType world.
      if (c.has_matrix && (c.flags & glyf::kScaledComponentOffset) &&
          !(c.flags & glyf::kUnscaledComponentOffset)) {
        int32_t tx = MulF2Dot14(dx, c.xx) + MulF2Dot14(dy, c.yx);
        int32_t ty = MulF2Dot14(dx, c.xy) + MulF2Dot14(dy, c.yy);
        dx = tx;
        dy = ty;
      }
      off_orus = {dx, dy};
      off_cur = ScaleVector(off_orus);
      if (scale_.hint && (c.flags & glyf::kRoundXYToGrid)) off_cur = {RoundPix(off_cur.x), RoundPix(off_cur.y)};
    } else {
      // Point matching: a point of the composite so far meets a point of
      // the component.
      uint32_t parent = static_cast<uint32_t>(c.arg1), child_point = static_cast<uint32_t>(c.arg2);
      // parent must index an earlier component's point and child_point one of this component's
      // points. Example: parent (100, 0) and child (20, 10) give offset (80, -10).
      if (parent >= comp_start - base || child_point >= comp_end - comp_start) return TT_Err_Damaged_Glyph;
      const TT_Vector& po = zone_.orus[base + parent];
      const TT_Vector& co = zone_.orus[comp_start + child_point];
      const TT_Vector& pc = zone_.cur[base + parent];
      const TT_Vector& cc = zone_.cur[comp_start + child_point];
      off_orus = {po.x - co.x, po.y - co.y};
      off_cur = {Saturate32(int64_t{pc.x} - cc.x), Saturate32(int64_t{pc.y} - cc.y)};
    }
    if (off_orus.x != 0 || off_orus.y != 0 || off_cur.x != 0 || off_cur.y != 0) {
      for (uint32_t i = comp_start; i < comp_end; ++i) {
        TT_Vector& o = zone_.orus[i];
        o = {Clamp(int64_t{o.x} + off_orus.x, limits::kMaxFontUnits),
             Clamp(int64_t{o.y} + off_orus.y, limits::kMaxFontUnits)};
        TT_Vector& p = zone_.cur[i];
        p = {Saturate32(int64_t{p.x} + off_cur.x), Saturate32(int64_t{p.y} + off_cur.y)};
      }
    }
    // The last component with this flag wins; its phantoms replace the composite's, and LoadAt
    // skips computing its own.
    if (c.flags & glyf::kUseMyMetrics) {
      *metrics = child;
      *use_metrics = true;
    }
  } while (c.flags & glyf::kMoreComponents);

  // c is the last component read, and only its flag says whether instructions follow the records.
  if (c.flags & glyf::kHaveInstructions) {
    uint16_t length = r.U16();
    *instructions = r.Bytes(length);
    if (!r.ok()) return TT_Err_Damaged_Glyph;
  }
  return TT_Err_Ok;
}

}  // namespace

TT_Error LoadGlyphZone(Face& face, uint32_t index, const LoadScale& scale, GlyphZone* zone) {
  // Clearing again on failure leaves no partial outline behind.
  zone->Clear();
  Phantoms ph;
  Loader loader(face, scale, zone);
  TT_Error e = loader.Load(index, &ph);
  if (e != TT_Err_Ok) {
    zone->Clear();
    return e;
  }
  const uint32_t n = zone->n_points;
  zone->Reserve(n, zone->n_contours);
  // Phantom points go after the last point with tags 0; n_points is not raised, so the outline
  // does not count them.
  for (int k = 0; k < kPhantomCount; ++k) {
    zone->orus[n + k] = ph.orus[k];
    zone->cur[n + k] = ph.cur[k];
    zone->tags[n + k] = 0;
  }
  // Put the horizontal origin at x = 0.
  const int32_t shift = zone->cur[n + kOriginH].x;
  // Every point and phantom moves in cur only; orus keep their font-unit positions.
  if (shift != 0)
    for (uint32_t i = 0; i < n + kPhantomCount; ++i)
      zone->cur[i].x = Saturate32(int64_t{zone->cur[i].x} - shift);
  return TT_Err_Ok;
}

}  // namespace glyphcore
