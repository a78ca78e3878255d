// fontdump: a PFA or PFB Type 1 font to its readable text form.
#pragma once

#include <cstdio>

namespace fontdump {

// Converts the font on in to the readable form on out; diagnostics go to err.
// Returns the exit status (0, or 1 after an "error:" line).
int RunFontdump(FILE* in, FILE* out, FILE* err);

// The whole program: banner, operands, streams, conversion.
int FontdumpMain(int argc, char** argv);

}  // namespace fontdump
