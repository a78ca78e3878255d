// Coverage and class definition tables, shared by GDEF and GSUB. Both are
// reached through an offset from the start of the table that names them;
// offset 0 means "none". A table that is damaged or lies past the end
// covers no glyph and gives every glyph class 0.
#pragma once

#include <cstdint>

#include "reader.h"

namespace glyphcore::otl {

// The glyph's coverage index, or -1 when the coverage table at `offset` in
// `table` does not list it.
int32_t CoverageIndex(Span table, size_t offset, uint16_t glyph);

// The glyph's class in the class definition at `offset` in `table`.
uint16_t ClassOf(Span table, size_t offset, uint16_t glyph);

}  // namespace glyphcore::otl
