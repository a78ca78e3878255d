// Composite component records: flags, glyph, two arguments (offsets or
// point numbers, bytes or words), then an optional scale, x/y scale or 2x2.
#include "glyph/glyf.h"

namespace glyphcore::glyf {

bool ReadComponent(Reader& r, Component* c) {
  *c = Component{};
  c->flags = r.U16();
  c->glyph = r.U16();
  const bool xy = (c->flags & kArgsAreXY) != 0;
  if (c->flags & kArgsAreWords) {
    // Offsets are signed; point numbers are not.
    c->arg1 = xy ? r.I16() : r.U16();
    c->arg2 = xy ? r.I16() : r.U16();
  } else {
    c->arg1 = xy ? r.I8() : r.U8();
    c->arg2 = xy ? r.I8() : r.U8();
  }
  if (c->flags & kHaveScale) {
    c->xx = c->yy = r.F2Dot14();
    c->has_matrix = true;
  } else if (c->flags & kHaveXYScale) {
    c->xx = r.F2Dot14();
    c->yy = r.F2Dot14();
    c->has_matrix = true;
  } else if (c->flags & kHaveTwoByTwo) {
    c->xx = r.F2Dot14();
    c->xy = r.F2Dot14();
    c->yx = r.F2Dot14();
    c->yy = r.F2Dot14();
    c->has_matrix = true;
  }
  return r.ok();
}

}  // namespace glyphcore::glyf
