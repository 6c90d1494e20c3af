#include "engine/core/SettingsFile.hpp"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Single-precision numbers: floats are written with the shortest text that strtof reads back
// exactly, and read with strtof, never through a double (double rounding could move them).
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

constexpr std::string_view kChecksumKey = ",\"crc32\":\"";
constexpr std::size_t kChecksumTail = kChecksumKey.size() + 8 + 2;  // ,"crc32":"89abcdef"}

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

std::uint32_t Crc32(std::string_view bytes) {
  static constexpr std::array<std::uint32_t, 256> kTable = MakeCrcTable();
  std::uint32_t c = 0xFFFFFFFFu;
  for (char ch : bytes) c = kTable[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

/// The checksum sits at the very end, over every byte before it.
bool ChecksumMatches(std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  if (text.size() < kChecksumTail) return false;
  const std::size_t start = text.size() - kChecksumTail;
  std::string_view hex = text.substr(start + kChecksumKey.size(), 8);
  if (text.substr(start, kChecksumKey.size()) != kChecksumKey || text.substr(text.size() - 2) != "\"}")
    return false;
  std::uint32_t stored = 0;
  for (char ch : hex) {
    int digit = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
    if (digit < 0) return false;
    stored = stored << 4 | static_cast<std::uint32_t>(digit);
  }
  return stored == Crc32(text.substr(0, start));
}

/// The game's own files end in `,"crc32":"89abcdef"}`. A file that ends in that shape with another
/// five-letter name is one of ours whose checksum name was damaged, not a hand-written file.
bool EndsLikeChecksum(std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  if (text.size() < kChecksumTail) return false;
  std::string_view tail = text.substr(text.size() - kChecksumTail);
  return tail.substr(0, 2) == ",\"" && tail.substr(7, 3) == "\":\"" && tail.substr(kChecksumTail - 2) == "\"}";
}

/// A bracket count outside strings, so a hostile "[[[[..." never reaches the parser.
bool DeeperThan(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

/// The format member as an int, saturated; 0 when it is not an integer.
int FormatOf(const Json& value) {
  if (value.is_number_unsigned())
    return value.get<std::uint64_t>() > INT_MAX ? INT_MAX : static_cast<int>(value.get<std::uint64_t>());
  if (value.is_number_integer()) {
    std::int64_t f = value.get<std::int64_t>();
    return f > INT_MAX ? INT_MAX : f < 0 ? -1 : static_cast<int>(f);
  }
  return 0;
}

Json EncodeFloat(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  return f;
}

bool DecodeFloat(const Json& value, float& out) {
  if (value.is_number()) {
    out = value.get<float>();
    return std::isfinite(out);
  }
  if (!value.is_string()) return false;
  const std::string& s = value.get_ref<const std::string&>();
  if (s == "NaN") out = NAN;
  else if (s == "Infinity") out = INFINITY;
  else if (s == "-Infinity") out = -INFINITY;
  else return false;
  return true;
}

bool DecodeInt(const Json& value, int& out) {
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() > INT_MAX) return false;
  } else if (!value.is_number_integer()) {
    return false;
  }
  std::int64_t v = value.get<std::int64_t>();
  if (v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

std::string EncodeSettings(const SettingsValues& values) {
  Json doc = Json::object();
  doc["format"] = kSettingsFormat;
  Json& ints = doc["ints"] = Json::object();
  for (const auto& [key, v] : values.ints) ints[key] = v;
  Json& floats = doc["floats"] = Json::object();
  for (const auto& [key, v] : values.floats) floats[key] = EncodeFloat(v);
  Json& strings = doc["strings"] = Json::object();
  for (const auto& [key, v] : values.strings) strings[key] = v;

  std::string text = doc.dump();  // throws on text that is not UTF-8
  text.pop_back();                // the closing brace; the checksum member goes before it
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(Crc32(text)));
  text.append(kChecksumKey).append(hex).append("\"}\n");
  return text;
}

DecodedSettings DecodeSettings(std::string_view text, int maxDepth) {
  DecodedSettings out;
  auto damaged = [&](std::string why) {
    out.status = DecodedSettings::Status::Damaged;
    out.problem = std::move(why);
    out.values = {};
    out.skipped.clear();
    return out;
  };

  if (text.empty()) return damaged("empty");
  if (DeeperThan(text, maxDepth)) return damaged("nested deeper than " + std::to_string(maxDepth) + " levels");
  Json doc;
  try {
    doc = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    return damaged("not valid JSON at byte " + std::to_string(e.byte));
  } catch (const Json::exception&) {
    return damaged("not valid JSON");
  }
  if (!doc.is_object()) return damaged("not a JSON object");
  auto format = doc.find("format");
  if (format == doc.end()) return damaged("no format version");
  out.format = FormatOf(*format);
  if (out.format < 1) return damaged("format version is not a positive integer");
  if (doc.contains("crc32") ? !ChecksumMatches(text) : EndsLikeChecksum(text))
    return damaged("checksum does not match");
  if (out.format > kSettingsFormat) {
    out.status = DecodedSettings::Status::Newer;
    return out;
  }

  static constexpr const char* kSections[] = {"ints", "floats", "strings"};
  for (const char* name : kSections) {
    auto section = doc.find(name);
    if (section != doc.end() && !section->is_object())
      return damaged(std::string("\"") + name + "\" is not an object");
  }
  for (const auto& member : doc.items()) {
    const std::string& k = member.key();
    if (k != "format" && k != "crc32" && k != "ints" && k != "floats" && k != "strings")
      out.skipped.push_back(k + " (unknown member)");
  }

  SettingsValues& v = out.values;
  auto taken = [&](const std::string& key) {
    return v.ints.count(key) || v.floats.count(key) || v.strings.count(key);
  };
  auto each = [&](const char* section, const char* expected, auto&& take) {
    auto it = doc.find(section);
    if (it == doc.end()) return;
    for (const auto& entry : it->items()) {
      const char* why = taken(entry.key()) ? "key already holds another type"
                        : take(entry.key(), entry.value()) ? nullptr
                                                           : expected;
      if (why) out.skipped.push_back(std::string(section) + "." + entry.key() + " (" + why + ")");
    }
  };
  each("ints", "not a 32-bit integer", [&](const std::string& key, const Json& value) {
    int i = 0;
    return DecodeInt(value, i) && v.ints.emplace(key, i).second;
  });
  each("floats", "not a number", [&](const std::string& key, const Json& value) {
    float f = 0.0f;
    return DecodeFloat(value, f) && v.floats.emplace(key, f).second;
  });
  each("strings", "not a string", [&](const std::string& key, const Json& value) {
    return value.is_string() && v.strings.emplace(key, value.get<std::string>()).second;
  });
  out.status = DecodedSettings::Status::Ok;
  return out;
}

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    std::uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1Fu;
    else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0Fu;
    else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07u;
    else return false;
    if (s.size() - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = cp << 6 | (cc & 0x3Fu);
    }
    if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return false;
    if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return false;
    i += len;
  }
  return true;
}

}  // namespace engine
