// Placeholder until the scan converter lands: renders nothing.
#include "raster/raster.h"

namespace glyphcore::raster {

struct Rasterizer::Work {};

Rasterizer::Rasterizer() : work_(new Work) {}
Rasterizer::~Rasterizer() { delete work_; }

TT_Error Rasterizer::RenderMono(const TT_Outline&, TT_F26Dot6, TT_F26Dot6, const RasterTarget&) {
  return TT_Err_Ok;
}

TT_Error Rasterizer::RenderGray(const TT_Outline&, TT_F26Dot6, TT_F26Dot6, const RasterTarget&,
                                const uint8_t*) {
  return TT_Err_Ok;
}

}  // namespace glyphcore::raster
