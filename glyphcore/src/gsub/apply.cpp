// The walk of a lookup over the glyph string, the lookup flags, the edits,
// and the lookup records of contextual rules.
#include "gsub/apply.h"

#include <algorithm>

#include "hard_limits.h"
#include "otl/coverage.h"

namespace glyphcore::gsub {

// Both limits are fixed here from the input length, so a string that grows during the application
// does not raise its own step budget or its length cap.
Apply::Apply(Gsub& g, size_t input_length) : gsub(g) {
  budget_ = limits::kGsubStepsBase + limits::kGsubStepsPerGlyph * input_length;
  max_length_ = std::min(limits::kGsubMaxString,
                         input_length * limits::kGsubGrowthPerGlyph + limits::kGsubGrowthSlack);
}

bool Apply::IgnoredByFlags(const Lookup& lookup, size_t pos) {
  Slot& s = buf[pos];
  // The GDEF word is looked up once per slot and cached; without a GDEF table it is 0, which has
  // no class bits, so the glyph is never skipped by class.
  if (s.gdef == kUnknown) s.gdef = gsub.gdef != nullptr ? gsub.gdef->Property(s.glyph) : 0;
  const uint16_t p = s.gdef;
  // The class bits are tested in order base, ligature, mark, so a word with several of them is
  // decided by the first that is set.
  if (p & TT_GDEF_Base_Glyph) return (lookup.flag & kIgnoreBaseGlyphs) != 0;
  if (p & TT_GDEF_Ligature) return (lookup.flag & kIgnoreLigatures) != 0;
  if (p & TT_GDEF_Mark) {
    if (lookup.flag & kIgnoreMarks) return true;
    // With a mark filtering set, marks outside the set are skipped; without a GDEF table there is
    // no set to consult, so every mark is skipped.
    if (lookup.flag & kUseMarkFilteringSet) return gsub.gdef == nullptr || !gsub.gdef->InMarkSet(lookup.mark_set, s.glyph);
    // The high byte of the flag is a mark attachment type: 0 keeps all marks, otherwise only marks
    // whose own high byte equals it. For example, flag 0x0200 keeps marks with property high byte
    // 2 and skips the rest.
    const uint16_t type = lookup.flag >> 8;
    return type != 0 && type != (p >> 8);
  }
  return false;
}

size_t Apply::Next(const Lookup& lookup, size_t pos) {
  while (pos < buf.size() && Ignored(lookup, pos)) {
    // Each skipped glyph costs a step; running out returns buf.size() as if no glyph were left,
    // with the failure recorded.
    if (!Spend()) return buf.size();
    ++pos;
  }
  return pos;
}

size_t Apply::Prev(const Lookup& lookup, size_t pos) {
  for (;;) {
    if (pos >= buf.size()) return SIZE_MAX;
    if (!Ignored(lookup, pos)) return pos;
    // Position 0 being skipped ends the search with SIZE_MAX, so the loop never wraps below zero.
    if (pos == 0 || !Spend()) return SIZE_MAX;
    --pos;
  }
}

void Apply::SetGlyph(size_t pos, uint16_t glyph) {
  buf[pos].glyph = glyph;
  // The new glyph may have another GDEF class, so the cached word is reset.
  buf[pos].gdef = kUnknown;
  ++substitutions;
}

bool Apply::SetSequence(size_t pos, const uint16_t* glyphs, size_t count) {
  if (count == 0) return false;
  // One glyph is replaced by count, so the new length is size - 1 + count; for example, 10 glyphs
  // with count 3 give 12.
  if (buf.size() - 1 + count > max_length_) {
    Fail(TT_Err_GSUB_String_Too_Long);
    return false;
  }
  // Inserting moves the rest of the string: a step per 64 glyphs moved,
  // so that a lookup lengthening a long string at every glyph stays bounded.
  if (!Spend((buf.size() - pos) / 64)) return false;
  // The model keeps the replaced glyph's property word by value, read before the insert
  // reallocates the buffer; its glyph 0 is overwritten below.
  const Slot model{0, buf[pos].property, kUnknown};
  buf.insert(buf.begin() + static_cast<std::ptrdiff_t>(pos) + 1, count - 1, model);
  // The insert opened count - 1 slots after pos; together with pos they take the sequence in
  // order.
  for (size_t i = 0; i < count; ++i) buf[pos + i] = {glyphs[i], model.property, kUnknown};
  ++substitutions;
  return true;
}

void Apply::Ligate(const Lookup& lookup, size_t pos, size_t end, uint16_t ligature) {
  Spend((buf.size() - pos) / 64);  // the glyphs moved; a failure ends the walk after this edit
  size_t w = pos + 1;
  // Components the lookup does not skip are dropped and skipped glyphs slide down behind pos. For
  // example, with pos 2, end 6 and only 4 skipped, 3 and 5 are dropped, old 4 lands at 3, and [4,
  // 6) is erased.
  for (size_t r = pos + 1; r < end; ++r)
    if (Ignored(lookup, r)) buf[w++] = buf[r];
  buf.erase(buf.begin() + static_cast<std::ptrdiff_t>(w), buf.begin() + static_cast<std::ptrdiff_t>(end));
  SetGlyph(pos, ligature);
}

bool Apply::ApplyLookupAt(const Lookup& lookup, size_t pos, size_t* next) {
  *next = pos + 1;
  for (uint16_t i = 0; i < lookup.subtable_count; ++i) {
    Subtable st;
    if (!Spend() || !GetSubtable(lookup, i, &st)) {
      // Spend failing sets the error; GetSubtable failing alone does not, so only that case goes
      // on to the next subtable.
      if (failed()) return false;
      continue;  // outside the table: skipped
    }
    bool applied = false;
    switch (st.type) {
      case kSingle:
        applied = ApplySingle(*this, st.data, pos);
        break;
      case kMultiple:
        applied = ApplyMultiple(*this, st.data, pos, next);
        break;
      case kAlternate:
        applied = ApplyAlternate(*this, st.data, pos);
        break;
      case kLigature:
        applied = ApplyLigature(*this, lookup, st.data, pos);
        break;
      case kContext:
        applied = ApplyContext(*this, lookup, st.data, pos, next);
        break;
      case kChainContext:
        applied = ApplyChainContext(*this, lookup, st.data, pos, next);
        break;
      case kReverseChain:
        applied = ApplyReverseChain(*this, lookup, st.data, pos);
        break;
      default:
        break;  // unknown types, and extensions wrapping extensions
    }
    if (failed()) return false;
    if (applied) return true;
  }
  return false;
}

void Apply::ApplyLookup(const Lookup& lookup, const std::vector<uint16_t>& masks) {
  if (lookup.subtable_count == 0) return;
  auto passes = [&](size_t pos) {
    const uint16_t w = buf[pos].property;
    for (uint16_t m : masks)
      if ((w & m) != m) return true;
    return false;
  };
  size_t next;
  // Reverse chaining lookups substitute in place, so the walk visits each position once from the
  // end and ignores next.
  if (lookup.type == kReverseChain) {
    for (size_t pos = buf.size(); pos-- > 0;) {
      if (!Spend()) return;
      if (passes(pos) && !Ignored(lookup, pos)) ApplyLookupAt(lookup, pos, &next);
      if (failed()) return;
    }
    return;
  }
  for (size_t pos = 0; pos < buf.size();) {
    if (!Spend()) return;
    if (passes(pos) && !Ignored(lookup, pos) && ApplyLookupAt(lookup, pos, &next)) {
      // The max keeps the walk moving forward even when a subtable reports a next at or before
      // pos, so the loop ends.
      pos = std::max(next, pos + 1);
    } else {
      if (failed()) return;
      ++pos;
    }
  }
}

void Apply::ApplyRecords(const Lookup& context, size_t pos, size_t* end, Span rules, size_t records,
                         uint16_t count) {
  Reader r(rules);
  for (uint16_t i = 0; i < count; ++i) {
    if (!Spend()) return;
    const uint16_t sequence = r.U16At(records + 4 * size_t{i});
    const uint16_t index = r.U16At(records + 4 * size_t{i} + 2);
    if (!r.ok()) return;
    // Records naming a lookup past the table's count are skipped, not failed.
    if (index >= gsub.lookup_count) continue;
    // The sequence index counts the input glyphs as they stand now, after
    // the records before this one; the glyphs the context skips do not count.
    size_t at = Next(context, pos);
    // The sequence index counts only unskipped glyphs. For example, with marks skipped and a glyph
    // at 3, a mark at 4 and glyphs at 5 and 6, index 2 lands at 6.
    for (uint16_t k = 0; k < sequence && at < *end && Spend(); ++k) at = Next(context, at + 1);
    if (failed()) return;
    // An index past the input, or past an input shrunk by earlier records, runs nothing.
    if (at >= *end) continue;
    if (depth >= limits::kGsubNestingDepth) {
      Fail(TT_Err_GSUB_Nesting_Too_Deep);
      return;
    }
    const Lookup& nested = gsub.GetLookup(index);
    const size_t before = buf.size();
    size_t next;
    ++depth;
    // The nested lookup's own flags decide whether the glyph at `at` is skipped, not the
    // context's.
    if (!Ignored(nested, at)) ApplyLookupAt(nested, at, &next);
    --depth;
    if (failed()) return;
    // The input region grows and shrinks with the string, but always keeps
    // the glyph the nested lookup left at `at`.
    const std::ptrdiff_t moved = static_cast<std::ptrdiff_t>(*end + buf.size()) - static_cast<std::ptrdiff_t>(before);
    *end = std::min(buf.size(), std::max(static_cast<size_t>(std::max<std::ptrdiff_t>(moved, 0)), at + 1));
  }
}

bool CoveredTable(Apply& a, Span st, size_t pos, uint16_t* offset) {
  Reader r(st);
  const uint16_t format = r.U16();
  const uint16_t coverage = r.U16();
  const uint16_t count = r.U16();
  if (!r.ok() || format != 1) return false;
  const int32_t index = otl::CoverageIndex(st, coverage, a.buf[pos].glyph);
  // A coverage index past the count of offsets is treated like an uncovered glyph.
  if (index < 0 || index >= count) return false;
  *offset = r.U16At(6 + 2 * size_t(index));
  return r.ok();
}

bool ReadGlyphArray(Apply& a, Span st, uint16_t offset) {
  Reader array(st, offset);
  const uint16_t n = array.U16();
  // The whole array is charged to the budget before it is copied, so scratch is only filled when
  // the budget allows it.
  if (!array.ok() || n == 0 || !a.Spend(n)) return false;
  a.scratch.resize(n);
  for (uint16_t i = 0; i < n; ++i) a.scratch[i] = array.U16();
  return array.ok();
}

}  // namespace glyphcore::gsub
