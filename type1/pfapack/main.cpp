/*
 * Hands the command line to PfapackMain and returns its status.
 */
#include "pfapack.h"

int main(int argc, char** argv) { return pfapack::PfapackMain(argc, argv); }
