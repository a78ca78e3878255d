/*
 * Scripted versions of the engine's glyph, raster and face calls: each returns the result a test
 * stored in the global Fake, and the pixmap, bitmap and open calls also record their arguments and
 * count their calls there; ResetFakeEngine restores every field to its default.
 */
#include "fake_engine.h"

FakeEngine Fake;

void ResetFakeEngine() { Fake = FakeEngine{}; }

TT_Error TT_Get_Glyph_Metrics(TT_Glyph, TT_Glyph_Metrics* metrics) {
  if (Fake.metricsResult != 0) return Fake.metricsResult;
  metrics->bbox = Fake.box;
  return 0;
}

TT_Error TT_Get_Glyph_Pixmap(TT_Glyph, const RasterTarget* target, TT_F26Dot6 x, TT_F26Dot6 y) {
  ++Fake.pixmapCalls;
  Fake.pixmapX = x;
  Fake.pixmapY = y;
  if (Fake.pixmapResult != 0) return Fake.pixmapResult;
  if (Fake.paint) Fake.paint(*target, x, y);
  return 0;
}

TT_Error TT_Get_Glyph_Bitmap(TT_Glyph, const RasterTarget* target, TT_F26Dot6 x, TT_F26Dot6 y) {
  ++Fake.bitmapCalls;
  Fake.bitmapTarget = target;
  Fake.bitmapX = x;
  Fake.bitmapY = y;
  return Fake.bitmapResult;
}

TT_Error TT_Open_Face(TT_Engine, const char* path, TT_Face* face) {
  Fake.openedPaths.push_back(path);
  const size_t attempt = Fake.openedPaths.size() - 1;
  // The Nth open attempt takes openResults[N]; attempts beyond the list fail with
  // TT_Err_Could_Not_Open_File.
  const TT_Error result = attempt < Fake.openResults.size() ? Fake.openResults[attempt] : TT_Err_Could_Not_Open_File;
  if (result == 0) face->z = 1;
  return result;
}
