// Stage one of the scan converter: outline -> line segments.
//
// Outline points arrive in 26.6; inside the scan converter every position is
// kept in 1/256 pixel (kSub), so that curve points and implied on-curve
// midpoints keep two more bits than the outline has. Absolute positions are
// 64-bit: any 32-bit point plus any 32-bit shift fits, times four.
#pragma once

#include <cstdint>
#include <vector>

#include <glyphcore/glyphcore.h>

#include "raster/raster.h"

namespace glyphcore::raster {

inline constexpr int kSubBits = 8;
inline constexpr int32_t kSub = 1 << kSubBits;  // one pixel
inline constexpr int32_t kHalf = kSub / 2;      // a pixel centre's offset

struct Point64 {
  int64_t x;
  int64_t y;
};

// A flattened piece of an outline, in 1/256 pixel of the target, y up, the
// origin at the raster's bottom-left corner.
struct Segment64 {
  Point64 a;
  Point64 b;
};

// A segment of the clipped outline, in 1/256 pixel from the clip box's
// bottom-left corner. Boxes are at most kMaxTile pixels (plus margins) a
// side and lines reach at most kMaxReach beyond them, so these fit 32 bits
// with room for the products the scan lines need.
struct Line {
  int32_t x0, y0, x1, y1;
};

// Pixels [x0, x1) x [y0, y1) of the target.
struct PixelBox {
  int64_t x0, y0, x1, y1;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// Contours as ranges of a segment list: contour i covers
// [ends[i-1], ends[i]) (ends[-1] being 0).
using ContourEnds = std::vector<uint32_t>;

// The largest box side rendered in one piece; larger visible areas are cut
// into tiles, so that every in-box coordinate times 256 fits 32 bits.
inline constexpr int64_t kMaxTile = 4096;

// How far beyond its box (pixels) a clipped line may reach; see ClipSegments.
inline constexpr int64_t kMaxReach = int64_t{1} << 20;

// The box of the shifted control points in 1/256 pixel (false when the
// outline has no points in any contour).
bool ControlBox(const TT_Outline& outline, int64_t dx, int64_t dy, Point64* lo, Point64* hi);

// Flattens the outline shifted by (dx, dy) (26.6) into segments. Curves are
// cut until no piece strays more than `tolerance` (1/256 pixel) from its
// chord. A curve (or piece of one) whose control points all lie beyond one
// side of `keep` (1/256 pixel) is replaced by its chord: seen from inside the
// box, both wind the same way. Returns false when the segment list would
// pass `limit`.
bool FlattenOutline(const TT_Outline& outline, int64_t dx, int64_t dy, const PixelBox& keep,
                    int32_t tolerance, size_t limit, std::vector<Segment64>& out,
                    ContourEnds& ends);

// Both stages at once, for an outline drawn as one tile: saves storing the
// segments. lo..hi is the shifted outline's control box (see ControlBox):
// flattened curves stay within it, so an outline whose box lies within the
// widened clip box skips the cutting.
bool FlattenAndClip(const TT_Outline& outline, int64_t dx, int64_t dy, const PixelBox& keep,
                    int32_t tolerance, size_t limit, const PixelBox& box, int64_t reach,
                    const Point64& lo, const Point64& hi, std::vector<Line>& out, ContourEnds& ends);

// Clips segments for the scan lines of `box`: each segment is cut where it
// crosses a side of the box widened by `reach` pixels (0 to kMaxReach), and
// every piece is projected onto that widened box (points clamped).
// Projection keeps the winding number of every point inside, so what lies
// left of or below the box still counts. The result is relative to the
// box's corner.
//
// A cut end is rounded to the 1/256-pixel grid, which tilts the piece
// slightly: enough to move a pixel centre that lay exactly on the outline
// off it. The gray cells need every line within the box (reach 0) and shrug
// off such a tilt; the bitmap scan lines clamp what lies beyond the box
// themselves, so they take lines whole (reach kMaxReach) and stay exact for
// any outline within a million pixels of the target.
void ClipSegments(const std::vector<Segment64>& in, const ContourEnds& ends_in, const PixelBox& box,
                  int64_t reach, std::vector<Line>& out, ContourEnds& ends_out);

}  // namespace glyphcore::raster
