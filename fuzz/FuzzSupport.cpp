/*
 * Points standard input and output at the null device and turns a byte buffer into a readable
 * stream, in place or through an in-memory file.
 */
#include "FuzzSupport.hpp"

#include <sys/mman.h>
#include <unistd.h>

namespace zorv::fuzz {

void quietConsole() {
  (void)std::freopen("/dev/null", "r", stdin);
  (void)std::freopen("/dev/null", "w", stdout);
}

std::FILE* openBytes(const uint8_t* data, size_t size) {
  if (size == 0) return std::fopen("/dev/null", "rb");
  // No copy is made: data must outlive the stream.
  return fmemopen(const_cast<uint8_t*>(data), size, "rb");
}

std::FILE* openRegularFile(const uint8_t* data, size_t size) {
  const int fd = memfd_create("input", 0);
  if (fd < 0) return nullptr;
  for (size_t done = 0; done < size;) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) {
      close(fd);
      return nullptr;
    }
    done += static_cast<size_t>(n);
  }
  std::FILE* file = fdopen(fd, "rb");
  if (!file) {
    close(fd);
    return nullptr;
  }
  // The writes left the offset at the end, where the first read would find nothing.
  std::rewind(file);
  return file;
}

}  // namespace zorv::fuzz
