#include "platform/StartUp.hpp"

#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <cstdio>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace zorv {

void prepareStandardStreams() {
#ifdef _WIN32
  std::FILE* const streams[] = {stdin, stdout, stderr};
  const char* const modes[] = {"r", "w", "w"};
  for (int fd = 0; fd < 3; ++fd) {
    if (_get_osfhandle(fd) == -1 || _fileno(streams[fd]) < 0) {
      // Fails only if NUL itself cannot be opened; the stream then stays without a file.
      (void)std::freopen("NUL", modes[fd], streams[fd]);
    }
  }
#else
  for (int fd = 0; fd < 3; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    // The lowest free number is the closed one, as the ones below it are open.
    int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
  signal(SIGPIPE, SIG_IGN);
  // Past a file-size limit a write fails (EFBIG) and the run ends as on a full disk.
  signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace zorv
