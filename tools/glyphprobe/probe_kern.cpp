// glyphprobe kern: every kerning subtable with its pairs. Class kerning
// (format 2) is listed as the pairs its classes give a value other than 0.
#include <cstdio>

#include "probe.h"

namespace probe {

namespace {

// Class kerning over ranges this large is refused rather than walked.
constexpr long kMaxClassPairs = 1L << 24;

void PrintPair(bool* first, long left, long right, long value) {
  std::printf("%s[%ld, %ld, %ld]", *first ? "" : ", ", left, right, value);
  *first = false;
}

}  // namespace

int Kern(const Options& o) {
  if (o.operands.size() != 1) Usage("kern takes one font");
  Font f = OpenFont(o.operands[0], o.collection_index);
  TT_Init_Kerning_Extension(f.engine);
  TT_Kerning dir{};
  TT_Error e = TT_Get_Kerning_Directory(f.face, &dir);
  if (e != TT_Err_Ok) Fail(std::string("cannot read the kerning of ") + o.operands[0] + ": " + TT_Error_String(e) + " (" + Hex(e) + ")");
  std::printf("{\"tables\": [");
  for (TT_UShort i = 0; i < dir.nTables; ++i) {
    TT_Load_Kerning_Table(f.face, i);
    const TT_Kern_Subtable& s = dir.tables[i];
    std::printf("%s{\"format\": %u, \"coverage\": %u, \"pairs\": [", i ? ", " : "", s.format, s.coverage);
    bool first = true;
    if (s.loaded && s.format == 0) {
      for (TT_UShort p = 0; p < s.kern0.nPairs; ++p)
        PrintPair(&first, s.kern0.pairs[p].left, s.kern0.pairs[p].right, s.kern0.pairs[p].value);
    } else if (s.loaded && s.format == 2 && s.kern2.values != nullptr) {
      const TT_Kern_2& k = s.kern2;
      if (long{k.left_count} * k.right_count > kMaxClassPairs) Fail("class kerning table too large to list");
      for (long l = 0; l < k.left_count; ++l)
        for (long r = 0; r < k.right_count; ++r) {
          const long v = k.values[k.left_class[l] * k.n_right_classes + k.right_class[r]];
          if (v != 0) PrintPair(&first, k.left_first + l, k.right_first + r, v);
        }
    }
    std::printf("]}");
  }
  std::printf("]}\n");
  TT_Done_Quillmark(f.engine);
  return 0;
}

}  // namespace probe
