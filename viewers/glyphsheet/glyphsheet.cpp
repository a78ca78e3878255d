// glyphsheet's main routine; the program itself lives in sheet.cpp, which
// the benchmark shares.
#include "sheet.h"

int main(int argc, char** argv) { return GlyphsheetMain(argc, argv); }
