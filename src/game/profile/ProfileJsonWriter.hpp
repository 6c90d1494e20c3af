#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// Compact JSON writer for the stored profile. Its output is a fixed contract of saved games:
/// no whitespace, members in the order written, and only these string escapes: \" \\ \n \r \t
/// \b \f, \u00XX (upper-case hex) for the other characters below U+0020, everything else as is.
/// Text is UTF-8; a malformed byte is written as U+FFFD so the result always parses.
class ProfileJsonWriter {
 public:
  ProfileJsonWriter& BeginObject();
  ProfileJsonWriter& EndObject();
  ProfileJsonWriter& BeginArray();
  ProfileJsonWriter& EndArray();
  /// A member name inside an object, escaped like any string; the member's value follows.
  ProfileJsonWriter& Key(std::string_view name);
  ProfileJsonWriter& String(std::string_view value);
  ProfileJsonWriter& Int(std::int64_t value);
  ProfileJsonWriter& Null();

  const std::string& Text() const { return out_; }
  /// Starts a new document, keeping the room of the last one (a kept writer saves without heap
  /// blocks once it has written a profile as long).
  void Clear();
  /// Room for a document of `bytes` bytes.
  void Reserve(std::size_t bytes) { out_.reserve(bytes); }

  /// Appends `text` as a quoted, escaped JSON string.
  static void AppendQuoted(std::string& out, std::string_view text);

 private:
  void BeforeValue();

  std::string out_;
  std::vector<bool> hasElements_;  // one entry per open object or array
  bool afterKey_ = false;
};

}  // namespace game
