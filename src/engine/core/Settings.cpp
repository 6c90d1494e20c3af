#include "engine/core/Settings.hpp"

namespace engine {

namespace {
Settings* g_current = nullptr;
}

Settings& Settings::Current() {
  static MemorySettings fallback;
  return g_current ? *g_current : fallback;
}
void Settings::Bind(Settings* settings) { g_current = settings; }

// A key holds one type at a time: setting it under another type replaces it.
bool MemorySettings::HasKey(const std::string& k) const {
  return ints_.count(k) || floats_.count(k) || strings_.count(k);
}
int MemorySettings::GetInt(const std::string& k, int fallback) const {
  auto it = ints_.find(k);
  return it == ints_.end() ? fallback : it->second;
}
float MemorySettings::GetFloat(const std::string& k, float fallback) const {
  auto it = floats_.find(k);
  return it == floats_.end() ? fallback : it->second;
}
std::string MemorySettings::GetString(const std::string& k, const std::string& fallback) const {
  auto it = strings_.find(k);
  return it == strings_.end() ? fallback : it->second;
}
void MemorySettings::SetInt(const std::string& k, int v) { DeleteKey(k); ints_[k] = v; }
void MemorySettings::SetFloat(const std::string& k, float v) { DeleteKey(k); floats_[k] = v; }
void MemorySettings::SetString(const std::string& k, const std::string& v) {
  // A string kept under the key takes the new text in its own room.
  if (!strings_.count(k)) DeleteKey(k);
  room_.Set(strings_, k, v);
}
void MemorySettings::ReserveString(const std::string& k, std::size_t bytes) { room_.Reserve(strings_, k, bytes); }
void MemorySettings::DeleteKey(const std::string& k) { ints_.erase(k); floats_.erase(k); strings_.erase(k); }
void MemorySettings::DeleteAll() { ints_.clear(); floats_.clear(); strings_.clear(); }

}  // namespace engine
