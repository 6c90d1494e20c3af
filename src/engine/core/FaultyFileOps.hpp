#pragma once
// Test form of FileOps: passes every call to a real FileOps, counts calls per operation, and fails
// the chosen ones (a disk that fills up, a sync that reports an I/O error, a rename refused).
#include <array>
#include <vector>

#include "engine/core/FileOps.hpp"

namespace engine {

enum class FileOp { OpenForWrite, Write, Fsync, Close, Rename, Remove, ReadFile, Exists, FsyncDir, Count };

class FaultyFileOps final : public FileOps {
 public:
  explicit FaultyFileOps(FileOps& real = FileOps::Posix()) : real_(real) {}

  /// The `nth` call of `op` from now (1 = the next one) fails with `error` and does nothing,
  /// except Close, which still releases the descriptor. Exists reports false.
  void FailOn(FileOp op, int nth, int error);
  /// The `nth` Write from now writes only the first half of its bytes and reports success.
  void ShortWriteOn(int nth);
  /// Calls of `op` since construction.
  int Calls(FileOp op) const { return calls_[static_cast<int>(op)]; }

  int OpenForWrite(const std::string& path, int& fd) override;
  int Write(int fd, const char* data, std::size_t size, std::size_t& written) override;
  int Fsync(int fd) override;
  int Close(int fd) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override;
  int ReadFile(const std::string& path, std::size_t maxBytes, std::string& out) override;
  bool Exists(const std::string& path) override;
  int FsyncDir(const std::string& folder) override;

 private:
  struct Fault {
    FileOp op;
    int call;   // absolute call number it fires on
    int error;  // 0: a short write
  };
  /// Counts the call; returns the fault planned for it, if any (error -1 when none).
  int Next(FileOp op);

  FileOps& real_;
  std::array<int, static_cast<int>(FileOp::Count)> calls_{};
  std::vector<Fault> faults_;
};

}  // namespace engine
