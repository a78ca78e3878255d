// Lookup type 7, extension: a 32-bit offset to a subtable of another type,
// so that large tables can reach past 64 KiB.
#include "gsub/apply.h"

namespace glyphcore::gsub {

bool ResolveExtension(Span st, Subtable* out) {
  Reader r(st);
  const uint16_t format = r.U16();
  const uint16_t type = r.U16();
  const uint32_t offset = r.U32();
  // An extension of an extension could loop; the format forbids it.
  if (!r.ok() || format != 1 || type == kExtension || offset == 0 || offset >= st.size) return false;
  out->type = type;
  out->data = st.From(offset);
  return true;
}

}  // namespace glyphcore::gsub
