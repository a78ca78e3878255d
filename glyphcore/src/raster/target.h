// The raster being drawn into, seen from the scan converter: pixel rows
// counted upwards from the raster's bottom line whatever its line order.
#pragma once

#include <cstdint>

#include <glyphcore/glyphcore.h>

namespace glyphcore::raster {

struct TargetRows {
  uint8_t* bits = nullptr;
  int64_t pitch = 0;
  int64_t rows = 0;
  int64_t width = 0;
  bool bottom_up = true;

  // The bytes of pixel row y (0 = bottom), 0 <= y < rows.
  uint8_t* Row(int64_t y) const { return bits + (bottom_up ? y : rows - 1 - y) * pitch; }
};

// Checks the raster record for a 1-bit (bits_per_pixel 1) or byte-per-pixel
// (8) raster and describes it; `*nothing` is set when it has no pixels.
inline TT_Error DescribeTarget(const RasterTarget& target, int bits_per_pixel, TargetRows* rows,
                               bool* nothing) {
  if (target.rows < 0 || target.width < 0 || target.pitch < 0 || target.size < 0)
    return TT_Err_Invalid_Target;
  *nothing = target.rows == 0 || target.width == 0;
  if (*nothing) return TT_Err_Ok;
  if (target.bits == nullptr) return TT_Err_Invalid_Target;
  // Every pixel of every line must lie within the bytes the record gives.
  const int64_t line_bytes = bits_per_pixel == 1 ? (int64_t{target.width} + 7) / 8 : target.width;
  if (line_bytes > target.pitch) return TT_Err_Invalid_Target;
  if (int64_t{target.rows} * target.pitch > target.size) return TT_Err_Invalid_Target;
  rows->bits = static_cast<uint8_t*>(target.bits);
  rows->pitch = target.pitch;
  rows->rows = target.rows;
  rows->width = target.width;
  rows->bottom_up = target.direction == 1;
  return TT_Err_Ok;
}

}  // namespace glyphcore::raster
