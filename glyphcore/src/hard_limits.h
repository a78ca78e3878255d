// Hard limits on everything a font controls. A font that goes past one gets
// an error code, never unbounded work or memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glyphcore::limits {

// Composite glyphs nest; real fonts use two or three levels.
inline constexpr int kCompositeDepth = 16;
// Components taken in one glyph load, counted over every level: a few
// levels of wide composites would otherwise multiply into huge work.
inline constexpr int kComponentsPerGlyph = 1024;
// Points of one loaded glyph, leaving room for the four phantom points in a
// 16-bit count.
inline constexpr uint32_t kPointsPerGlyph = 0xFFFF - 4;
inline constexpr uint32_t kContoursPerGlyph = 0x7FFF;
// Fonts in a collection; each costs four bytes of the file anyway.
inline constexpr uint32_t kFontsPerCollection = 0x10000;
// Coordinates in font units stay within this after composite offsets and
// matrices, so that scaling them cannot overflow 64-bit arithmetic.
inline constexpr int32_t kMaxFontUnits = 1 << 24;

// Embedded bitmaps: composites (image formats 8 and 9) nest and may
// include themselves; the components of one load are counted over every
// level, like outline composites.
inline constexpr int kSbitCompositeDepth = 8;
inline constexpr int kSbitComponentsPerGlyph = 256;
// Strikes of one font, and index subtables of one strike; each costs the
// font 48 and 8 bytes, so only the memory of the parsed records is at stake.
inline constexpr uint32_t kSbitStrikes = 1024;
inline constexpr uint32_t kSbitRangesPerStrike = 0x10000;
// Kerning subtables listed from one 'kern' table (the count is 16-bit in
// the directory record).
inline constexpr uint32_t kKernSubtables = 0xFFFF;

}  // namespace glyphcore::limits

namespace glyphcore::limits {

// Substitution. Contextual lookups call other lookups, which may call back:
// nesting stops at this depth.
inline constexpr int kGsubNestingDepth = 16;
// Steps one application of the substitution may take (a subtable tried at a
// position, a rule tried, a glyph compared, 64 glyphs moved when the string
// grows or shrinks): a base amount plus an amount per input glyph, far
// above what real fonts need.
inline constexpr uint64_t kGsubStepsBase = 1 << 16;
inline constexpr uint64_t kGsubStepsPerGlyph = 1 << 14;
// Glyph strings: the input taken, and the output, which multiple
// substitutions lengthen, bounded by growth per input glyph and in all.
inline constexpr size_t kGsubMaxString = 1 << 16;
inline constexpr size_t kGsubGrowthPerGlyph = 8;
inline constexpr size_t kGsubGrowthSlack = 256;
// The bytecode interpreter. Instructions (and loop rounds) one program run
// may take: the DejaVu fonts at 500 pixels per em spend at most about 300
// on a glyph and 3,900 on 'prep' with the functions it calls; fonts hinted
// by tools that call functions for every stem spend tens of thousands. A
// million leaves room for those and ends a runaway program in milliseconds.
inline constexpr uint32_t kHintInstructionBudget = 1000000;
// Functions calling functions; real fonts nest a few levels.
inline constexpr int kHintCallDepth = 64;
// Stack and twilight sizes 'maxp' may ask for, whatever it says (its
// 16-bit fields allow no more anyway).
inline constexpr uint32_t kHintStack = 0x10000;
inline constexpr uint32_t kHintTwilightPoints = 0x10000;

}  // namespace glyphcore::limits
