// GSUB: the header, the script list (scripts and their language systems),
// the feature list and the lookup list, and the selection of features.
//
// The header and the record arrays of the three lists are checked when the
// table is loaded; script, language system, feature and lookup tables are
// reached through offsets and checked when read.
#include "gsub/gsub.h"

#include <algorithm>

#include "gsub/apply.h"

namespace glyphcore {

using gsub::Lookup;

namespace {

constexpr size_t kRecordSize = 6;  // tag and offset, of scripts, language systems and features

}  // namespace

// The header is five 16-bit fields: major version, minor version, then the offsets of the script,
// feature and lookup lists from the table's start. The Reader remembers any read past the end, so
// one ok() check after all five reads covers them. The three offsets are stored even when loading
// then fails, but table is set only once every check has passed.
TT_Error Gsub::Load(Span gsub) {
  Reader r(gsub);
  const uint16_t major = r.U16();
  r.U16();  // minor version: 1.1 only adds feature variations, not read
  script_list = r.U16();
  feature_list = r.U16();
  lookup_list = r.U16();
  if (!r.ok() || major != 1) return TT_Err_Damaged_Table;
  // A list at offset 0 is absent, and so empty.
  auto count = [&](uint32_t list, size_t record) -> int32_t {
    if (list == 0) return 0;
    const uint16_t n = r.U16At(list);
    // The whole record array after the 16-bit count must lie in the table. For example, 3 scripts
    // in a list at offset 10 need bytes 12 to 29. The result is -1 for damage, which keeps it
    // distinct from 0 for an absent list.
    if (!r.ok() || !gsub.Contains(size_t{list} + 2, record * n)) return -1;
    return n;
  };
  const int32_t scripts = count(script_list, kRecordSize);
  const int32_t features = count(feature_list, kRecordSize);
  const int32_t lookups = count(lookup_list, 2);
  if (scripts < 0 || features < 0 || lookups < 0) return TT_Err_Damaged_Table;
  // The casts cannot truncate, since count returns either a 16-bit n or 0 here.
  script_count = static_cast<uint16_t>(scripts);
  feature_count = static_cast<uint16_t>(features);
  lookup_count = static_cast<uint16_t>(lookups);
  table = gsub;
  return TT_Err_Ok;
}

// Linear scan over the script records, whose bounds Load already checked. With duplicate tags, the
// first record wins.
TT_Error Gsub::SelectScript(uint32_t tag, uint16_t* script_index) const {
  Reader r(table);
  for (uint16_t i = 0; i < script_count; ++i) {
    if (r.U32At(script_list + 2 + kRecordSize * i) == tag) {
      *script_index = i;
      return TT_Err_Ok;
    }
  }
  return TT_Err_GSUB_Script_Not_Found;
}

uint32_t Gsub::LangSysOffset(uint16_t script_index, uint16_t language_index) const {
  Reader r(table);
  // The script's offset sits at byte 4 of its record and is relative to the script list, so adding
  // script_list gives a position in the whole table. Callers must have checked script_index <
  // script_count.
  const size_t script = size_t{script_list} + r.U16At(script_list + 2 + kRecordSize * script_index + 4);
  size_t offset;
  // Script table layout: the default language system's offset at +0, the record count at +2, and
  // 6-byte records from +4, each with its offset at +4. Both offsets are relative to the script
  // table.
  if (language_index == 0xFFFF) {
    offset = r.U16At(script);
  } else {
    if (language_index >= r.U16At(script + 2)) return 0;
    offset = r.U16At(script + 4 + kRecordSize * language_index + 4);
  }
  // Only the start of the language system is checked here; later reads through it rely on the
  // Reader's own checks. A result of 0 is free to mean "none" because a nonzero offset added to
  // the script's position is never 0.
  if (!r.ok() || offset == 0 || script + offset > table.size) return 0;
  return static_cast<uint32_t>(script + offset);
}

TT_Error Gsub::SelectLanguage(uint32_t tag, uint16_t script_index, uint16_t* language_index,
                              uint16_t* required_feature) const {
  if (script_index >= script_count) return TT_Err_GSUB_Invalid_Index;
  Reader r(table);
  const size_t script = size_t{script_list} + r.U16At(script_list + 2 + kRecordSize * script_index + 4);
  // This is the number of language system records of the script.
  const uint16_t count = r.U16At(script + 2);
  if (!r.ok()) return TT_Err_Damaged_Table;
  for (uint16_t i = 0; i < count; ++i) {
    const uint32_t t = r.U32At(script + 4 + kRecordSize * i);
    if (!r.ok()) return TT_Err_Damaged_Table;
    if (t != tag) continue;
    // A record that matches but has no usable language system is damage, not a missing language.
    const uint32_t langsys = LangSysOffset(script_index, i);
    if (langsys == 0) return TT_Err_Damaged_Table;
    // In a language system, +2 holds the required feature index, +4 the feature count and +6 the
    // 16-bit feature indices.
    uint16_t required = r.U16At(langsys + 2);
    if (!r.ok()) return TT_Err_Damaged_Table;
    // A required feature past the feature list cannot be used: none.
    if (required >= feature_count) required = 0xFFFF;
    *language_index = i;
    *required_feature = required;
    return TT_Err_Ok;
  }
  return TT_Err_GSUB_Language_Not_Found;
}

// The default language system is reached with language_index 0xFFFF. Any other index outside the
// script's records is an invalid index rather than a missing feature.
TT_Error Gsub::SelectFeature(uint32_t tag, uint16_t script_index, uint16_t language_index,
                             uint16_t* feature_index) const {
  if (script_index >= script_count) return TT_Err_GSUB_Invalid_Index;
  Reader r(table);
  if (language_index != 0xFFFF) {
    const size_t script = size_t{script_list} + r.U16At(script_list + 2 + kRecordSize * script_index + 4);
    const uint16_t count = r.U16At(script + 2);
    if (!r.ok()) return TT_Err_Damaged_Table;
    if (language_index >= count) return TT_Err_GSUB_Invalid_Index;
  }
  // A script without a default language system has no features there.
  const uint32_t langsys = LangSysOffset(script_index, language_index);
  if (langsys == 0) return TT_Err_GSUB_Feature_Not_Found;
  // The index is checked against feature_count before its record is read, so out-of-range indices,
  // 0xFFFF among them, never match.
  auto has_tag = [&](uint16_t feature) {
    return feature < feature_count && r.U32At(feature_list + 2 + kRecordSize * feature) == tag && r.ok();
  };
  const uint16_t required = r.U16At(langsys + 2);
  const uint16_t count = r.U16At(langsys + 4);
  // The listed features are searched before the required one, and the first listed index with the
  // tag wins. If a read fails, the loop stops and the result is "not found".
  for (uint16_t i = 0; i < count && r.ok(); ++i) {
    const uint16_t feature = r.U16At(langsys + 6 + 2 * size_t{i});
    if (r.ok() && has_tag(feature)) {
      *feature_index = feature;
      return TT_Err_Ok;
    }
  }
  if (r.ok() && has_tag(required)) {
    *feature_index = required;
    return TT_Err_Ok;
  }
  return TT_Err_GSUB_Feature_Not_Found;
}

// Feature table layout: the parameters offset at +0, the lookup count at +2 and the 16-bit lookup
// indices from +4.
TT_Error Gsub::AddFeature(uint16_t feature_index, uint16_t mask) {
  if (feature_index >= feature_count) return TT_Err_GSUB_Invalid_Index;
  Reader r(table);
  const size_t feature = size_t{feature_list} + r.U16At(feature_list + 2 + kRecordSize * feature_index + 4);
  const uint16_t count = r.U16At(feature + 2);
  // The whole index array is bounds-checked up front, so the per-index reads below need no check.
  // On any error, active is left as it was.
  if (!r.ok() || !table.Contains(feature + 4, 2 * size_t{count})) return TT_Err_Damaged_Table;
  std::vector<uint16_t> indices;
  indices.reserve(count);
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t lookup = r.U16At(feature + 4 + 2 * size_t{i});
    if (lookup < lookup_count) indices.push_back(lookup);  // others name no lookup
  }
  // Sorting and removing duplicates means each lookup is taken once per call, whatever the feature
  // lists.
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  // Merge into the selection, which stays in lookup list order.
  std::vector<gsub::ActiveLookup> merged;
  merged.reserve(active.size() + indices.size());
  size_t a = 0;
  // A linear merge of two ascending sequences keeps active sorted by lookup index. For example,
  // active {2:[m1], 5:[m1]} plus lookups [5,3,5] under m2 gives {2:[m1], 3:[m2], 5:[m1,m2]}.
  // Adding the same feature and mask again changes nothing.
  for (uint16_t index : indices) {
    while (a < active.size() && active[a].index < index) merged.push_back(std::move(active[a++]));
    if (a < active.size() && active[a].index == index) {
      merged.push_back(std::move(active[a++]));
    } else {
      merged.push_back({index, {}});
    }
    std::vector<uint16_t>& masks = merged.back().masks;
    if (std::find(masks.begin(), masks.end(), mask) == masks.end()) masks.push_back(mask);
  }
  while (a < active.size()) merged.push_back(std::move(active[a++]));
  active.swap(merged);
  return TT_Err_Ok;
}

// The lookup is parsed lazily. index must be below lookup_count, and lookups_ gets its
// lookup_count entries on the first call.
const Lookup& Gsub::GetLookup(uint16_t index) {
  if (lookups_.empty()) lookups_.resize(lookup_count);
  Lookup& l = lookups_[index];
  if (l.parsed) return l;
  // parsed is set before any read, so a damaged lookup is not read again. It keeps subtable_count
  // 0.
  l.parsed = true;
  Reader list(table);
  const uint16_t offset = list.U16At(lookup_list + 2 + 2 * size_t{index});
  if (!list.ok() || offset == 0) return l;
  l.data = table.From(size_t{lookup_list} + offset);
  Reader r(l.data);
  const uint16_t type = r.U16();
  l.flag = r.U16();
  const uint16_t count = r.U16();
  // The lookup header holds the type, the flag and the subtable count, then that many 16-bit
  // subtable offsets. The mark filtering set follows them only when the flag asks for it.
  if (!r.ok() || !r.Skip(2 * size_t{count})) return l;
  if (l.flag & gsub::kUseMarkFilteringSet) {
    l.mark_set = r.U16();
    if (!r.ok()) return l;
  }
  // The count and type are stored only after every header check has passed, so a partly read
  // lookup stays without subtables.
  l.subtable_count = count;
  l.type = type;
  // An extension lookup walks the string as the lookups it wraps do.
  if (type == gsub::kExtension) {
    l.type = 0;
    gsub::Subtable first;
    for (uint16_t i = 0; i < count && l.type == 0; ++i)
      if (GetSubtable(l, i, &first)) l.type = first.type;
  }
  return l;
}

namespace gsub {

// Subtable offsets start at byte 6 of the lookup table and are relative to it. The offset must
// fall inside the lookup's bytes.
bool GetSubtable(const Lookup& lookup, uint16_t i, Subtable* out) {
  Reader r(lookup.data);
  const uint16_t offset = r.U16At(6 + 2 * size_t{i});
  if (!r.ok() || offset == 0 || offset >= lookup.data.size) return false;
  // The type comes from the lookup header. For an extension, ResolveExtension reads the wrapped
  // subtable and its type from the extension's bytes and fills out.
  const uint16_t type = r.U16At(0);
  Span data = lookup.data.From(offset);
  if (type == kExtension) return ResolveExtension(data, out);
  out->type = type;
  out->data = data;
  return true;
}

}  // namespace gsub

}  // namespace glyphcore
