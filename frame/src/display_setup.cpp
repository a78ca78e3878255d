// The display set-up that calls the engine, apart from the font opening and
// the rest of the frame, so that a program or test on a stand-in engine
// without sizes or palettes can still link them.
#include <climits>
#include <cstdint>

#include "frame/common.h"
#include "frame/graphics.h"

TT_Error SetInstancePointSize(TT_Instance instance, int32_t points) {
  const int64_t charsize = int64_t{points} * 64;
  if (charsize < INT32_MIN || charsize > INT32_MAX) return TT_Err_Invalid_Size;
  return TT_Set_Instance_CharSize(instance, static_cast<TT_F26Dot6>(charsize));
}

void EnterDisplayMode(TT_Engine engine, int gray, const uint8_t* palette, const char* noGrayMessage,
                      const char* noMonoMessage) {
  if (gray != 0) {
    if (!EnterGraphicsMode(Gray)) Fatal(noGrayMessage);
    TT_Set_Raster_Gray_Palette(engine, palette);
  } else {
    if (!EnterGraphicsMode(Mono)) Fatal(noMonoMessage);
  }
}
