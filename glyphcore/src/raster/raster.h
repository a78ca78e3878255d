// The scan converter: turns an outline into pixels of a RasterTarget.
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
  // (dx, dy); never clears a pixel. Drop-out control follows the outline's
  // second_pass and dropout_mode.
  TT_Error RenderMono(const TT_Outline& outline, TT_F26Dot6 dx, TT_F26Dot6 dy,
                      const RasterTarget& target);

  // Writes palette[level] (level 0..4, the covered area of the pixel) into
  // every target byte the outline touches; untouched pixels keep their value.
  TT_Error RenderGray(const TT_Outline& outline, TT_F26Dot6 dx, TT_F26Dot6 dy,
                      const RasterTarget& target, const uint8_t palette[5]);

 private:
  struct Work;
  Work* work_;
};

}  // namespace glyphcore::raster
