#include "engine/core/KeyValueStore.hpp"

#include "engine/core/Cpp20.hpp"
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "engine/core/AtomicFile.hpp"
#include "engine/core/DataFolder.hpp"

namespace engine {

namespace {

constexpr int kMaxAsideNames = 1000;

std::string BaseName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

/// A key fit for a message line even when it is not UTF-8.
std::string Printable(const std::string& key) {
  std::string out;
  for (char c : key) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) {
      out += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", u);
      out += hex;
    }
  }
  return out;
}

std::string SkippedLine(const std::string& file, const std::vector<std::string>& skipped) {
  constexpr std::size_t kListed = 5;
  std::string line = "settings: " + file + ": skipped " + std::to_string(skipped.size()) +
                     (skipped.size() == 1 ? " entry: " : " entries: ");
  for (std::size_t i = 0; i < skipped.size() && i < kListed; ++i) line += (i ? ", " : "") + skipped[i];
  if (skipped.size() > kListed) line += ", and " + std::to_string(skipped.size() - kListed) + " more";
  return line;
}

/// Why a file could not be used, from its read status and, when it was read, its decoding.
std::string ReadProblem(int readError, const DecodedSettings& decoded, std::size_t maxBytes) {
  if (readError == EFBIG) return "larger than " + std::to_string(maxBytes) + " bytes";
  if (readError == EINVAL) return "not a regular file";
  if (readError) return "cannot be read: " + ErrorText(readError);
  if (decoded.status == DecodedSettings::Status::Newer)
    return "from a newer version (format " + std::to_string(decoded.format) + ")";
  return decoded.problem;
}

}  // namespace

KeyValueStore::KeyValueStore(KeyValueStoreOptions options)
    : options_(std::move(options)), ops_(options_.fileOps ? *options_.fileOps : FileOps::Posix()) {
  if (options_.folder.empty()) {
    std::string error;
    options_.folder = DefaultDataFolder(&error);
    if (options_.folder.empty()) writeRefusal_ = "settings: there is no data folder (" + error + "), so nothing is saved";
  }
}

std::string KeyValueStore::FilePath() const {
  return (std::filesystem::path(options_.folder) / options_.fileName).string();
}

LoadResult KeyValueStore::Load() {
  values_ = {};
  dirty_ = false;
  if (options_.folder.empty()) {
    Report(writeRefusal_);
    return LoadResult::Defaults;
  }
  writeRefusal_.clear();
  const std::string path = FilePath();
  const std::string& name = options_.fileName;

  std::string bytes;
  const int readError = ops_.ReadFile(path, options_.maxFileBytes, bytes);
  DecodedSettings file;
  if (readError == 0) file = DecodeSettings(bytes, options_.maxDepth);

  if (readError == 0 && file.status == DecodedSettings::Status::Ok) {
    values_ = std::move(file.values);
    if (!file.skipped.empty()) Report(SkippedLine(name, file.skipped));
    KeepBackup(bytes);
    return LoadResult::Loaded;
  }
  if (readError == 0 && file.status == DecodedSettings::Status::Newer) {
    const std::string format = std::to_string(file.format);
    writeRefusal_ = "settings: not saving: " + name + " is from a newer version of the game (format " +
                    format + ") and is left untouched";
    Report("settings: " + name + " was written by a newer version of the game (format " + format +
           ", this one reads " + std::to_string(kSettingsFormat) + "); using defaults and leaving it untouched");
    return LoadResult::NewerVersion;
  }

  std::string line;
  if (readError == ENOENT) {
    // A missing file with a last good copy beside it was lost (moved aside on a full disk, say):
    // the copy is the profile, not a fresh start.
    if (!ops_.Exists(path + ".bak")) return LoadResult::Fresh;
    line = "settings: " + name + " is missing; ";
  } else {
    // Damaged: keep its bytes under another name, then fall back to the last good copy.
    line = "settings: " + name + " is damaged (" + ReadProblem(readError, file, options_.maxFileBytes) + "); ";
    int moveError = 0;
    const std::string aside = MoveAside(path, moveError);
    if (aside.empty()) {
      line += "could not move it aside (" + ErrorText(moveError) + "), so it stays and is not overwritten; ";
      writeRefusal_ = "settings: not saving over the damaged " + name + ", which could not be moved aside";
    } else {
      line += "moved aside to " + BaseName(aside) + "; ";
    }
  }

  std::string backupBytes;
  const int backupError = ops_.ReadFile(path + ".bak", options_.maxFileBytes, backupBytes);
  DecodedSettings backup;
  if (backupError == 0) backup = DecodeSettings(backupBytes, options_.maxDepth);
  LoadResult result = LoadResult::Defaults;
  if (backupError == 0 && backup.status == DecodedSettings::Status::Ok) {
    values_ = std::move(backup.values);
    line += "using last good copy " + name + ".bak";
    result = LoadResult::RecoveredFromBackup;
  } else {
    line += "using defaults";
    if (backupError != ENOENT) {
      line += " (the last good copy is unusable too: " + ReadProblem(backupError, backup, options_.maxFileBytes);
      // A damaged copy may still hold a whole profile worth recovering by hand: the next good
      // save must not overwrite it.
      int moveError = 0;
      const std::string aside = MoveAside(path + ".bak", moveError);
      line += aside.empty() ? "; could not move it aside: " + ErrorText(moveError) : "; moved aside to " + BaseName(aside);
      line += ")";
    }
  }
  // The next flush writes the file again, so the last good copy is not the only one left.
  dirty_ = true;
  Report(line);
  if (!backup.skipped.empty()) Report(SkippedLine(name + ".bak", backup.skipped));
  return result;
}

std::string KeyValueStore::MoveAside(const std::string& path, int& error) {
  const std::time_t now = options_.clock ? options_.clock() : std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string base = path + ".corrupt-" + stamp;
  std::string target = base;
  for (int n = 2; ops_.Exists(target); ++n) {
    if (n > kMaxAsideNames) {
      error = EEXIST;
      return {};
    }
    target = base + "-" + std::to_string(n);
  }
  if ((error = ops_.Rename(path, target))) return {};
  // A lost folder sync only means the damaged file may be back after a power cut, and is
  // caught again then.
  ops_.FsyncDir(options_.folder);
  return target;
}

void KeyValueStore::KeepBackup(const std::string& bytes) {
  const std::string path = FilePath() + ".bak";
  std::string current;
  const int readError = ops_.ReadFile(path, options_.maxFileBytes, current);
  if (readError == 0 && current == bytes) return;
  // An older good copy is replaced; a damaged one is kept aside, since it may hold what the main
  // file lacks.
  if (readError != ENOENT &&
      (readError != 0 || DecodeSettings(current, options_.maxDepth).status != DecodedSettings::Status::Ok)) {
    int moveError = 0;
    const std::string aside = MoveAside(path, moveError);
    if (aside.empty()) {
      Report("settings: the last good copy " + BaseName(path) + " is damaged and could not be moved aside (" +
             ErrorText(moveError) + "); it is left as it is");
      return;
    }
    Report("settings: the last good copy " + BaseName(path) + " was damaged; moved aside to " + BaseName(aside));
  }
  std::string error;
  if (!WriteFileAtomically(ops_, path, bytes, error)) Report("settings: could not keep a last good copy: " + error);
}

void KeyValueStore::Report(const std::string& line) {
  (options_.messages ? *options_.messages : std::cerr) << line << '\n';
  lastError_ = line;
}

bool KeyValueStore::Accepts(const std::string& key, const std::string* text) {
  const bool keyOk = IsValidUtf8(key);
  if (keyOk && (!text || IsValidUtf8(*text))) return true;
  Report("settings: refused to store \"" + Printable(key) + "\": its " + (keyOk ? "text" : "key") +
         " is not valid UTF-8");
  return false;
}

bool KeyValueStore::HasKey(const std::string& k) const {
  return values_.ints.count(k) || values_.floats.count(k) || values_.strings.count(k);
}
int KeyValueStore::GetInt(const std::string& k, int fallback) const {
  auto it = values_.ints.find(k);
  return it == values_.ints.end() ? fallback : it->second;
}
float KeyValueStore::GetFloat(const std::string& k, float fallback) const {
  auto it = values_.floats.find(k);
  return it == values_.floats.end() ? fallback : it->second;
}
std::string KeyValueStore::GetString(const std::string& k, const std::string& fallback) const {
  auto it = values_.strings.find(k);
  return it == values_.strings.end() ? fallback : it->second;
}

// Setting an unchanged value leaves the store clean, so a per-frame flush writes nothing.
void KeyValueStore::SetInt(const std::string& k, int v) {
  auto it = values_.ints.find(k);
  if ((it != values_.ints.end() && it->second == v) || !Accepts(k, nullptr)) return;
  DeleteKey(k);
  values_.ints[k] = v;
  dirty_ = true;
}
void KeyValueStore::SetFloat(const std::string& k, float v) {
  auto it = values_.floats.find(k);
  // Compared bit for bit: -0 differs from 0, and a NaN equals itself.
  if (it != values_.floats.end() && std::bit_cast<std::uint32_t>(it->second) == std::bit_cast<std::uint32_t>(v)) return;
  if (!Accepts(k, nullptr)) return;
  DeleteKey(k);
  values_.floats[k] = v;
  dirty_ = true;
}
void KeyValueStore::SetString(const std::string& k, const std::string& v) {
  auto it = values_.strings.find(k);
  if ((it != values_.strings.end() && it->second == v) || !Accepts(k, &v)) return;
  dirty_ = true;
  if (it != values_.strings.end()) {
    it->second = v;  // in the kept string's room
    return;
  }
  DeleteKey(k);
  room_.Set(values_.strings, k, v);
}
void KeyValueStore::ReserveString(const std::string& k, std::size_t bytes) {
  room_.Reserve(values_.strings, k, bytes);
  // And room in the saved text for that string grown to `bytes`, every character escaped (the
  // profile's text is mostly quotes and digits), and the file's names: the first save of a new
  // key then takes no heap block either.
  std::string error;
  if (EncodeSettings(values_, saveText_, &error)) saveText_.reserve(saveText_.size() + 2 * (k.size() + bytes) + 16);
  if (!saveNames_) saveNames_ = std::make_unique<AtomicFileNames>(FilePath());
}
void KeyValueStore::DeleteKey(const std::string& k) {
  if (values_.ints.erase(k) + values_.floats.erase(k) + values_.strings.erase(k)) dirty_ = true;
}
void KeyValueStore::DeleteAll() {
  if (values_.ints.empty() && values_.floats.empty() && values_.strings.empty()) return;
  values_ = {};
  dirty_ = true;
}

bool KeyValueStore::Save() {
  if (!writeRefusal_.empty()) {
    lastError_ = writeRefusal_;
    return false;
  }
  // The text and the file's names are kept: a save that succeeds takes no heap block once the
  // text has been this long before.
  std::string& text = saveText_;
  std::string error;
  if (!EncodeSettings(values_, text, &error)) error = "settings: could not encode the values: " + error;
  if (error.empty() && text.size() > options_.maxFileBytes)
    error = "settings: not saved: the file would be " + std::to_string(text.size()) +
            " bytes, over the limit of " + std::to_string(options_.maxFileBytes) + " that loading accepts";
  if (error.empty()) {
    if (!saveNames_) saveNames_ = std::make_unique<AtomicFileNames>(FilePath());
    if (!WriteFileAtomically(ops_, *saveNames_, text, error)) error = "settings: " + error;
  }
  if (error.empty()) {
    dirty_ = false;
    lastError_.clear();
    return true;
  }
  // A failing disk fails every frame's flush the same way: say so once per distinct problem.
  if (error != lastError_) Report(error);
  return false;
}

bool KeyValueStore::FlushIfDirty() { return !dirty_ || Save(); }

}  // namespace engine
