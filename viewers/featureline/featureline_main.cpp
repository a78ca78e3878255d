// featureline: the program. Its parts live in featureline.cpp, where the
// tests and the benchmark drive them too.
#include "featureline.h"

int main(int argc, char** argv) {
  featureline::StartUp(argc, argv);
  return featureline::RunViewer();
}
