// pfapack: a PFA Type 1 font to PFB.
#pragma once

#include <cstdint>
#include <cstdio>

#include "type1/segment_writer.h"

namespace pfapack {

// The block length of the PFB segments (-l).
extern int32_t BlockLength;

// Packs the PFA on in into PFB segments on out; diagnostics go to err.
// Returns the exit status.
int RunPfapack(FILE* in, FILE* out, FILE* err);

// The whole program: banner, options, streams, conversion.
int PfapackMain(int argc, char** argv);

}  // namespace pfapack
