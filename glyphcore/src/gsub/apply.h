// Applying substitution lookups to a glyph string, shared by the subtable
// formats. The string is edited in place: glyphs before the current
// position are already done (the backtrack of a chaining rule sees them
// substituted), glyphs after it are still to do.
//
// Work is bounded three ways, each ending the application with a code:
// nesting depth of contextual lookups, a step budget in proportion to the
// input length, and the output length.
#pragma once

#include <cstdint>
#include <vector>

#include "gdef/gdef.h"
#include "gsub/gsub.h"

namespace glyphcore::gsub {

struct Slot {
  uint16_t glyph;
  uint16_t property;  // the caller's word, for the feature masks
  uint16_t gdef;      // the GDEF property word, kUnknown until asked for
};
inline constexpr uint16_t kUnknown = 0xFFFF;  // no property word has low byte 0xFF

class Apply {
 public:
  Apply(Gsub& gsub, size_t input_length);

  Gsub& gsub;
  std::vector<Slot> buf;
  TT_Error error = TT_Err_Ok;
  uint32_t substitutions = 0;
  int depth = 0;
  std::vector<uint16_t> scratch;  // for subtables reading a glyph array

  bool failed() const { return error != TT_Err_Ok; }
  void Fail(TT_Error e) {
    if (error == TT_Err_Ok) error = e;
  }
  // Counts n steps; false (and the application failed) past the budget.
  bool Spend(uint64_t n = 1) {
    steps_ += n;
    if (steps_ <= budget_) return true;
    Fail(TT_Err_GSUB_Too_Many_Steps);
    return false;
  }

  // Whether the lookup's flags skip the glyph at pos.
  bool Ignored(const Lookup& lookup, size_t pos) {
    if ((lookup.flag & kSkipFlags) == 0) return false;
    return IgnoredByFlags(lookup, pos);
  }
  // The first position at or after pos (before it, for Prev) that the
  // lookup does not skip; buf.size() (SIZE_MAX) when there is none.
  size_t Next(const Lookup& lookup, size_t pos);
  size_t Prev(const Lookup& lookup, size_t pos);

  // Edits. Each counts as a substitution.
  void SetGlyph(size_t pos, uint16_t glyph);
  // Replaces the glyph at pos by `glyphs`, each taking its property word.
  bool SetSequence(size_t pos, const uint16_t* glyphs, size_t count);
  // The glyphs the lookup does not skip in [pos, end) become one ligature
  // at pos, with the first one's property word; the skipped glyphs between
  // them follow it in order.
  void Ligate(const Lookup& lookup, size_t pos, size_t end, uint16_t ligature);

  // Tries the lookup's subtables at pos, the first that applies wins.
  // *next: where the walk over the string goes on.
  bool ApplyLookupAt(const Lookup& lookup, size_t pos, size_t* next);
  // Runs the lookup over the whole string: forward, or backward for
  // reverse chaining lookups; only at positions whose word passes a mask.
  void ApplyLookup(const Lookup& lookup, const std::vector<uint16_t>& masks);
  // After a contextual match of input [pos, *end): runs the count lookup
  // records at `records` of `rules` (sequence index, lookup index, 4 bytes
  // each). *end follows the length changes they make.
  void ApplyRecords(const Lookup& context, size_t pos, size_t* end, Span rules, size_t records, uint16_t count);

 private:
  bool IgnoredByFlags(const Lookup& lookup, size_t pos);
  uint64_t steps_ = 0;
  uint64_t budget_ = 0;
  size_t max_length_ = 0;
};

// Input, backtrack and lookahead matching for the contextual formats.
// match(k, glyph) tests the k-th glyph of the sequence.
template <typename Match>
bool MatchInput(Apply& a, const Lookup& lookup, size_t pos, uint16_t count, Match&& match, size_t* end) {
  size_t p = pos;
  for (uint16_t k = 1; k < count; ++k) {
    p = a.Next(lookup, p + 1);
    if (p >= a.buf.size() || !a.Spend() || !match(k, a.buf[p].glyph)) return false;
  }
  *end = p + 1;
  return true;
}

// Backtrack glyph k is the k-th before pos, counting the nearest as 0.
template <typename Match>
bool MatchBacktrack(Apply& a, const Lookup& lookup, size_t pos, uint16_t count, Match&& match) {
  size_t p = pos;
  for (uint16_t k = 0; k < count; ++k) {
    if (p == 0) return false;
    p = a.Prev(lookup, p - 1);
    if (p == SIZE_MAX || !a.Spend() || !match(k, a.buf[p].glyph)) return false;
  }
  return true;
}

// Lookahead glyph k is the k-th at or after end.
template <typename Match>
bool MatchLookahead(Apply& a, const Lookup& lookup, size_t end, uint16_t count, Match&& match) {
  size_t p = end;
  for (uint16_t k = 0; k < count; ++k) {
    p = a.Next(lookup, p);
    if (p >= a.buf.size() || !a.Spend() || !match(k, a.buf[p].glyph)) return false;
    ++p;
  }
  return true;
}

// Format 1 of types 2, 3 and 4: the table the covered glyph at pos has of
// its own, *offset from the subtable's start. False when the glyph is not
// covered or the subtable is damaged.
bool CoveredTable(Apply& a, Span st, size_t pos, uint16_t* offset);

// The counted glyph array at `offset` of st, into a.scratch; its length
// counts against the step budget. False for an empty or damaged array.
bool ReadGlyphArray(Apply& a, Span st, uint16_t offset);

// A counted array of 16-bit offsets at the start of `set` (a ligature set,
// a rule set): try_entry(entry span) for each in the font's order, each a
// step, until one applies.
template <typename Try>
bool TryEach(Apply& a, Span set, Try&& try_entry) {
  Reader s(set);
  const uint16_t count = s.U16();
  if (!s.ok()) return false;
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t offset = s.U16At(2 + 2 * size_t{i});
    if (!s.ok() || !a.Spend()) return false;
    if (try_entry(set.From(offset))) return true;
    if (a.failed()) return false;
  }
  return false;
}

// Formats 1 and 2 of types 5 and 6: the rules of set `set_index` among the
// `set_count` offsets at `sets` of st, tried through try_rule.
template <typename Try>
bool TryRuleSet(Apply& a, Span st, size_t sets, uint16_t set_count, uint16_t set_index, Try&& try_rule) {
  if (set_index >= set_count) return false;
  Reader r(st);
  const uint16_t set_offset = r.U16At(sets + 2 * size_t{set_index});
  if (!r.ok() || set_offset == 0) return false;
  return TryEach(a, st.From(set_offset), try_rule);
}

// The subtable formats. Each returns whether it applied at pos; a damaged
// subtable does not apply.
bool ApplySingle(Apply& a, Span st, size_t pos);
bool ApplyMultiple(Apply& a, Span st, size_t pos, size_t* next);
bool ApplyAlternate(Apply& a, Span st, size_t pos);
bool ApplyLigature(Apply& a, const Lookup& lookup, Span st, size_t pos);
bool ApplyContext(Apply& a, const Lookup& lookup, Span st, size_t pos, size_t* next);
bool ApplyChainContext(Apply& a, const Lookup& lookup, Span st, size_t pos, size_t* next);
bool ApplyReverseChain(Apply& a, const Lookup& lookup, Span st, size_t pos);
// Follows an extension subtable to the one it wraps; false when damaged.
bool ResolveExtension(Span st, Subtable* out);

}  // namespace glyphcore::gsub
