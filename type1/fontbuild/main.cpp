/*
 * Hands the command line to fontbuild and returns its exit status.
 */
#include "fontbuild.h"

int main(int argc, char** argv) { return fontbuild::FontbuildMain(argc, argv); }
