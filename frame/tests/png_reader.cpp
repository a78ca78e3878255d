/*
 * Reads a PNG file with libpng into a PngImage, keeping each row's bytes exactly as stored, and At
 * reads one pixel back from those rows.
 */
#include "png_reader.h"

#include <png.h>

#include <cstdio>

int PngImage::At(int x, int y) const {
  const auto& row = rows[static_cast<size_t>(y)];
  // Depth 1 packs eight pixels per byte, leftmost in the top bit: x = 10 reads byte 1, shifted
  // right by 5.
  if (bitDepth == 1) return (row[static_cast<size_t>(x) >> 3] >> (7 - (x & 7))) & 1;
  return row[static_cast<size_t>(x)];
}

PngImage ReadPng(const std::string& path) {
  PngImage image;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return image;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // A libpng error jumps back here with a nonzero value, so ok stays false, but cleanup below
  // still runs.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.bitDepth = png_get_bit_depth(png, info);
    image.colorType = png_get_color_type(png, info);
    png_colorp palette = nullptr;
    int count = 0;
    // Flattened into RGB triples, three bytes per entry.
    if (png_get_PLTE(png, info, &palette, &count) != 0)
      for (int i = 0; i < count; ++i) image.palette.insert(image.palette.end(), {palette[i].red, palette[i].green, palette[i].blue});
    const size_t rowBytes = png_get_rowbytes(png, info);
    image.rows.assign(static_cast<size_t>(image.height), std::vector<uint8_t>(rowBytes));
    // No transforms are set, so rows keep packed bits or palette indices.
    for (auto& row : image.rows) png_read_row(png, row.data(), nullptr);
    image.ok = true;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return image;
}
