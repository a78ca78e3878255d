/*
 * Hands the whole command line to FontRecode and exits with the status it returns.
 */
#include "fontrecode.h"

int main(int argc, char** argv) { return fontrecode::FontRecode(argc, argv); }
