/*
 * Holds a font's bytes in one of three ways: a read-only private mapping that the destructor
 * unmaps, a heap copy read in full when mapping fails, or a caller's buffer that Borrow points at
 * without copying. bytes() gives the span in every case.
 */
#include "font_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace glyphcore {

FontFile::~FontFile() {
  if (map_ != nullptr) munmap(map_, map_size_);
}

void FontFile::Borrow(const void* data, size_t size) {
  // A null pointer gives an empty span whatever size is passed.
  bytes_ = {static_cast<const uint8_t*>(data), data ? size : 0};
}

TT_Error FontFile::Open(const char* path) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return TT_Err_Could_Not_Open_File;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return TT_Err_Could_Not_Open_File;
  }
  size_t size = static_cast<size_t>(st.st_size);
  // An empty regular file skips both mapping and reading and opens with an empty span.
  if (size > 0) {
    void* p = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p != MAP_FAILED) {
      map_ = p;
      map_size_ = size;
      bytes_ = {static_cast<const uint8_t*>(p), size};
      ::close(fd);
      return TT_Err_Ok;
    }
    // Not mappable: read it once instead.
    try {
      copy_.resize(size);
    } catch (...) {
      ::close(fd);
      return TT_Err_Out_Of_Memory;
    }
    size_t done = 0;
    while (done < size) {
      ssize_t n = ::read(fd, copy_.data() + done, size - done);
      // A read cut off by a signal is retried; an end of file before size bytes, or any other
      // error, fails the open.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ::close(fd);
        return TT_Err_File_Read_Error;
      }
      done += static_cast<size_t>(n);
    }
    bytes_ = {copy_.data(), size};
  }
  ::close(fd);
  return TT_Err_Ok;
}

}  // namespace glyphcore
