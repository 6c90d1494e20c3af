#pragma once
// Typed key-value settings (ints, floats, strings). The game reaches the store that is current
// for the run through Settings::Current(); tests bind a MemorySettings of their own.
#include <cstddef>
#include <map>
#include <string>

#include "engine/core/StringRoom.hpp"

namespace engine {

class Settings {
 public:
  virtual ~Settings() = default;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual int GetInt(const std::string& key, int fallback = 0) const = 0;
  virtual float GetFloat(const std::string& key, float fallback = 0.0f) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  /// Room for `bytes` in the string kept under `key`, so that setting a text up to that long
  /// there takes no heap block, the first time too (a key not held yet stays absent until set).
  /// Changes no value.
  virtual void ReserveString(const std::string& key, std::size_t bytes) { (void)key, (void)bytes; }
  /// Writes pending changes; false (with the old file intact) when the write failed.
  virtual bool Save() = 0;

  /// The store of this run; a process-wide MemorySettings until one is bound.
  static Settings& Current();
  static void Bind(Settings* settings);
};

/// Settings kept in memory only (tests, and the fallback before a store is bound).
class MemorySettings : public Settings {
 public:
  bool HasKey(const std::string& key) const override;
  int GetInt(const std::string& key, int fallback = 0) const override;
  float GetFloat(const std::string& key, float fallback = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& fallback = "") const override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void ReserveString(const std::string& key, std::size_t bytes) override;
  bool Save() override { ++saves; return true; }
  int saves = 0;

 private:
  std::map<std::string, int> ints_;
  std::map<std::string, float> floats_;
  std::map<std::string, std::string> strings_;
  StringRoom room_;
};

}  // namespace engine
