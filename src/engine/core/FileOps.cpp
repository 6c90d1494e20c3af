#include "engine/core/FileOps.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

int OpenRetrying(const char* path, int flags, mode_t mode, int& fd) {
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? errno : 0;
}

class PosixFileOps final : public FileOps {
 public:
  int OpenForWrite(const std::string& path, int& fd) override {
    return OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644, fd);
  }

  int Write(int fd, const char* data, std::size_t size, std::size_t& written) override {
    ssize_t n;
    do {
      n = ::write(fd, data, size);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return errno;
    written = static_cast<std::size_t>(n);
    return 0;
  }

  int Fsync(int fd) override { return ::fsync(fd) == 0 ? 0 : errno; }

  // No retry on EINTR: on Linux the descriptor is gone either way, and a retry could close a
  // descriptor another thread has just been given.
  int Close(int fd) override { return ::close(fd) == 0 ? 0 : errno; }

  int Rename(const std::string& from, const std::string& to) override {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }

  int Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

  int ReadFile(const std::string& path, std::size_t maxBytes, std::string& out) override {
    out.clear();
    int fd = -1;
    // Non-blocking, so a FIFO or device under the file's name cannot hang the open; only regular
    // files are read.
    if (int err = OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0, fd)) return err;
    int err = 0;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      err = errno;
    } else if (S_ISDIR(st.st_mode)) {
      err = EISDIR;
    } else if (!S_ISREG(st.st_mode)) {
      err = EINVAL;
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
      err = EFBIG;
    } else {
      // The size is only a hint (the file may grow meanwhile): read to the end, one byte past the
      // limit at most.
      const std::size_t cap = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
      out.resize(static_cast<std::size_t>(st.st_size) + 1);
      std::size_t used = 0;
      for (;;) {
        if (used == out.size()) {
          if (out.size() > maxBytes) { err = EFBIG; break; }
          out.resize(std::min(out.size() * 2, cap));
        }
        ssize_t n = ::read(fd, out.data() + used, out.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) { err = errno; break; }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
      }
      out.resize(err ? 0 : used);
    }
    ::close(fd);
    return err;
  }

  bool Exists(const std::string& path) override {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
  }

  int FsyncDir(const std::string& folder) override {
    int fd = -1;
    if (int err = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, fd)) return err;
    int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot sync a folder at all; that is not a failed write.
    return err == EINVAL ? 0 : err;
  }
};

}  // namespace

FileOps& FileOps::Posix() {
  static PosixFileOps ops;
  return ops;
}

}  // namespace engine
