#pragma once
// The settings store of the game: ints, floats and strings under string keys, kept in one JSON
// file (settings.json) in the data folder. Set* only changes memory; Save() and FlushIfDirty()
// write the whole file atomically. Load() keeps a last good copy (settings.json.bak), moves a
// damaged file aside and never overwrites a file from a newer version of the game.
// Not thread-safe: one thread (the engine's) owns it.
#include <ctime>
#include <functional>
#include <iosfwd>
#include <memory>

#include "engine/core/AtomicFile.hpp"
#include "engine/core/FileOps.hpp"
#include "engine/core/Settings.hpp"
#include "engine/core/SettingsFile.hpp"

namespace engine {

struct KeyValueStoreOptions {
  std::string folder;                        // empty: DefaultDataFolder()
  std::string fileName = "settings.json";
  std::size_t maxFileBytes = 4u << 20;       // larger files are treated as damaged, and not written
  int maxDepth = 32;                         // nesting levels; the file itself uses 2
  FileOps* fileOps = nullptr;                // null: the real file system
  std::ostream* messages = nullptr;          // one line per problem; null: stderr
  std::function<std::time_t()> clock;        // names moved-aside files; null: the system clock
};

enum class LoadResult {
  Fresh,                // no file yet
  Loaded,
  RecoveredFromBackup,  // the file was damaged; values come from the last good copy
  Defaults,             // the file was damaged and there was no usable last good copy
  NewerVersion,         // refused: values default and the file is never written
};

class KeyValueStore final : public Settings {
 public:
  explicit KeyValueStore(KeyValueStoreOptions options = {});

  /// Replaces the values in memory with those on disk. Call before the first Save.
  LoadResult Load();

  bool HasKey(const std::string& key) const override;
  int GetInt(const std::string& key, int fallback = 0) const override;
  float GetFloat(const std::string& key, float fallback = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& fallback = "") const override;
  /// A key holds one type at a time. Keys and strings that are not valid UTF-8 cannot be
  /// written as JSON: they are refused (reported, LastError set) and the old value stays.
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void ReserveString(const std::string& key, std::size_t bytes) override;

  /// Writes every value now. On failure the file on disk is as it was, the values stay in
  /// memory and dirty (a later Save retries), and LastError() says what went wrong.
  bool Save() override;
  /// Save() if anything changed since the last successful write; true when nothing had to be done.
  bool FlushIfDirty();

  bool IsDirty() const { return dirty_; }
  /// The most recent problem; cleared by a successful Save.
  const std::string& LastError() const { return lastError_; }
  /// Every value in memory (a recorded run keeps them as its starting point).
  const SettingsValues& Values() const { return values_; }
  const std::string& Folder() const { return options_.folder; }
  std::string FilePath() const;

 private:
  bool Accepts(const std::string& key, const std::string* text);
  void Report(const std::string& line);
  /// Moves a damaged file aside as "<name>.corrupt-<UTC time>[-N]"; the new path, or empty.
  std::string MoveAside(const std::string& path, int& error);
  void KeepBackup(const std::string& bytes);

  KeyValueStoreOptions options_;
  FileOps& ops_;
  SettingsValues values_;
  bool dirty_ = false;
  std::string lastError_;
  std::string writeRefusal_;  // non-empty: Save must not touch the file, and says why
  std::string saveText_;      // the last text saved, kept for its room
  std::unique_ptr<AtomicFileNames> saveNames_;  // made at the first save or ReserveString
  StringRoom room_;
};

}  // namespace engine
