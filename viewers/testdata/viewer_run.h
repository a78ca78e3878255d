// Runs a built viewer headless and reads back what it showed: its two output
// streams and exit status, and the screen snapshots (PNG plus the text grid)
// that QUILLMARK_SCREEN=snapshot:DIR leaves each time the program waits for a
// key and when it leaves graphics mode.
#pragma once

#include <fcntl.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace viewer_run {

namespace fs = std::filesystem;

struct Result {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or -1 when the program did not exit normally
};

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The directories this test process made; removed when it ends, so that
// runs leave nothing behind in the build tree or /tmp.
struct ScratchDirs {
  std::vector<fs::path> paths;
  ~ScratchDirs() {
    std::error_code ignored;
    for (const fs::path& path : paths) fs::remove_all(path, ignored);
  }
};

inline ScratchDirs& Scratch() {
  static ScratchDirs dirs;
  return dirs;
}

// A fresh directory under the build tree (or /tmp), one per call.
inline fs::path MakeTempDir(const std::string& tag) {
  const char* base = std::getenv("QM_BINARY_DIR");
  fs::path root = base != nullptr ? fs::path(base) / "viewer-test-runs" : fs::temp_directory_path();
  fs::create_directories(root);
  std::string pattern = (root / (tag + "-XXXXXX")).string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) return {};
  Scratch().paths.emplace_back(buffer.data());
  return fs::path(buffer.data());
}

struct Options {
  std::string screen;         // QUILLMARK_SCREEN; empty: snapshot into a fresh directory
  std::string keys;           // QUILLMARK_KEYS; keys run out as Esc
  bool set_keys = true;
  fs::path cwd;               // empty: inherit
  int input_fd = -1;          // standard input; -1: /dev/null. The caller keeps
                              // it open, so it can see how far the program read.
};

// Runs program with args; the snapshots land in snapshot_dir when the screen
// is left to the default. Output goes through files, so no pipe can fill.
inline Result Run(const std::string& program, const std::vector<std::string>& args,
                  const Options& options, fs::path* snapshot_dir = nullptr) {
  const fs::path work = MakeTempDir("run");
  std::string screen = options.screen;
  if (screen.empty()) {
    fs::create_directories(work / "shots");
    screen = "snapshot:" + (work / "shots").string();
    if (snapshot_dir != nullptr) *snapshot_dir = work / "shots";
  }
  const fs::path out_path = work / "stdout";
  const fs::path err_path = work / "stderr";
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());

  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = options.input_fd >= 0 ? options.input_fd : open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    setenv("QUILLMARK_SCREEN", screen.c_str(), 1);
    if (options.set_keys)
      setenv("QUILLMARK_KEYS", options.keys.c_str(), 1);
    else
      unsetenv("QUILLMARK_KEYS");
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  Result result;
  int wait_status = 0;
  if (pid > 0 && waitpid(pid, &wait_status, 0) == pid && WIFEXITED(wait_status))
    result.status = WEXITSTATUS(wait_status);
  result.out = ReadFile(out_path);
  result.err = ReadFile(err_path);
  return result;
}

// One run and the directory its snapshots landed in.
struct Shown {
  Result result;
  fs::path shots;
};

// Runs program with args and keys, snapshots into a fresh directory.
inline Shown Show(const std::string& program, const std::vector<std::string>& args, const std::string& keys = "",
                  int input_fd = -1) {
  Shown shown;
  Options options;
  options.keys = keys;
  options.input_fd = input_fd;
  shown.result = Run(program, args, options, &shown.shots);
  return shown;
}

// Runs program in a fresh directory in which `name` links to `font`, so
// that args can name the font by a name of any length.
inline Result RunOnFontNamed(const std::string& program, const std::string& font, const std::string& name,
                             const std::vector<std::string>& args, fs::path* snapshot_dir) {
  const fs::path dir = MakeTempDir("longname");
  fs::create_symlink(font, dir / name);
  Options options;
  options.cwd = dir;
  return Run(program, args, options, snapshot_dir);
}

// The snapshot files of one run, in the order they were written.
inline std::vector<fs::path> Snapshots(const fs::path& dir, const std::string& extension) {
  std::vector<fs::path> files;
  if (!fs::exists(dir)) return files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == extension) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The painted rows of the text grid in one snapshot, trailing blanks removed.
inline std::vector<std::string> TextRows(const fs::path& txt) {
  std::vector<std::string> rows;
  std::istringstream in(ReadFile(txt));
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    rows.push_back(line);
  }
  return rows;
}

// The first text row of every snapshot, in order: the status line of a
// program whose status stays on one row.
inline std::vector<std::string> FirstTextRows(const fs::path& shots) {
  std::vector<std::string> lines;
  for (const fs::path& txt : Snapshots(shots, ".txt")) {
    const std::vector<std::string> rows = TextRows(txt);
    lines.push_back(rows.empty() ? "" : rows[0]);
  }
  return lines;
}

// The status line of every snapshot, in order, for a status that wraps: the
// rows of the text grid joined, each but the last filled out to the grid's
// width again.
inline std::vector<std::string> JoinedTextRows(const fs::path& shots, size_t columns) {
  std::vector<std::string> lines;
  for (const fs::path& txt : Snapshots(shots, ".txt")) {
    std::vector<std::string> rows = TextRows(txt);
    std::string line;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (i + 1 < rows.size()) rows[i].resize(columns, ' ');
      line += rows[i];
    }
    lines.push_back(line);
  }
  return lines;
}

// A screen picture reduced to one brightness byte a pixel.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> gray;
  uint8_t At(int x, int y) const { return gray[static_cast<size_t>(y) * width + x]; }
};

inline bool ReadPng(const fs::path& path, Picture* picture) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_GRAY;
  picture->width = static_cast<int>(image.width);
  picture->height = static_cast<int>(image.height);
  picture->gray.assign(PNG_IMAGE_SIZE(image), 0);
  const bool ok = png_image_finish_read(&image, nullptr, picture->gray.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// The smallest box holding every lit pixel of rows first_row..last_row.
struct Ink {
  int left = -1, right = -1, top = -1, bottom = -1;
  bool Empty() const { return left < 0; }
};

inline Ink FindInk(const Picture& picture, int first_row, int last_row, uint8_t threshold = 0) {
  Ink ink;
  last_row = std::min(last_row, picture.height - 1);
  for (int y = std::max(first_row, 0); y <= last_row; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (picture.At(x, y) > threshold) {
        if (ink.Empty() || x < ink.left) ink.left = x;
        if (ink.Empty() || x > ink.right) ink.right = x;
        if (ink.top < 0) ink.top = y;
        ink.bottom = y;
      }
  return ink;
}

}  // namespace viewer_run
