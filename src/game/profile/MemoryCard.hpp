#pragma once
// Save files for any plain data with a Fields() declaration, kept in the persistent data folder
// as NAME.dat. The game's own profile lives in the settings store, not here.
//
// The file is JSON of our own (one format for every saved type):
//   {"format": "blinkbow.memorycard", "version": 1, "data": { ...fields as the loader reads them... }}
// "data" holds the object's declared fields in the scene-file notation (numbers, strings,
// [x, y(, z)] vectors, colours, enums by name, lists, nested objects). Load builds exactly the
// type the caller asks for; nothing in the file names a type to create. References to live
// objects cannot be saved.
//
// Failures never throw: each call says false / empty and, when `error` is given, why. A file
// that is not JSON, not of this format, from a newer version, or whose data does not fit the
// type is reported (stderr and `error`) and nothing of it is used. A name that could leave the
// data folder (empty, a path separator, "..", a NUL byte) is refused.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFieldReader.hpp"
#include "engine/assets/JsonFieldWriter.hpp"
#include "engine/assets/LoadError.hpp"

namespace Brellow {

class MemoryCard {
 public:
  static constexpr const char* kFormatName = "blinkbow.memorycard";
  static constexpr int kFormatVersion = 1;
  static constexpr const char* kExtension = ".dat";
  /// Bigger files are refused as damaged.
  static constexpr size_t kMaxFileBytes = 16u << 20;

  /// Nothing to switch on: the encoder always works from the field declarations. Kept so
  /// callers written for platforms that need a set-up call stay valid.
  static void Initiate() {}

  /// Creates or replaces NAME.dat atomically (a failed write leaves the old file).
  template <class T>
  static bool Save(const T& objToSave, std::string_view saveFileName, std::string* error = nullptr);
  /// Empty when the file does not exist (error left empty) or cannot be used (error set).
  template <class T>
  static std::optional<T> Load(std::string_view saveFileName, std::string* error = nullptr);
  /// True when the file is gone afterwards (also when there was none).
  static bool DeleteSaveFile(std::string_view location, std::string* error = nullptr);

  /// The file's path in the persistent data folder; empty (error set) for a refused name or
  /// when there is no data folder.
  static std::string PathFor(std::string_view saveFileName, std::string* error = nullptr);

 private:
  using ojson = nlohmann::ordered_json;
  using json = nlohmann::json;
  static bool Fail(std::string* error, const std::string& why);
  static bool WriteDocument(std::string_view name, ojson data, std::string* error);
  /// The checked document; empty with `missing` set when there is no file.
  static std::optional<json> ReadDocument(std::string_view name, std::string& path, bool& missing,
                                          std::string* error);
};

template <class T>
bool MemoryCard::Save(const T& objToSave, std::string_view saveFileName, std::string* error) {
  T copy = objToSave;  // the declarations visit mutable fields
  ojson data = ojson::object();
  const engine::JsonFieldWriter::RefWriter refs = [](const char* name, engine::SceneObject* target) -> ojson {
    if (target) throw engine::LoadError(std::string("field ") + name + ": references to live objects cannot be saved");
    return nullptr;
  };
  try {
    engine::JsonFieldWriter writer(data, refs);
    copy.Fields(writer);
  } catch (const engine::LoadError& e) {
    return Fail(error, "save '" + std::string(saveFileName) + "': " + e.what());
  }
  return WriteDocument(saveFileName, std::move(data), error);
}

template <class T>
std::optional<T> MemoryCard::Load(std::string_view saveFileName, std::string* error) {
  if (error) error->clear();
  std::string path;
  bool missing = false;
  std::optional<json> doc = ReadDocument(saveFileName, path, missing, error);
  if (!doc) return std::nullopt;
  // The data is read into a fresh object, so a file that fails half-way leaves nothing behind.
  struct Holder {
    T& object;
    void Fields(engine::FieldVisitor& v) { v("data", object); }
  };
  T loaded{};
  try {
    Holder holder{loaded};
    const engine::LoadLocation where{path, {}, {}};  // the reader keeps a reference
    engine::JsonFieldReader reader(*doc, false, where, "");
    holder.Fields(reader);
  } catch (const engine::LoadError& e) {
    Fail(error, std::string("damaged save file: ") + e.what());
    return std::nullopt;
  }
  return loaded;
}

}  // namespace Brellow
