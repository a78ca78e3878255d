// Reads a PNG as stored: raw rows, no conversion, so tests see the exact
// bits (mono) or palette indices (gray) the screen held.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngImage {
  int width = 0, height = 0, bitDepth = 0, colorType = -1;
  std::vector<std::vector<uint8_t>> rows;
  std::vector<uint8_t> palette;  // RGB triples, for palette images
  bool ok = false;
  // Pixel value: the bit (depth 1) or the byte (depth 8).
  int At(int x, int y) const;
};

PngImage ReadPng(const std::string& path);
