/*
 * Counts every call through Next, then returns the planned error or forwards to the real FileOps.
 * Plans hold absolute call numbers and the counters only grow. A plan therefore fires at most
 * once, though it stays in the list.
 */
#include "engine/core/FaultyFileOps.hpp"

namespace engine {

namespace {
// Must differ from 0, which Write takes as a short write.
constexpr int kNoFault = -1;
constexpr int kShortWrite = 0;
}  // namespace

void FaultyFileOps::FailOn(FileOp op, int nth, int error) {
  // After 3 calls, an nth of 2 is stored as call 5, the second from now.
  faults_.push_back({op, Calls(op) + nth, error});
}

void FaultyFileOps::ShortWriteOn(int nth) {
  faults_.push_back({FileOp::Write, Calls(FileOp::Write) + nth, kShortWrite});
}

int FaultyFileOps::Next(FileOp op) {
  int call = ++calls_[static_cast<int>(op)];
  // When two plans name the same call, the one added first wins.
  for (const Fault& f : faults_)
    if (f.op == op && f.call == call) return f.error;
  return kNoFault;
}

int FaultyFileOps::OpenForWrite(const std::string& path, int& fd) {
  int fault = Next(FileOp::OpenForWrite);
  return fault != kNoFault ? fault : real_.OpenForWrite(path, fd);
}

int FaultyFileOps::Write(int fd, const char* data, std::size_t size, std::size_t& written) {
  int fault = Next(FileOp::Write);
  // Halving rounds down: 7 bytes become 3, and a 1-byte write becomes a write of 0.
  if (fault == kShortWrite) return real_.Write(fd, data, size / 2, written);
  return fault != kNoFault ? fault : real_.Write(fd, data, size, written);
}

int FaultyFileOps::Fsync(int fd) {
  int fault = Next(FileOp::Fsync);
  return fault != kNoFault ? fault : real_.Fsync(fd);
}

int FaultyFileOps::Close(int fd) {
  int fault = Next(FileOp::Close);
  int err = real_.Close(fd);
  return fault != kNoFault ? fault : err;
}

int FaultyFileOps::Rename(const std::string& from, const std::string& to) {
  int fault = Next(FileOp::Rename);
  return fault != kNoFault ? fault : real_.Rename(from, to);
}

int FaultyFileOps::Remove(const std::string& path) {
  int fault = Next(FileOp::Remove);
  return fault != kNoFault ? fault : real_.Remove(path);
}

int FaultyFileOps::ReadFile(const std::string& path, std::size_t maxBytes, std::string& out) {
  int fault = Next(FileOp::ReadFile);
  if (fault != kNoFault) {
    // PosixFileOps also leaves out empty on failure, so callers see the same result.
    out.clear();
    return fault;
  }
  return real_.ReadFile(path, maxBytes, out);
}

bool FaultyFileOps::Exists(const std::string& path) {
  // Next is evaluated first, so the call is counted either way; any planned error value gives
  // false.
  return Next(FileOp::Exists) == kNoFault && real_.Exists(path);
}

int FaultyFileOps::FsyncDir(const std::string& folder) {
  int fault = Next(FileOp::FsyncDir);
  return fault != kNoFault ? fault : real_.FsyncDir(folder);
}

}  // namespace engine
