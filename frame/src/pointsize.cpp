// Apart from the font opening, so that a program or test on a stand-in
// engine without sizes can still link the rest of the frame.
#include <climits>
#include <cstdint>

#include "frame/common.h"

TT_Error SetInstancePointSize(TT_Instance instance, int32_t points) {
  const int64_t charsize = int64_t{points} * 64;
  if (charsize < INT32_MIN || charsize > INT32_MAX) return TT_Err_Invalid_Size;
  return TT_Set_Instance_CharSize(instance, static_cast<TT_F26Dot6>(charsize));
}
