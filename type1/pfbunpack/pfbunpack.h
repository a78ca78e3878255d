// pfbunpack: a PFB Type 1 font to PFA.
#pragma once

#include <cstdio>

namespace pfbunpack {

// Unpacks the PFB on in into PFA text on out; diagnostics go to err.
// Returns the exit status.
int RunPfbunpack(FILE* in, FILE* out, FILE* err);

// The whole program: banner, operands, streams, conversion.
int PfbunpackMain(int argc, char** argv);

}  // namespace pfbunpack
