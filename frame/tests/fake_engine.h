// A stand-in for the engine's glyph, raster and face calls, scripted by the
// test: exact inputs make the frame's snapping, clipping and merging exact.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "glyphcore/glyphcore.h"

struct FakeEngine {
  // TT_Get_Glyph_Metrics gives this box (and this result).
  TT_BBox box = {0, 0, 0, 0};
  TT_Error metricsResult = 0;
  // TT_Get_Glyph_Pixmap: result, and the arguments of the last call.
  TT_Error pixmapResult = 0;
  // Fills the pixmap; given the target and the origin (26.6) the frame asked for.
  std::function<void(const RasterTarget&, TT_F26Dot6, TT_F26Dot6)> paint;
  TT_F26Dot6 pixmapX = 0, pixmapY = 0;
  int pixmapCalls = 0;
  // TT_Get_Glyph_Bitmap: result and arguments.
  TT_Error bitmapResult = 0;
  const RasterTarget* bitmapTarget = nullptr;
  TT_F26Dot6 bitmapX = 0, bitmapY = 0;
  int bitmapCalls = 0;
  // TT_Open_Face: one result per attempt (then 8), and the paths tried.
  std::vector<TT_Error> openResults;
  std::vector<std::string> openedPaths;
};

extern FakeEngine Fake;
void ResetFakeEngine();
