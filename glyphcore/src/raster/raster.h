// The scan converter: turns an outline into pixels of a RasterTarget.
// Stages, each in its own file: geometry (outline -> line segments, clipped
// to the part of the target the outline can reach), mono (segments -> scan
// line crossings -> bits) and gray (segments -> coverage cells -> levels).
#pragma once

#include <glyphcore/glyphcore.h>

namespace glyphcore::raster {

// Holds the work buffers, so that rendering one glyph after another does not
// allocate. One per engine; not shared between threads.
class Rasterizer {
 public:
  Rasterizer();
  ~Rasterizer();
  Rasterizer(const Rasterizer&) = delete;
  Rasterizer& operator=(const Rasterizer&) = delete;

  // Sets the target pixels whose centres lie inside the outline shifted by
  // (dx, dy), under the non-zero winding rule, or exactly on it; never
  // clears a pixel. Drop-out control follows the outline's second_pass and
  // dropout_mode (1 simple, 2 smart, plus 4 to leave stubs out), over rows
  // and columns alike.
  TT_Error RenderMono(const TT_Outline& outline, TT_F26Dot6 dx, TT_F26Dot6 dy,
                      const RasterTarget& target);

  // Writes palette[level] into every target byte whose pixel the outline
  // covers by at least an eighth: level = covered area times 4, rounded half
  // up (a half-covered pixel gives 2, a whole one 4). Pixels of level 0 keep
  // their value.
  //
  // Both calls draw only within the target (any coordinates, any shift) and
  // return TT_Err_Ok, TT_Err_Invalid_Outline or TT_Err_Invalid_Target for an
  // inconsistent record, TT_Err_Invalid_Argument for a missing palette,
  // TT_Err_Raster_Overflow for an outline beyond the work limits and
  // TT_Err_Out_Of_Memory.
  TT_Error RenderGray(const TT_Outline& outline, TT_F26Dot6 dx, TT_F26Dot6 dy,
                      const RasterTarget& target, const uint8_t palette[5]);

 private:
  struct Work;
  Work* work_;
};

}  // namespace glyphcore::raster
