/*
 * Hands the command line to PfbunpackMain and returns its status.
 */
#include "pfbunpack.h"

int main(int argc, char** argv) { return pfbunpack::PfbunpackMain(argc, argv); }
