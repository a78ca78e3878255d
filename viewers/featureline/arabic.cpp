/*
 * Classifies Arabic characters by joining type and turns those types into per-position form words
 * and a fallback glyph class definition. A range list is expanded at compile time into a 224-entry
 * table indexed by code minus U+0620. JoiningTableType and JoiningType read that table, and
 * JoiningType skips transparent characters to find a position's neighbours.
 * AssignJoiningProperties combines the types of a position and its two neighbours into one of the
 * four form words. BuildArabicClasses maps each covered character to a glyph and records mark or
 * base classes in ascending, duplicate-free glyph order.
 */
#include "arabic.h"

#include <array>
#include <cstdlib>

namespace {

// Both bounds are inclusive, so the table holds 0x06FF - 0x0620 + 1 = 224 entries.
constexpr uint16_t kFirst = 0x0620;
constexpr uint16_t kLast = 0x06FF;

struct Range {
  uint16_t first, last;
  uint8_t type;
};

// Every character of U+0620..U+06FF appears in exactly one range.
constexpr Range kRanges[] = {
    {0x0620, 0x0621, NonJoining},   {0x0622, 0x0625, RightJoining}, {0x0626, 0x0626, DualJoining},
    {0x0627, 0x0627, RightJoining}, {0x0628, 0x0628, DualJoining},  {0x0629, 0x0629, RightJoining},
    {0x062A, 0x062E, DualJoining},  {0x062F, 0x0632, RightJoining}, {0x0633, 0x063A, DualJoining},
    {0x063B, 0x063F, NonJoining},   {0x0640, 0x0640, JoinCausing},  {0x0641, 0x0647, DualJoining},
    {0x0648, 0x0649, RightJoining}, {0x064A, 0x064A, DualJoining},  {0x064B, 0x0652, Transparent},
    {0x0653, 0x066F, NonJoining},   {0x0670, 0x0670, Transparent},  {0x0671, 0x0671, NonJoining},
    {0x0672, 0x0673, RightJoining}, {0x0674, 0x0674, NonJoining},   {0x0675, 0x0677, RightJoining},
    {0x0678, 0x0687, DualJoining},  {0x0688, 0x0699, RightJoining}, {0x069A, 0x06BF, DualJoining},
    {0x06C0, 0x06C0, RightJoining}, {0x06C1, 0x06C1, DualJoining},  {0x06C2, 0x06CB, RightJoining},
    {0x06CC, 0x06CC, DualJoining},  {0x06CD, 0x06CD, RightJoining}, {0x06CE, 0x06CE, DualJoining},
    {0x06CF, 0x06CF, RightJoining}, {0x06D0, 0x06D1, DualJoining},  {0x06D2, 0x06D3, RightJoining},
    {0x06D4, 0x06D6, NonJoining},   {0x06D7, 0x06E4, Transparent},  {0x06E5, 0x06E6, NonJoining},
    {0x06E7, 0x06E8, Transparent},  {0x06E9, 0x06E9, NonJoining},   {0x06EA, 0x06ED, Transparent},
    {0x06EE, 0x06F9, NonJoining},   {0x06FA, 0x06FC, DualJoining},  {0x06FD, 0x06FF, NonJoining},
};

constexpr std::array<uint8_t, kLast - kFirst + 1> MakeJoiningTable() {
  std::array<uint8_t, kLast - kFirst + 1> table{};
  // Each code is stored at c - kFirst, so U+0628 lands at index 8.
  for (const Range& r : kRanges)
    for (unsigned c = r.first; c <= r.last; ++c) table[c - kFirst] = r.type;
  return table;
}

// The table is built at compile time, so lookups never depend on initialisation order.
constexpr auto kJoiningTable = MakeJoiningTable();

}  // namespace

int JoiningTableType(uint16_t code) {
  if (code < kFirst || code > kLast) return NonJoining;
  return kJoiningTable[code - kFirst];
}

int JoiningType(const uint16_t* codes, uint16_t position, uint16_t length, int direction) {
  for (;;) {
    // Stepping back from position 0 reads the start of the text as a non-joining neighbour.
    if (position == 0 && direction < 0) return NonJoining;
    position = static_cast<uint16_t>(position + direction);
    // Running past the end reads as non-joining, and so does a direction-0 call at a position >=
    // length.
    if (position >= length) return NonJoining;
    const uint16_t c = codes[position];
    if (c < kFirst || c > kLast) return NonJoining;
    const int t = kJoiningTable[c - kFirst];
    // Direction 0 returns the position's own type even when it is transparent; other directions
    // step over transparent characters. From index 3 of {0628, 064E, 0651, 0627}, direction -1
    // passes two marks and returns DualJoining.
    if (direction == 0 || t != Transparent) return t;
  }
}

int AssignJoiningProperties(const uint16_t* codes, uint16_t* properties, int32_t length) {
  if (codes == nullptr || properties == nullptr || length <= 0) return 7;
  // Positions count in 16 bits; the programs hold at most 128 characters.
  const uint16_t n = length > 0xFFFF ? uint16_t{0xFFFF} : static_cast<uint16_t>(length);
  for (uint16_t i = 0; i < n; ++i) {
    const int p = JoiningType(codes, i, n, -1);
    const int t = JoiningType(codes, i, n, 0);
    const int x = JoiningType(codes, i, n, +1);
    // prev_joins means the previous non-transparent character connects to what follows it;
    // next_joins means the next one connects to what precedes it.
    const bool prev_joins = p == LeftJoining || p == DualJoining || p == JoinCausing;
    const bool next_joins = x == RightJoining || x == DualJoining || x == JoinCausing;
    uint16_t word;
    // For {0628, 0627}, position 0 is dual-joining with a right-joining successor and gets
    // InitialForm; position 1 is right-joining after a dual-joining letter and gets FinalForm.
    // Join-causing characters fall through to IsolatedForm, and non-joining ones get 0.
    if (t == Transparent)
      word = IsolatedForm;
    else if (prev_joins && t == RightJoining)
      word = FinalForm;
    else if (t == LeftJoining && next_joins)
      word = InitialForm;
    else if (prev_joins && t == DualJoining && next_joins)
      word = MedialForm;
    else if (prev_joins && t == DualJoining)
      word = FinalForm;
    else if (t == DualJoining && next_joins)
      word = InitialForm;
    else if (t == NonJoining)
      word = 0;
    else
      word = IsolatedForm;
    // The word is ORed in, so bits already set are kept; callers zero the array first to get the
    // bare word.
    properties[i] = static_cast<uint16_t>(properties[i] | word);
  }
  return 0;
}

int CompareByGlyph(const void* a, const void* b) {
  const uint16_t ga = static_cast<const ClassEntry*>(a)->glyph;
  const uint16_t gb = static_cast<const ClassEntry*>(b)->glyph;
  // Glyph indices are compared as unsigned 16-bit values, so 0xFFFF sorts after 5; the result is
  // only -1, 0 or 1.
  return ga > gb ? 1 : (ga < gb ? -1 : 0);
}

int BuildArabicClasses(TT_CharMap map, uint16_t glyph_count, TT_GDEF** place) {
  if (place == nullptr) return 7;
  constexpr int kMaxEntries = kLast - kFirst + 1;
  ClassEntry entries[kMaxEntries];
  int count = 0;
  for (unsigned c = kFirst; c <= kLast; ++c) {
    const uint16_t code = static_cast<uint16_t>(c);
    const uint16_t glyph = TT_Char_Index(map, code);
    // Glyph index 0 is skipped, so only characters the map gives a nonzero glyph contribute.
    if (glyph == 0) continue;
    const uint16_t glyph_class = kJoiningTable[c - kFirst] == Transparent ? 3 : 1;
    entries[count++] = {code, glyph, glyph_class};
  }
  // With no entries, the caller's pointer is cleared instead of an empty definition being built;
  // the record it pointed to is not touched.
  if (count == 0) {
    *place = nullptr;
    return 0;
  }
  std::qsort(entries, static_cast<size_t>(count), sizeof entries[0], CompareByGlyph);
  uint16_t glyphs[kMaxEntries];
  uint16_t classes[kMaxEntries];
  uint16_t copied = 0;
  for (int i = 0; i < count; ++i) {
    // Several characters can share one glyph, and only the first of each sorted run is kept; qsort
    // is not stable, so when their classes differ, which class survives is unspecified.
    if (copied > 0 && glyphs[copied - 1] == entries[i].glyph) continue;
    glyphs[copied] = entries[i].glyph;
    classes[copied] = entries[i].glyph_class;
    ++copied;
  }
  // The arrays passed here are ascending and duplicate-free, with at most 224 entries.
  TT_GDEF_Build_ClassDefinition(*place, glyph_count, copied, glyphs, classes);
  return 0;
}
