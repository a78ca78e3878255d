// Rasters reach the frame from the engine (embedded bitmaps, glyph boxes)
// and from the programs: DrawMonoBitmap, DrawGlyph and PresentSurface must
// stay within the rasters and the screen for any fields and positions.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../tests/fake_engine.h"
#include "frame/frame.h"

namespace {

// Reads the input front to back; zeros once it runs out.
struct Reader {
  const uint8_t* data;
  size_t size;
  int32_t Int(int bits) {
    uint32_t v = 0;
    for (int i = 0; i < (bits + 7) / 8; ++i) v = (v << 8) | (size > 0 ? (--size, *data++) : 0);
    const uint32_t mask = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    v &= mask;
    // Sign-extend, so positions and box edges can be negative.
    if (bits < 32 && (v & (1u << (bits - 1)))) v |= ~mask;
    return static_cast<int32_t>(v);
  }
};

// A raster whose fields come from the input but whose bytes are exactly
// `size` long, as the fields claim or not.
struct FuzzRaster {
  std::vector<uint8_t> bytes;
  RasterTarget target{};
  explicit FuzzRaster(Reader& in) {
    target.rows = in.Int(8);
    target.pitch = in.Int(8);
    target.width = in.Int(10);
    target.direction = in.Int(2);
    target.size = std::abs(in.Int(12));
    bytes.assign(static_cast<size_t>(target.size) + 1, 0x5A);
    target.bits = bytes.data();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, size};
  FuzzRaster target(in), source(in);
  const int depth = in.Int(4);
  const int32_t x = in.Int(16), y = in.Int(16);
  const int result = DrawMonoBitmap(&target.target, &source.target, depth, x, y, in.Int(8));
  if (result != 0 && result != -2) std::abort();

  // A gray glyph merged into a gray Surface of the screen's size.
  static std::vector<uint8_t> surface(320 * 200);
  Surface = {200, 320, 320, 1, surface.data(), static_cast<int32_t>(surface.size())};
  AllocGlyphPixmap(std::abs(in.Int(8)), std::abs(in.Int(8)));
  ResetFakeEngine();
  Fake.box = {in.Int(16), in.Int(16), in.Int(16), in.Int(16)};
  const uint8_t level = static_cast<uint8_t>(in.Int(8));
  Fake.paint = [level](const RasterTarget& t, TT_F26Dot6, TT_F26Dot6) {
    std::memset(t.bits, level, static_cast<size_t>(t.size));
  };
  DrawGlyph(1, TT_Glyph{1}, in.Int(16), in.Int(16));

  // Any raster copied to the screen (its bytes are rows x pitch long).
  const int32_t rows = in.Int(11), pitch = in.Int(10);
  if (rows > 0 && pitch > 0) {
    std::vector<uint8_t> raster(static_cast<size_t>(rows) * pitch, 0x33);
    PresentSurface(raster.data(), rows, pitch);
  }
  return 0;
}
