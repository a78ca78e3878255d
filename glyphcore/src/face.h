// Opening a face: the directory, 'head' and 'maxp'; the other tables are
// parsed when first needed (see objects.h).
#pragma once

#include "objects.h"

namespace glyphcore {

// Reads the directory of font `index` and the tables every use needs.
TT_Error OpenFaceTables(Face* face, uint32_t index);

}  // namespace glyphcore
