/*
 * Does the untyped half of saving: turns a save name into a path, wraps data in a format and
 * version header, and checks that header when reading back. The Save and Load templates convert
 * between objects and JSON and call WriteDocument and ReadDocument here. Problems go through Fail,
 * which logs them and fills the caller's error text, so the functions need only return false or
 * empty.
 */
#include "game/profile/MemoryCard.hpp"

#include <cerrno>

#include "engine/core/Application.hpp"
#include "engine/core/AtomicFile.hpp"
#include "engine/core/FileOps.hpp"

namespace Brellow {

// The constant false lets bool functions report and return in one statement.
bool MemoryCard::Fail(std::string* error, const std::string& why) {
  std::fprintf(stderr, "memory card: %s\n", why.c_str());
  if (error) *error = why;
  return false;
}

// An empty result is the failure signal that callers test. The name "slot1" becomes slot1.dat in
// the data folder, while "a..b" is refused because two dots in a row are barred anywhere.
std::string MemoryCard::PathFor(std::string_view name, std::string* error) {
  // Only a plain file name stays inside the folder: no separators, no parent steps, no NUL
  // (which would cut the name short at the system call).
  const bool refused = name.empty() || name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos ||
                       name.find("..") != std::string_view::npos;
  if (refused) {
    Fail(error, "refused save name '" + std::string(name) + "': it must be a plain file name");
    return {};
  }
  const std::string& folder = engine::Application::persistentDataPath();
  if (folder.empty()) {
    Fail(error, "no persistent data folder");
    return {};
  }
  return folder + "/" + std::string(name) + kExtension;
}

bool MemoryCard::WriteDocument(std::string_view name, ojson data, std::string* error) {
  const std::string path = PathFor(name, error);
  if (path.empty()) return false;
  ojson doc = ojson::object();
  doc["format"] = kFormatName;
  doc["version"] = kFormatVersion;
  doc["data"] = std::move(data);
  std::string why;
  if (!engine::WriteFileAtomically(engine::FileOps::Posix(), path, doc.dump(1) + "\n", why))
    return Fail(error, "cannot write " + path + ": " + why);
  if (error) error->clear();
  return true;
}

std::optional<nlohmann::json> MemoryCard::ReadDocument(std::string_view name, std::string& path, bool& missing,
                                                       std::string* error) {
  path = PathFor(name, error);
  if (path.empty()) return std::nullopt;
  std::string bytes;
  if (int rc = engine::FileOps::Posix().ReadFile(path, kMaxFileBytes, bytes); rc != 0) {
    if (rc == ENOENT) {
      // No Fail call here: a file that does not exist yet is a normal state, so nothing is logged
      // and the error text stays as Load cleared it.
      missing = true;
      return std::nullopt;
    }
    Fail(error, "cannot read " + path + ": " + (rc == EFBIG ? std::string("file too big") : engine::ErrorText(rc)));
    return std::nullopt;
  }
  json doc = json::parse(bytes, nullptr, false);
  auto damaged = [&](const std::string& why) {
    Fail(error, "damaged save file " + path + ": " + why);
    return std::nullopt;
  };
  if (doc.is_discarded()) return damaged("not JSON");
  // The object test has to come first, because value() throws on other JSON types.
  if (!doc.is_object() || doc.value("format", json()) != kFormatName) return damaged("not a memory card file");
  // On a non-const object, operator[] inserts null for an absent key, so a missing "version", or
  // "data" below, fails its type check instead of throwing.
  const json& version = doc["version"];
  if (!version.is_number_integer()) return damaged("no format version");
  if (version.get<long long>() > kFormatVersion)
    return damaged("written by a newer version (" + version.dump() + ")");
  if (!doc["data"].is_object()) return damaged("no data object");
  return doc;
}

bool MemoryCard::DeleteSaveFile(std::string_view location, std::string* error) {
  const std::string path = PathFor(location, error);
  if (path.empty()) return false;
  const int rc = engine::FileOps::Posix().Remove(path);
  // ENOENT counts as success, so deleting twice is harmless.
  if (rc != 0 && rc != ENOENT) return Fail(error, "cannot delete " + path + ": " + engine::ErrorText(rc));
  if (error) error->clear();
  return true;
}

}  // namespace Brellow
