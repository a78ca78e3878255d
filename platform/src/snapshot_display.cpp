// Snapshot device: nothing is shown; at every key wait and when graphics
// mode is left, the screen goes to DIR/NNNN.png and its text to DIR/NNNN.txt.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "display.h"
#include "platform/screen.h"
#include "platform/vga.h"

namespace platform {
namespace {

// Numbering runs through the whole process, across mode changes.
int SnapshotNumber = 0;

// Writes the screen rows straight into a PNG: 1-bit gray for the 640 x 480 mode, and 8-bit indices
// with the default VGA palette for 320 x 200. A libpng error jumps back to the setjmp and leaves
// ok false. The structs are destroyed and the file is closed either way.
bool WritePng(const std::string& path, const Geometry& g) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    if (g.depth == 1) {
      // Screen lines are already 1-bit gray rows: MSB leftmost, 1 = white.
      png_set_IHDR(png, info, g.width, g.height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                   PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    } else {
      png_set_IHDR(png, info, g.width, g.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                   PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
      png_color palette[256];
      for (int i = 0; i < 256; ++i)
        palette[i] = {VgaDefaultPalette[i][0], VgaDefaultPalette[i][1], VgaDefaultPalette[i][2]};
      png_set_PLTE(png, info, palette, 256);
    }
    png_write_info(png, info);
    // Each row starts at y * pitch. In the 1-bit mode the pitch is 80 bytes, exactly 640 packed
    // pixels, so no conversion is needed.
    for (int y = 0; y < g.height; ++y) png_write_row(png, ScreenMemory + static_cast<size_t>(y) * g.pitch);
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  // The result is false when any write or the close failed.
  return std::fclose(file) == 0 && ok;
}

bool WriteText(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const std::string text = ScreenTextRows();
  // With no painted cells the text is empty, and so is the .txt.
  const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && ok;
}

class SnapshotDisplay final : public Display {
 public:
  SnapshotDisplay(const Geometry& g, std::string directory) : geometry_(g), directory_(std::move(directory)) {}
  void Show() override {}
  void BeforeKeyWait() override { Write(); }
  void BeforeLeave() override { Write(); }
  // No keyboard: a run without a key script ends at its first key wait.
  int ReadKey() override { return 27; }

 private:
  void Write() {
    char name[32];
    // The counter is raised before use, so the first snapshot is 0001.
    std::snprintf(name, sizeof name, "%04d", ++SnapshotNumber);
    const std::string base = directory_ + "/" + name;
    // WriteText is not attempted when the PNG fails.
    if (!WritePng(base + ".png", geometry_) || !WriteText(base + ".txt"))
      std::fprintf(stderr, "%s: cannot write snapshot %s: %s\n", ProgramName(), base.c_str(), std::strerror(errno));
  }

  Geometry geometry_;
  std::string directory_;
};

}  // namespace

// Creates the directory and any missing parents, and accepts one that already exists. The check
// that files can be created in it (write and search rights) runs once, here, rather than at every
// snapshot.
std::unique_ptr<Display> OpenSnapshotDisplay(const Geometry& g, const std::string& directory, std::string& why) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  // is_directory also rejects a path that exists but is not a directory.
  if (error || !std::filesystem::is_directory(directory, error)) {
    why = "cannot make snapshot directory '" + directory + "'" + (error ? ": " + error.message() : "");
    return nullptr;
  }
  if (access(directory.c_str(), W_OK | X_OK) != 0) {
    why = "cannot write to snapshot directory '" + directory + "': " + std::strerror(errno);
    return nullptr;
  }
  return std::make_unique<SnapshotDisplay>(g, directory);
}

}  // namespace platform
