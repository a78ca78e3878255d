/*
 * Runs fontdump on the command line and returns its exit status.
 */
#include "fontdump.h"

int main(int argc, char** argv) { return fontdump::FontdumpMain(argc, argv); }
