#pragma once
// Replacing a file so that a crash or a full disk never leaves a half-written one behind.
#include <string>
#include <string_view>

#include "engine/core/FileOps.hpp"

namespace engine {

/// Writes `bytes` to "<path>.tmp" in the same folder, syncs and closes it, renames it over `path`
/// and syncs the folder. Every step is checked. On a failure before the rename `path` is left as
/// it was, the temporary file is removed, `error` says which step failed and why, and the result
/// is false. A failed folder sync comes after the rename: the new file is in place but may not
/// survive a power cut, so that is reported as a failure too.
bool WriteFileAtomically(FileOps& ops, const std::string& path, std::string_view bytes,
                         std::string& error);

/// The names a write to `path` uses, made once for a file written again and again.
struct AtomicFileNames {
  explicit AtomicFileNames(const std::string& path);
  std::string path, temp, folder;
};
/// The same write with names made before: a success takes no heap block.
bool WriteFileAtomically(FileOps& ops, const AtomicFileNames& names, std::string_view bytes, std::string& error);

/// Readable text for an errno value.
std::string ErrorText(int error);

}  // namespace engine
