/*
 * Replaces a file by writing its bytes to a temporary sibling and renaming that over the target.
 * Each step goes through the caller's FileOps, and a nonzero errno ends the sequence there. The
 * target is untouched until the rename, so a failed folder sync, which comes after it, has its own
 * message instead of using fail.
 */
#include "engine/core/AtomicFile.hpp"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace engine {

std::string ErrorText(int error) { return std::generic_category().message(error); }

namespace {

// A bare name such as "save.dat" has an empty parent path, so "." names the folder to sync.
std::string FolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// A write may take only part of the bytes: with 10 left and 4 taken, the next pass offers the last
// 6.
int WriteAll(FileOps& ops, int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t written = 0;
    if (int err = ops.Write(fd, bytes.data(), bytes.size(), written)) return err;
    // A write that takes nothing would loop for ever; a full disk is the usual cause.
    if (written == 0 || written > bytes.size()) return ENOSPC;
    bytes.remove_prefix(written);
  }
  return 0;
}

}  // namespace

AtomicFileNames::AtomicFileNames(const std::string& p) : path(p), temp(p + ".tmp"), folder(FolderOf(p)) {}

bool WriteFileAtomically(FileOps& ops, const std::string& path, std::string_view bytes,
                         std::string& error) {
  return WriteFileAtomically(ops, AtomicFileNames(path), bytes, error);
}

bool WriteFileAtomically(FileOps& ops, const AtomicFileNames& names, std::string_view bytes, std::string& error) {
  const std::string& path = names.path;
  const std::string& temp = names.temp;
  auto fail = [&](const char* step, int err, bool tempExists) {
    error = "could not write " + path + " (" + step + ": " + ErrorText(err) + ")";
    if (tempExists) {
      if (int rmErr = ops.Remove(temp))
        error += "; the temporary file " + temp + " could not be removed (" + ErrorText(rmErr) + ")";
    }
    error += "; the previous file is unchanged";
    return false;
  };

  int fd = -1;
  if (int err = ops.OpenForWrite(temp, fd)) return fail("create temporary file", err, false);
  if (int err = WriteAll(ops, fd, bytes)) {
    // Closed before the temporary file is removed; the result is dropped so that the write error
    // is the one reported.
    ops.Close(fd);
    return fail("write", err, true);
  }
  // The data must be on disk before the rename, or a power cut could leave the new name on
  // incomplete contents.
  if (int err = ops.Fsync(fd)) {
    ops.Close(fd);
    return fail("sync", err, true);
  }
  if (int err = ops.Close(fd)) return fail("close", err, true);
  if (int err = ops.Rename(temp, path)) return fail("rename", err, true);
  if (int err = ops.FsyncDir(names.folder)) {
    error = path + " was replaced, but its folder could not be synced (" + ErrorText(err) +
            "), so the change may not survive a power cut";
    return false;
  }
  error.clear();
  return true;
}

}  // namespace engine
