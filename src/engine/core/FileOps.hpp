#pragma once
// The file-system calls the settings store makes, behind one seam so tests can fail any of them
// at a chosen call (see FaultyFileOps). Every call returns 0 on success or an errno value.
#include <cstddef>
#include <string>

namespace engine {

class FileOps {
 public:
  virtual ~FileOps() = default;
  /// Creates or truncates `path` for writing; `fd` is set on success.
  virtual int OpenForWrite(const std::string& path, int& fd) = 0;
  /// Writes up to `size` bytes; `written` may be less than `size` (the caller loops).
  virtual int Write(int fd, const char* data, std::size_t size, std::size_t& written) = 0;
  virtual int Fsync(int fd) = 0;
  /// The descriptor is released even when this reports an error.
  virtual int Close(int fd) = 0;
  /// Replaces `to` atomically when both are in the same folder.
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Remove(const std::string& path) = 0;
  /// Reads the whole file; ENOENT when missing, EFBIG when it holds more than `maxBytes`,
  /// EINVAL when it is not a regular file (a FIFO, a device), which is never opened blocking.
  virtual int ReadFile(const std::string& path, std::size_t maxBytes, std::string& out) = 0;
  /// True when something (a file, a folder, a dangling link) has this name.
  virtual bool Exists(const std::string& path) = 0;
  /// Makes renames inside `folder` durable.
  virtual int FsyncDir(const std::string& folder) = 0;

  /// The real POSIX file system.
  static FileOps& Posix();
};

}  // namespace engine
