// Line segments -> scan-line crossings -> 1-bit pixels, with TrueType's
// drop-out control.
//
// A pixel is set when its centre lies inside the outline under the non-zero
// winding rule, or exactly on the outline (so a square from 0.5 to 2.5 pixels
// sets three pixels a side, not two). Crossings are kept exact: a crossing's
// position is its floor in 1/256 pixel plus one bit telling whether the exact
// position lies beyond it.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/geometry.h"
#include "raster/target.h"

namespace glyphcore::raster {

enum class DropoutKind { kNone, kSimple, kSmart };

struct DropoutRule {
  DropoutKind kind = DropoutKind::kNone;
  bool stubs = true;  // also fill drop-outs at the ends of thin features
};

// The outline's drop-out setting: nothing unless the second pass is on; the
// low two bits of the mode choose the rule (1 simple, 2 smart; 0 and 3 none),
// bit 2 leaves stubs out; higher bits are ignored.
DropoutRule DropoutFromOutline(bool second_pass, uint8_t mode);

// One box of the target to render: `width` x `height` pixels whose pixel
// (0, 0) is target pixel (origin_x, origin_y); only the part
// [vis_x0, vis_x1) x [vis_y0, vis_y1) is written. Drop-out control looks one
// pixel beyond what it writes, so the box carries a margin then.
struct MonoTile {
  int32_t width = 0, height = 0;
  int32_t vis_x0 = 0, vis_y0 = 0, vis_x1 = 0, vis_y1 = 0;
  int64_t origin_x = 0, origin_y = 0;
};

// Positions along a scan line run from kMaxReach pixels before the box to
// as far beyond it; keys count from that lowest position, so they are never
// negative and fit 31 bits.
inline constexpr int32_t kKeyBias = static_cast<int32_t>(kMaxReach * kSub);

// Crossings of the scan lines of one direction, grouped by scan line:
// scan line s owns items[starts[s] .. starts[s + 1]). An item holds the
// position key in its high word ((2 * (floor + kKeyBias) + beyond) * 2 +
// rising) and the index of its line in the low word.
struct Crossings {
  std::vector<uint32_t> starts;
  std::vector<uint32_t> cursor;
  std::vector<uint64_t> items;
};

// Stage: segments -> crossings. Horizontal scan lines run through row
// centres (columns false), vertical ones through column centres. A line
// meets the scan lines from its lower end inclusive to its upper end
// exclusive, so a vertex between two rising lines counts once. Returns false
// when there would be more than `limit` crossings.
bool BuildCrossings(const std::vector<Line>& lines, int32_t scan_lines, bool columns, size_t limit,
                    Crossings& out);

// A run of pixels between two crossings of one scan line where the winding
// number is not zero. `first` > `last` means no pixel centre lies in it: a
// drop-out.
struct Span {
  uint32_t from_key, to_key;  // 2 * (floor + kKeyBias) + beyond
  uint32_t from_line, to_line;
  int32_t first, last;
};

struct MonoWork {
  Crossings crossings;
  std::vector<uint64_t> scratch;  // the tile's own pixels when drop-out control runs
  std::vector<Span> dropouts;
  // Monotonic runs for the no-stubs rules.
  std::vector<int32_t> chain_lo, chain_hi;
  std::vector<uint32_t> run_of;
  std::vector<int32_t> run_lo, run_hi;
  std::vector<int8_t> run_dir;
};

// Renders one tile: sets target pixels, never clears one.
TT_Error RenderMonoTile(const std::vector<Line>& lines, const ContourEnds& ends, const MonoTile& tile,
                        DropoutRule rule, MonoWork& work, const TargetRows& target);

// Sets pixels c0..c1 (inclusive) of a 1-bit row, most significant bit leftmost.
void FillBits(uint8_t* row, int64_t c0, int64_t c1);

}  // namespace glyphcore::raster
