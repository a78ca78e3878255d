// The scan converter's entry points: checks, the visible box, tiles.
#include "raster/raster.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <vector>

#include "raster/geometry.h"
#include "raster/gray.h"
#include "raster/mono.h"
#include "raster/target.h"

namespace glyphcore::raster {

namespace {

// Curves are cut finer for bitmaps, where a stray of the flattened outline
// across a pixel centre flips a whole pixel, than for gray levels.
constexpr int32_t kMonoTolerance = kSub / 32;
constexpr int32_t kGrayTolerance = kSub / 16;
// Far more than any glyph needs (a glyph at 533 pixels per em flattens to a
// few thousand segments); it bounds the work a hostile outline can cause.
constexpr size_t kSegmentLimit = size_t{1} << 20;
// Gray tiles are smaller: their accumulation grid holds 8 bytes a pixel.
constexpr int64_t kGrayTile = 1024;

int64_t FloorPixel(int64_t v) { return v >= 0 ? v >> kSubBits : -((-v + kSub - 1) >> kSubBits); }

}  // namespace

struct Rasterizer::Work {
  std::vector<Segment64> segments;
  ContourEnds segment_ends;
  std::vector<Line> lines;
  ContourEnds line_ends;
  MonoWork mono;
  GrayWork gray;
  Point64 lo{}, hi{};  // the control box VisibleBox found

  // The pixels of the target the outline can reach: its control box (kept
  // in lo and hi) and a pixel round it, clipped to the target. Empty when
  // there is nothing to draw.
  PixelBox VisibleBox(const TT_Outline& outline, TT_F26Dot6 dx, TT_F26Dot6 dy, const TargetRows& target) {
    if (!ControlBox(outline, dx, dy, &lo, &hi)) return {0, 0, 0, 0};
    PixelBox box{FloorPixel(lo.x) - 1, FloorPixel(lo.y) - 1, FloorPixel(hi.x) + 2, FloorPixel(hi.y) + 2};
    box.x0 = std::max<int64_t>(box.x0, 0);
    box.y0 = std::max<int64_t>(box.y0, 0);
    box.x1 = std::min<int64_t>(box.x1, target.width);
    box.y1 = std::min<int64_t>(box.y1, target.rows);
    return box;
  }

  // Cuts `visible` into tiles of at most `tile` pixels a side and calls
  // draw(box, visible part) for each, where box is the tile widened by
  // `margin`, with `lines` clipped to the box widened by `reach` (see
  // ClipSegments). One tile (the usual case) is flattened straight into
  // lines; more keep the flattened outline and clip it for each.
  template <typename Draw>
  TT_Error ForEachTile(const TT_Outline& outline, TT_F26Dot6 dx, TT_F26Dot6 dy, const PixelBox& visible,
                       int64_t tile, int64_t margin, int64_t reach, int32_t tolerance, Draw&& draw) {
    const PixelBox keep{visible.x0 - margin - 1, visible.y0 - margin - 1, visible.x1 + margin + 1,
                        visible.y1 + margin + 1};
    if (visible.x1 - visible.x0 <= tile && visible.y1 - visible.y0 <= tile) {
      const PixelBox box{visible.x0 - margin, visible.y0 - margin, visible.x1 + margin, visible.y1 + margin};
      if (!FlattenAndClip(outline, dx, dy, keep, tolerance, kSegmentLimit, box, reach, lo, hi, lines, line_ends))
        return TT_Err_Raster_Overflow;
      return draw(box, visible);
    }
    if (!FlattenOutline(outline, dx, dy, keep, tolerance, kSegmentLimit, segments, segment_ends))
      return TT_Err_Raster_Overflow;
    for (int64_t ty = visible.y0; ty < visible.y1; ty += tile) {
      for (int64_t tx = visible.x0; tx < visible.x1; tx += tile) {
        const PixelBox part{tx, ty, std::min(tx + tile, visible.x1), std::min(ty + tile, visible.y1)};
        const PixelBox box{part.x0 - margin, part.y0 - margin, part.x1 + margin, part.y1 + margin};
        ClipSegments(segments, segment_ends, box, reach, lines, line_ends);
        const TT_Error error = draw(box, part);
        if (error != TT_Err_Ok) return error;
      }
    }
    return TT_Err_Ok;
  }

  TT_Error Mono(const TT_Outline& outline, TT_F26Dot6 dx, TT_F26Dot6 dy, const RasterTarget& raster) {
    TargetRows target;
    bool nothing = false;
    TT_Error error = CheckOutline(outline);
    if (error == TT_Err_Ok) error = DescribeTarget(raster, 1, &target, &nothing);
    if (error != TT_Err_Ok || nothing) return error;
    const PixelBox visible = VisibleBox(outline, dx, dy, target);
    if (visible.Empty()) return TT_Err_Ok;
    const DropoutRule rule = DropoutFromOutline(outline.second_pass, outline.dropout_mode);
    const int64_t margin = rule.kind == DropoutKind::kNone ? 0 : 1;
    return ForEachTile(outline, dx, dy, visible, kMaxTile, margin, kMaxReach, kMonoTolerance,
                       [&](const PixelBox& box, const PixelBox& part) {
                         MonoTile tile;
                         tile.width = static_cast<int32_t>(box.x1 - box.x0);
                         tile.height = static_cast<int32_t>(box.y1 - box.y0);
                         tile.vis_x0 = static_cast<int32_t>(part.x0 - box.x0);
                         tile.vis_y0 = static_cast<int32_t>(part.y0 - box.y0);
                         tile.vis_x1 = static_cast<int32_t>(part.x1 - box.x0);
                         tile.vis_y1 = static_cast<int32_t>(part.y1 - box.y0);
                         tile.origin_x = box.x0;
                         tile.origin_y = box.y0;
                         return RenderMonoTile(lines, line_ends, tile, rule, mono, target);
                       });
  }

  TT_Error Gray(const TT_Outline& outline, TT_F26Dot6 dx, TT_F26Dot6 dy, const RasterTarget& raster,
                const uint8_t* palette) {
    TargetRows target;
    bool nothing = false;
    TT_Error error = CheckOutline(outline);
    if (error == TT_Err_Ok) error = DescribeTarget(raster, 8, &target, &nothing);
    if (error != TT_Err_Ok) return error;
    if (palette == nullptr) return TT_Err_Invalid_Argument;
    if (nothing) return TT_Err_Ok;
    const PixelBox visible = VisibleBox(outline, dx, dy, target);
    if (visible.Empty()) return TT_Err_Ok;
    return ForEachTile(outline, dx, dy, visible, kGrayTile, 0, 0, kGrayTolerance,
                       [&](const PixelBox& box, const PixelBox&) {
                         GrayTile tile;
                         tile.width = static_cast<int32_t>(box.x1 - box.x0);
                         tile.height = static_cast<int32_t>(box.y1 - box.y0);
                         tile.origin_x = box.x0;
                         tile.origin_y = box.y0;
                         return RenderGrayTile(lines, tile, palette, gray, target);
                       });
  }
};

Rasterizer::Rasterizer() : work_(new Work) {}
Rasterizer::~Rasterizer() { delete work_; }

TT_Error Rasterizer::RenderMono(const TT_Outline& outline, TT_F26Dot6 dx, TT_F26Dot6 dy,
                                const RasterTarget& target) {
  try {
    return work_->Mono(outline, dx, dy, target);
  } catch (const std::bad_alloc&) {
    return TT_Err_Out_Of_Memory;
  } catch (const std::length_error&) {
    return TT_Err_Out_Of_Memory;
  }
}

TT_Error Rasterizer::RenderGray(const TT_Outline& outline, TT_F26Dot6 dx, TT_F26Dot6 dy,
                                const RasterTarget& target, const uint8_t* palette) {
  try {
    return work_->Gray(outline, dx, dy, target, palette);
  } catch (const std::bad_alloc&) {
    return TT_Err_Out_Of_Memory;
  } catch (const std::length_error&) {
    return TT_Err_Out_Of_Memory;
  }
}

}  // namespace glyphcore::raster
