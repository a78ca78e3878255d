// Fuzz target: an outline, a shift and a target made from arbitrary bytes,
// rendered as a bitmap and as a pixmap into buffers of exactly the target's
// size, so any write outside them is caught.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/raster.h"

namespace {

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // Past the end of the input every read gives 0, so a short input still yields a whole
  // configuration, with the missing fields zero.
  uint8_t U8() { return pos_ < size_ ? data_[pos_++] : 0; }
  int32_t I32() {
    uint32_t v = 0;
    // Four bytes are taken big-endian: 01 02 03 04 gives 0x01020304.
    for (int i = 0; i < 4; ++i) v = (v << 8) | U8();
    return static_cast<int32_t>(v);
  }
  int16_t I16() { return static_cast<int16_t>((U8() << 8) | U8()); }
  bool more() const { return pos_ < size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  const uint8_t setup = in.U8();
  // Width and rows fall in 0..96. A zero makes the buffer size zero, so bits is left null.
  const int32_t width = in.U8() % 97;
  const int32_t rows = in.U8() % 97;
  const int32_t extra_pitch = in.U8() % 5;
  TT_Outline outline{};
  outline.second_pass = (setup & 1) != 0;
  outline.dropout_mode = in.U8();
  const int direction = (setup & 2) ? 1 : 0;
  // Coordinates: small ones near the target mostly, huge ones sometimes.
  const int scale = (setup >> 2) & 7;
  TT_F26Dot6 dx = 0, dy = 0;
  if (setup & 0x20) {
    dx = in.I32();
    dy = in.I32();
  } else {
    dx = in.I16();
    dy = in.I16();
  }

  const int contours = in.U8() % 9;
  std::vector<uint16_t> ends;
  uint16_t points = 0;
  for (int c = 0; c < contours; ++c) {
    // Each contour adds 0..23 points. A contour adding none repeats the previous end (or 0), so
    // contour ends can fail to increase.
    points = static_cast<uint16_t>(points + in.U8() % 24);
    ends.push_back(points > 0 ? static_cast<uint16_t>(points - 1) : 0);
  }
  if (in.U8() == 0xFF && !ends.empty()) ends.back() = static_cast<uint16_t>(ends.back() + 1);  // a bad end
  std::vector<TT_Vector> pts(points);
  std::vector<uint8_t> flags(points);
  for (uint16_t i = 0; i < points; ++i) {
    if (scale == 7) {
      pts[i].x = in.I32();
      pts[i].y = in.I32();
    } else {
      // Shifting by scale 0..6 widens 16-bit values to at most 2^21 in magnitude. Scale 7 reads
      // full 32-bit coordinates instead.
      pts[i].x = static_cast<TT_Pos>(in.I16()) << scale;
      pts[i].y = static_cast<TT_Pos>(in.I16()) << scale;
    }
    flags[i] = in.U8();
  }
  outline.n_contours = static_cast<int16_t>(ends.size());
  outline.n_points = points;
  outline.points = pts.data();
  outline.flags = flags.data();
  outline.contours = ends.data();

  // One rasterizer serves both the mono and the gray pass.
  glyphcore::raster::Rasterizer rasterizer;
  {
    RasterTarget t{};
    t.width = width;
    t.rows = rows;
    // A mono row needs one bit per pixel: width 9 gives 2 bytes. extra_pitch adds 0..4 spare
    // bytes, and size is exactly pitch times rows.
    t.pitch = (width + 7) / 8 + extra_pitch;
    t.direction = direction;
    t.size = t.pitch * rows;
    std::vector<uint8_t> bits(static_cast<size_t>(t.size));
    t.bits = bits.empty() ? nullptr : bits.data();
    rasterizer.RenderMono(outline, dx, dy, t);
  }
  {
    RasterTarget t{};
    t.width = width;
    t.rows = rows;
    // A gray row uses one byte per pixel, plus the same 0..4 spare bytes.
    t.pitch = width + extra_pitch;
    t.direction = direction;
    t.size = t.pitch * rows;
    std::vector<uint8_t> bits(static_cast<size_t>(t.size));
    t.bits = bits.empty() ? nullptr : bits.data();
    const uint8_t palette[5] = {0, 1, 2, 3, 4};
    rasterizer.RenderGray(outline, dx, dy, t, palette);
  }
  return 0;
}
