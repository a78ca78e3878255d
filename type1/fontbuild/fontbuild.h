// fontbuild: the readable text form of a Type 1 font back to a PFA or PFB font.
#pragma once

#include <cstdint>
#include <cstdio>

#include "type1/segment_writer.h"

namespace fontbuild {

// The run's settings, from the command line.
struct FontbuildSettings {
  bool pfb_output = false;                          // -b
  int32_t block_length = type1::kMaxBlockLength;  // -l
};
extern FontbuildSettings Settings;

// Assembles the readable form on in into a font on out (kind and block length
// from Settings); diagnostics go to err. Returns the exit status.
int RunFontbuild(FILE* in, FILE* out, FILE* err);

// The whole program: banner, options, streams, assembly.
int FontbuildMain(int argc, char** argv);

}  // namespace fontbuild
