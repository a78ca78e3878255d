// Lookup type 6, chaining contextual substitution: as type 5, with a
// backtrack sequence before the input (nearest glyph first) and a lookahead
// sequence after it, which must match but are not substituted by the rule.
#include "gsub/apply.h"
#include "otl/coverage.h"

namespace glyphcore::gsub {

namespace {

// Where the arrays of a chaining rule lie (formats 1 and 2), or of a
// format 3 subtable: each a count followed by 16-bit entries.
struct ChainArrays {
  // The entry counts of each array, read from the font.
  uint16_t backtrack = 0, input = 0, lookahead = 0, records = 0;
  // The byte offset of each array's first entry within the span read, just past its count.
  size_t backtrack_at = 0, input_at = 0, lookahead_at = 0, records_at = 0;
};

// Reads the layout starting at `at`. The input count includes the first
// glyph; in rules (not format 3) its array leaves that glyph out.
bool ReadChainArrays(Span s, size_t at, bool input_includes_first, ChainArrays* c) {
  // Reads past the span leave the reader failed, so a single ok() check at the end covers every
  // field.
  Reader r(s, at);
  c->backtrack = r.U16();
  c->backtrack_at = r.pos();
  r.Skip(2 * size_t{c->backtrack});
  c->input = r.U16();
  c->input_at = r.pos();
  // A zero input count is refused: the rule must at least match the first glyph, and the
  // subtraction below would wrap.
  if (c->input == 0) return false;
  r.Skip(2 * (size_t{c->input} - (input_includes_first ? 0 : 1)));
  c->lookahead = r.U16();
  c->lookahead_at = r.pos();
  r.Skip(2 * size_t{c->lookahead});
  c->records = r.U16();
  // For example, a rule at 0 with backtrack 1 and input 3 gives backtrack_at 2, input_at 6 and
  // lookahead_at 12; with no lookahead, records_at is 14.
  c->records_at = r.pos();
  return r.ok() && r.Need(4 * size_t{c->records});
}

// The three functions map glyphs to what the rule stores: the glyph itself in format 1, its class
// under the matching class definition in format 2.
template <typename Backtrack, typename Input, typename Lookahead>
bool ApplyRuleSet(Apply& a, const Lookup& lookup, Span st, size_t sets, uint16_t set_count, uint16_t set_index,
                  size_t pos, size_t* next, Backtrack&& backtrack_value, Input&& input_value,
                  Lookahead&& lookahead_value) {
  return TryRuleSet(a, st, sets, set_count, set_index, [&](Span rule) {
    ChainArrays c;
    if (!ReadChainArrays(rule, 0, false, &c)) return false;
    Reader rr(rule);
    size_t end;
    // Input is matched first, since it sets the end that the lookahead starts from; entry k - 1 is
    // read because the first glyph was already decided by the set index.
    const bool matched =
        MatchInput(a, lookup, pos, c.input,
                   [&](uint16_t k, uint16_t g) { return input_value(g) == rr.U16At(c.input_at + 2 * size_t(k - 1)); },
                   &end) &&
        MatchBacktrack(a, lookup, pos, c.backtrack,
                       [&](uint16_t k, uint16_t g) { return backtrack_value(g) == rr.U16At(c.backtrack_at + 2 * size_t{k}); }) &&
        MatchLookahead(a, lookup, end, c.lookahead,
                       [&](uint16_t k, uint16_t g) { return lookahead_value(g) == rr.U16At(c.lookahead_at + 2 * size_t{k}); });
    if (!matched) return false;
    a.ApplyRecords(lookup, pos, &end, rule, c.records_at, c.records);
    *next = end;
    return true;
  });
}

}  // namespace

bool ApplyChainContext(Apply& a, const Lookup& lookup, Span st, size_t pos, size_t* next) {
  Reader r(st);
  const uint16_t format = r.U16();
  const uint16_t glyph = a.buf[pos].glyph;
  if (format == 1) {
    const uint16_t coverage = r.U16();
    const uint16_t sets = r.U16();
    if (!r.ok()) return false;
    const int32_t index = otl::CoverageIndex(st, coverage, glyph);
    if (index < 0) return false;
    auto same = [](uint16_t g) { return g; };
    // In format 1 the rule set offsets start at byte 6 and the coverage index picks the set.
    return ApplyRuleSet(a, lookup, st, 6, sets, static_cast<uint16_t>(index), pos, next, same, same, same);
  }
  if (format == 2) {
    const uint16_t coverage = r.U16();
    const uint16_t backtrack_def = r.U16();
    const uint16_t input_def = r.U16();
    const uint16_t lookahead_def = r.U16();
    const uint16_t sets = r.U16();
    // In format 2 the coverage must still hold the first glyph, but its input class picks the set
    // among the offsets at byte 12.
    if (!r.ok() || otl::CoverageIndex(st, coverage, glyph) < 0) return false;
    return ApplyRuleSet(
        a, lookup, st, 12, sets, otl::ClassOf(st, input_def, glyph), pos, next,
        [&](uint16_t g) { return otl::ClassOf(st, backtrack_def, g); },
        [&](uint16_t g) { return otl::ClassOf(st, input_def, g); },
        [&](uint16_t g) { return otl::ClassOf(st, lookahead_def, g); });
  }
  if (format == 3) {
    ChainArrays c;
    // Format 3 arrays start at byte 2 and hold coverage offsets, the input array including the
    // first glyph.
    if (!ReadChainArrays(st, 2, true, &c)) return false;
    auto covered = [&](size_t array, uint16_t k, uint16_t g) {
      const uint16_t coverage = r.U16At(array + 2 * size_t{k});
      return r.ok() && otl::CoverageIndex(st, coverage, g) >= 0;
    };
    size_t end;
    const bool matched =
        covered(c.input_at, 0, glyph) &&
        MatchInput(a, lookup, pos, c.input, [&](uint16_t k, uint16_t g) { return covered(c.input_at, k, g); }, &end) &&
        MatchBacktrack(a, lookup, pos, c.backtrack,
                       [&](uint16_t k, uint16_t g) { return covered(c.backtrack_at, k, g); }) &&
        MatchLookahead(a, lookup, end, c.lookahead,
                       [&](uint16_t k, uint16_t g) { return covered(c.lookahead_at, k, g); });
    if (!matched) return false;
    a.ApplyRecords(lookup, pos, &end, st, c.records_at, c.records);
    *next = end;
    return true;
  }
  return false;
}

}  // namespace glyphcore::gsub
