/*
 * Turns settings values into a single line of JSON and back, with a CRC-32 at the end to detect
 * damage. Encoding refuses text that is not UTF-8 before it writes anything, then appends the
 * sections and a checksum over all bytes so far. Decoding goes from the whole to the parts:
 * nesting, syntax, format version, checksum, section shapes, then single entries. A failure in the
 * whole gives a Damaged result without values, while a bad entry is only left out and listed in
 * skipped.
 */
#include "engine/core/SettingsFile.hpp"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "engine/core/JsonText.hpp"

namespace engine {

namespace {

// Single-precision numbers: floats are written with the shortest text that strtof reads back
// exactly, and read with strtof, never through a double (double rounding could move them).
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

// Compared byte for byte, so the writer must not put spaces in it.
constexpr std::string_view kChecksumKey = ",\"crc32\":\"";
// 10 bytes of key, 8 hex digits, then the closing quote and brace: 20 bytes.
constexpr std::size_t kChecksumTail = kChecksumKey.size() + 8 + 2;  // ,"crc32":"89abcdef"}

// Entry i is what eight bitwise steps of the reflected CRC-32 make of byte value i, so Crc32 can
// take a whole byte per lookup.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

// Standard CRC-32: the register starts as all ones and is inverted at the end. Empty input gives
// 0.
std::uint32_t Crc32(std::string_view bytes) {
  static constexpr std::array<std::uint32_t, 256> kTable = MakeCrcTable();
  std::uint32_t c = 0xFFFFFFFFu;
  for (char ch : bytes) c = kTable[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

/// The checksum sits at the very end, over every byte before it.
bool ChecksumMatches(std::string_view text) {
  // The encoder ends the file with one newline, which the checksum does not cover.
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  // Without this test the unsigned subtraction below would wrap on short text.
  if (text.size() < kChecksumTail) return false;
  const std::size_t start = text.size() - kChecksumTail;
  std::string_view hex = text.substr(start + kChecksumKey.size(), 8);
  if (text.substr(start, kChecksumKey.size()) != kChecksumKey || text.substr(text.size() - 2) != "\"}")
    return false;
  std::uint32_t stored = 0;
  for (char ch : hex) {
    // Lower-case digits only, as the encoder's %08x writes them.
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
  // Offsets in the 20-byte tail: 0-1 comma and quote, 2-6 the name, 7-9 the quote, colon, quote,
  // 10-17 the digits, 18-19 the end. Name and digits are not looked at.
  return tail.substr(0, 2) == ",\"" && tail.substr(7, 3) == "\":\"" && tail.substr(kChecksumTail - 2) == "\"}";
}

/// A bracket count outside strings, so a hostile "[[[[..." never reaches the parser.
bool DeeperThan(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is passed over, so \" does not end the string.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // An unmatched closing bracket never takes the depth below 0; whether brackets pair up is
      // left to the parser.
      --depth;
    }
  }
  return false;
}

/// The format member as an int, saturated; 0 when it is not an integer.
int FormatOf(const Json& value) {
  // The parser stores non-negative integers as unsigned, so the signed branch below is mainly for
  // negative ones. Those become -1, which DecodeSettings refuses, while a huge version saturates
  // and counts as newer.
  if (value.is_number_unsigned())
    return value.get<std::uint64_t>() > INT_MAX ? INT_MAX : static_cast<int>(value.get<std::uint64_t>());
  if (value.is_number_integer()) {
    std::int64_t f = value.get<std::int64_t>();
    return f > INT_MAX ? INT_MAX : f < 0 ? -1 : static_cast<int>(f);
  }
  return 0;
}

// JSON has no NaN or infinities, so they travel as the three strings AppendFloat writes. Whole
// numbers are accepted too: 3 reads as 3.0f.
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
    // Tested while still unsigned, since a value above the int64 range would turn negative in the
    // conversion below.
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

namespace {

// The writer below gives the text nlohmann's dump gives (the files of earlier versions): strings
// escaped as its serializer escapes them, floats through its own shortest-round-trip formatting.
void AppendQuoted(std::string& out, std::string_view text) { AppendJsonString(out, text); }

void AppendInt(std::string& out, long long value) {
  char digits[24];
  // to_chars adds no terminator, so the length comes from the end pointer. The longest 64-bit
  // value takes 20 characters with its sign.
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, static_cast<std::size_t>(end - digits));
}

void AppendFloat(std::string& out, float value) {
  if (std::isnan(value)) return AppendQuoted(out, "NaN");
  if (std::isinf(value)) return AppendQuoted(out, value > 0 ? "Infinity" : "-Infinity");
  char digits[64];
  const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, static_cast<std::size_t>(end - digits));
}

template <class Map, class Append>
void AppendSection(std::string& out, std::string_view name, const Map& values, Append append) {
  // Opens with a comma, so a member must already be in the object. Ints a=1 and b=2 give
  // ,"ints":{"a":1,"b":2}, and an empty map gives an empty object.
  out += ',';
  AppendQuoted(out, name);
  out += ":{";
  bool first = true;
  for (const auto& [key, value] : values) {
    if (!first) out += ',';
    first = false;
    AppendQuoted(out, key);
    out += ':';
    append(out, value);
  }
  out += '}';
}

}  // namespace

// Checks every key and string before touching out, so a refusal leaves the caller's text as it was
// and names the first bad key in problem.
bool EncodeSettings(const SettingsValues& values, std::string& out, std::string* problem) {
  auto refuse = [&](const char* what, const std::string& key) {
    if (problem) *problem = std::string(what) + " of \"" + key + "\" is not valid UTF-8";
    return false;
  };
  for (const auto& [key, v] : values.ints)
    if (!IsValidUtf8(key)) return refuse("the key", key);
  for (const auto& [key, v] : values.floats)
    if (!IsValidUtf8(key)) return refuse("the key", key);
  for (const auto& [key, v] : values.strings) {
    if (!IsValidUtf8(key)) return refuse("the key", key);
    if (!IsValidUtf8(v)) return refuse("the text", key);
  }
  out.clear();
  out += "{\"format\":";
  AppendInt(out, kSettingsFormat);
  AppendSection(out, "ints", values.ints, [](std::string& o, int v) { AppendInt(o, v); });
  AppendSection(out, "floats", values.floats, [](std::string& o, float v) { AppendFloat(o, v); });
  AppendSection(out, "strings", values.strings, [](std::string& o, const std::string& v) { AppendQuoted(o, v); });
  // The checksum member closes the object, over every byte before it.
  char hex[9];
  // Zero padding keeps the digits at exactly 8, which the fixed tail length in ChecksumMatches
  // relies on. The sum is taken before the closing brace is added.
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(Crc32(out)));
  out.append(kChecksumKey).append(hex).append("\"}\n");
  return true;
}

std::string EncodeSettings(const SettingsValues& values) {
  std::string text, problem;
  if (!EncodeSettings(values, text, &problem)) throw std::invalid_argument(problem);
  return text;
}

DecodedSettings DecodeSettings(std::string_view text, int maxDepth) {
  DecodedSettings out;
  // Drops anything gathered so far, so a damaged result never carries part of the values.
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
    // A number beyond the float range, such as 1e99, lands here: the library throws out_of_range
    // for it, not parse_error.
    return damaged("not valid JSON");
  }
  if (!doc.is_object()) return damaged("not a JSON object");
  auto format = doc.find("format");
  if (format == doc.end()) return damaged("no format version");
  out.format = FormatOf(*format);
  if (out.format < 1) return damaged("format version is not a positive integer");
  // A file without the member is accepted, so one written by hand needs no checksum, unless its
  // end has the checksum's shape. With the member, the sum must match and stand at the very end.
  if (doc.contains("crc32") ? !ChecksumMatches(text) : EndsLikeChecksum(text))
    return damaged("checksum does not match");
  // Comes after the checksum, so only an intact file is reported as newer. Its format is returned,
  // but its sections are not read.
  if (out.format > kSettingsFormat) {
    out.status = DecodedSettings::Status::Newer;
    return out;
  }

  static constexpr const char* kSections[] = {"ints", "floats", "strings"};
  // All three shapes are checked before any entry is taken.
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
  // A key may hold one type only, so all three maps are searched.
  auto taken = [&](const std::string& key) {
    return v.ints.count(key) || v.floats.count(key) || v.strings.count(key);
  };
  // The order of the calls below decides who wins: with "a" in both ints and floats, the int stays
  // and floats.a is listed as skipped. An entry that fails to decode does not claim its key.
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

// The lead byte gives the length and the top bits, and each following byte adds six more: E2 82 AC
// builds 0x2, 0x82, then 0x20AC. Lead bytes C0, C1 and F5 upwards are refused, as they could only
// start overlong forms or values past 0x10FFFF.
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
    // A sequence cut off by the end of the text is invalid, and the loop below may not read past
    // it.
    if (s.size() - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = cp << 6 | (cc & 0x3Fu);
    }
    // Refuses overlong forms (E0 80 80 would give 0) and surrogates (ED A0 80 gives 0xD800).
    // Two-byte forms need no such test, because C2 already starts at 0x80.
    if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return false;
    if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return false;
    i += len;
  }
  return true;
}

}  // namespace engine
