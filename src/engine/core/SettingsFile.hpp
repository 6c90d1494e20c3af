#pragma once
// The text of settings.json: a JSON object with a format version, one section per value type
// and a CRC-32 of everything before it, so a flipped bit is caught, not loaded:
//   {"format":1,"ints":{..},"floats":{..},"strings":{..},"crc32":"89abcdef"}
// Floats are written so that they read back bit for bit; NaN and the infinities, which JSON
// lacks, are the strings "NaN", "Infinity" and "-Infinity". A file without "crc32" (written by
// hand) is accepted when it parses, unless it ends like one of ours with the checksum's name
// damaged; one with it must match.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr int kSettingsFormat = 1;

struct SettingsValues {
  std::map<std::string, int> ints;
  std::map<std::string, float> floats;
  std::map<std::string, std::string> strings;
  bool operator==(const SettingsValues&) const = default;  // floats compare as values: NaN != NaN
};

struct DecodedSettings {
  enum class Status { Ok, Newer, Damaged };
  Status status = Status::Damaged;
  SettingsValues values;                 // Ok only
  int format = 0;                        // Ok and Newer
  std::string problem;                   // Damaged: why, in a few words
  std::vector<std::string> skipped;      // Ok: entries left out, as "section.key (why)"
};

/// Keys and strings must be valid UTF-8 (see IsValidUtf8); throws std::invalid_argument when
/// one is not.
std::string EncodeSettings(const SettingsValues& values);
/// The same text written into `out`, in its room (a kept buffer encodes without heap blocks).
/// False, with `out` as it was and a reason in `problem`, when a key or string is not UTF-8.
bool EncodeSettings(const SettingsValues& values, std::string& out, std::string* problem);

/// Never throws and never recurses on the input: nesting deeper than `maxDepth` is refused
/// before the parser sees it.
DecodedSettings DecodeSettings(std::string_view text, int maxDepth);

/// Strict UTF-8 (no overlong forms, surrogates or code points past U+10FFFF), as JSON needs.
bool IsValidUtf8(std::string_view text);

}  // namespace engine
