#include "file_services.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fontrecode {

namespace {

// Folding ASCII letters only: names in other scripts are rare in font
// directories and their case rules depend on the encoding.
unsigned char Fold(char c) {
  auto byte = static_cast<unsigned char>(c);
  return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

bool SameText(const std::string& first, const std::string& second) {
  if (first.size() != second.size()) return false;
  for (size_t i = 0; i < first.size(); ++i)
    if (Fold(first[i]) != Fold(second[i])) return false;
  return true;
}

// The names the old system's search showed: regular files (also through a
// link), no directories and none of the hidden dot files.
std::vector<std::string> VisibleFiles(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    struct stat info;
    std::string path = directory + "/" + entry->d_name;
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.emplace_back(entry->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

bool MatchesPattern(const std::string& name, const std::string& pattern) {
  // One pass with a single backtrack point: on a mismatch the last * takes one
  // more character. This never goes exponential on patterns full of stars.
  size_t n = 0, p = 0;
  size_t starPattern = std::string::npos, starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starPattern = p++;
      starName = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
      ++p;
      ++n;
    } else if (starPattern != std::string::npos) {
      p = starPattern + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

int FindFirst(FileSearch& search, const std::string& directory, const std::string& pattern,
              std::string& name) {
  search.names.clear();
  search.next = 0;
  for (std::string& candidate : VisibleFiles(directory))
    if (MatchesPattern(candidate, pattern)) search.names.push_back(std::move(candidate));
  return FindNext(search, name);
}

int FindNext(FileSearch& search, std::string& name) {
  if (search.next >= search.names.size()) return ENOENT;
  name = search.names[search.next++];
  return 0;
}

void FindClose(FileSearch& search) {
  search.names.clear();
  search.next = 0;
}

std::string FindSpelling(const std::string& directory, const std::string& name) {
  for (const std::string& candidate : VisibleFiles(directory))
    if (SameText(candidate, name)) return candidate;
  return {};
}

namespace {

// Opening a pipe without a partner would wait for ever; the opens never
// block, and reads and writes on what they opened block as usual.
int OpenNonBlocking(FileHandle& file, const std::string& path, int flags) {
  file.error = 0;
  file.start = file.end = 0;
  file.fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (file.fd < 0) return errno;
  int status = fcntl(file.fd, F_GETFL);
  if (status < 0 || fcntl(file.fd, F_SETFL, status & ~O_NONBLOCK) < 0) {
    int error = errno;
    CloseFile(file);
    return error;
  }
  return 0;
}

}  // namespace

int OpenSource(FileHandle& file, const std::string& path) {
  int status = OpenNonBlocking(file, path, O_RDONLY);
  if (status != 0) return status;
  // As on the old system, only a file opens as a source: a directory or a
  // device named like a font is not one.
  struct stat info;
  if (fstat(file.fd, &info) != 0) status = errno;
  else if (!S_ISREG(info.st_mode)) status = S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
  if (status != 0) CloseFile(file);
  return status;
}

int OpenTarget(FileHandle& file, const std::string& path) {
  return OpenNonBlocking(file, path, O_WRONLY | O_CREAT | O_TRUNC);
}

namespace {

int ReadSome(FileHandle& file, void* bytes, size_t count, size_t& bytesRead) {
  for (;;) {
    ssize_t got = read(file.fd, bytes, count);
    if (got >= 0) {
      bytesRead = static_cast<size_t>(got);
      return 0;
    }
    if (errno != EINTR) {
      bytesRead = 0;
      if (file.error == 0) file.error = errno;
      return errno;
    }
  }
}

}  // namespace

int ReadFile(FileHandle& file, void* bytes, size_t count, size_t& bytesRead) {
  bytesRead = 0;
  if (file.error != 0) return file.error;
  if (file.start == file.end) {
    if (count >= sizeof file.buffer) return ReadSome(file, bytes, count, bytesRead);
    file.start = file.end = 0;
    int status = ReadSome(file, file.buffer, sizeof file.buffer, file.end);
    if (status != 0) return status;
  }
  bytesRead = std::min(count, file.end - file.start);
  std::memcpy(bytes, file.buffer + file.start, bytesRead);
  file.start += bytesRead;
  return 0;
}

int WriteFile(FileHandle& file, const void* bytes, size_t count) {
  if (file.error != 0) return file.error;
  const auto* next = static_cast<const uint8_t*>(bytes);
  while (count > 0) {
    ssize_t put = write(file.fd, next, count);
    if (put < 0) {
      if (errno == EINTR) continue;
      file.error = errno;
      return file.error;
    }
    next += put;
    count -= static_cast<size_t>(put);
  }
  return 0;
}

int CloseFile(FileHandle& file) {
  if (file.fd < 0) return EBADF;
  int status = close(file.fd) == 0 ? 0 : errno;
  file.fd = -1;
  return status;
}

int CreateDir(const std::string& path) { return mkdir(path.c_str(), 0777) == 0 ? 0 : errno; }

bool SameFile(const std::string& first, const std::string& second) {
  struct stat a, b;
  return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

bool SameFile(const FileHandle& file, const std::string& path) {
  struct stat a, b;
  return fstat(file.fd, &a) == 0 && stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

}  // namespace fontrecode
