// Fixed-point helpers: 26.6 positions, 16.16 scales and matrices, 2.14
// component matrices. Results saturate instead of wrapping, since every
// value here may come from a hostile font.
#pragma once

#include <cstdint>
#include <limits>

namespace glyphcore {

inline int32_t Saturate32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

inline int32_t Clamp(int64_t v, int32_t limit) {
  if (v > limit) return limit;
  if (v < -limit) return -limit;
  return static_cast<int32_t>(v);
}

// (a * b) / 2^shift, rounded half away from zero.
template <int shift>
inline int64_t MulShiftRound(int64_t a, int64_t b) {
  int64_t p = a * b;
  constexpr int64_t half = int64_t{1} << (shift - 1);
  return p >= 0 ? (p + half) >> shift : -((-p + half) >> shift);
}

// a * b where b is 16.16.
inline int32_t MulFix(int32_t a, int32_t b) { return Saturate32(MulShiftRound<16>(a, b)); }
// a * b where b is 2.14.
inline int32_t MulF2Dot14(int32_t a, int32_t b) { return Saturate32(MulShiftRound<14>(a, b)); }

// 26.6 rounding to whole pixels.
inline int32_t FloorPix(int32_t v) { return v & ~63; }
inline int32_t CeilPix(int32_t v) { return Saturate32((int64_t{v} + 63) & ~int64_t{63}); }
inline int32_t RoundPix(int32_t v) { return Saturate32((int64_t{v} + 32) & ~int64_t{63}); }

}  // namespace glyphcore
