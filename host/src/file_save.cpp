#include "file_save.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "os_error.hpp"

namespace hoshido::host {

namespace {

Result failed(int error) { return Result::error(std::string(kSaveFailed) + osErrorText(error)); }

}  // namespace

Result saveTextFile(const std::string& path, std::string_view contents) {
  // 0666 reduced by the process's umask, as for any file the user creates.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return failed(errno);
  std::size_t written = 0;
  while (written < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that accepts nothing would loop forever; report it as no space.
      const int error = n < 0 ? errno : ENOSPC;
      ::close(fd);
      return failed(error);
    }
    written += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 && errno != EINTR) return failed(errno);
  return Result::ok();
}

}  // namespace hoshido::host
