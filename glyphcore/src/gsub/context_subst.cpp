// Lookup type 5, contextual substitution. A rule names an input sequence
// (format 1 by glyphs, format 2 by classes, format 3 by a coverage for each
// position) and the lookups to run at positions of the matched input.
#include "gsub/apply.h"
#include "otl/coverage.h"

namespace glyphcore::gsub {

namespace {

// Formats 1 and 2: rule set `set_index` of the subtable's offsets at
// `sets`, each rule compared through value(glyph).
template <typename Value>
bool ApplyRuleSet(Apply& a, const Lookup& lookup, Span st, size_t sets, uint16_t set_count, uint16_t set_index,
                  size_t pos, size_t* next, Value&& value) {
  return TryRuleSet(a, st, sets, set_count, set_index, [&](Span rule) {
    Reader rr(rule);
    const uint16_t glyphs = rr.U16();
    const uint16_t records = rr.U16();
    if (!rr.ok() || glyphs == 0) return false;
    auto match = [&](uint16_t k, uint16_t g) {
      const uint16_t want = rr.U16At(4 + 2 * size_t(k - 1));
      return rr.ok() && value(g) == want;
    };
    size_t end;
    if (!MatchInput(a, lookup, pos, glyphs, match, &end)) return false;
    a.ApplyRecords(lookup, pos, &end, rule, 4 + 2 * (size_t{glyphs} - 1), records);
    *next = end;
    return true;
  });
}

}  // namespace

bool ApplyContext(Apply& a, const Lookup& lookup, Span st, size_t pos, size_t* next) {
  Reader r(st);
  const uint16_t format = r.U16();
  const uint16_t glyph = a.buf[pos].glyph;
  if (format == 1) {
    const uint16_t coverage = r.U16();
    const uint16_t sets = r.U16();
    if (!r.ok()) return false;
    const int32_t index = otl::CoverageIndex(st, coverage, glyph);
    if (index < 0) return false;
    return ApplyRuleSet(a, lookup, st, 6, sets, static_cast<uint16_t>(index), pos, next,
                        [](uint16_t g) { return g; });
  }
  if (format == 2) {
    const uint16_t coverage = r.U16();
    const uint16_t class_def = r.U16();
    const uint16_t sets = r.U16();
    if (!r.ok() || otl::CoverageIndex(st, coverage, glyph) < 0) return false;
    return ApplyRuleSet(a, lookup, st, 8, sets, otl::ClassOf(st, class_def, glyph), pos, next,
                        [&](uint16_t g) { return otl::ClassOf(st, class_def, g); });
  }
  if (format == 3) {
    const uint16_t glyphs = r.U16();
    const uint16_t records = r.U16();
    if (!r.ok() || glyphs == 0) return false;
    auto covered = [&](uint16_t k, uint16_t g) {
      const uint16_t coverage = r.U16At(6 + 2 * size_t{k});
      return r.ok() && otl::CoverageIndex(st, coverage, g) >= 0;
    };
    size_t end;
    if (!covered(0, glyph) || !MatchInput(a, lookup, pos, glyphs, covered, &end)) return false;
    a.ApplyRecords(lookup, pos, &end, st, 6 + 2 * size_t{glyphs}, records);
    *next = end;
    return true;
  }
  return false;
}

}  // namespace glyphcore::gsub
