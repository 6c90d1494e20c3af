/*
 * Builds JSON text by appending to one string. BeforeValue runs ahead of keys, values and opening
 * brackets and decides whether a comma is due, from one flag per open container and the flag set
 * by Key. Structure is not checked, so callers must close what they open and write exactly one
 * value after each key.
 */
#include "game/profile/ProfileJsonWriter.hpp"

#include <charconv>

#include "game/profile/Utf8.hpp"

namespace game {

void ProfileJsonWriter::AppendQuoted(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '"';
  std::size_t at = 0;
  while (at < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c >= 0x80) {
      const std::size_t length = Utf8SequenceLength(text, at);
      if (length == 0) {
        out += "\xEF\xBF\xBD";  // U+FFFD; readers reject malformed UTF-8 and would lose the profile
        // Moves on by a single byte, so a valid character right after the bad one survives.
        ++at;
      } else {
        out.append(text.substr(at, length));
        at += length;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += static_cast<char>(c);
        }
    }
    ++at;
  }
  out += '"';
}

void ProfileJsonWriter::Clear() {
  out_.clear();
  hasElements_.clear();
  afterKey_ = false;
}

// A value after a key takes no comma. In an array the first value finds false and sets it to true,
// so the second adds the comma: [1,2].
void ProfileJsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!hasElements_.empty()) {
    if (hasElements_.back()) out_ += ',';
    hasElements_.back() = true;
  }
}

ProfileJsonWriter& ProfileJsonWriter::BeginObject() {
  BeforeValue();
  out_ += '{';
  hasElements_.push_back(false);
  return *this;
}

ProfileJsonWriter& ProfileJsonWriter::EndObject() {
  out_ += '}';
  // The check matters because pop_back on an empty vector is undefined.
  if (!hasElements_.empty()) hasElements_.pop_back();
  return *this;
}

ProfileJsonWriter& ProfileJsonWriter::BeginArray() {
  BeforeValue();
  out_ += '[';
  hasElements_.push_back(false);
  return *this;
}

ProfileJsonWriter& ProfileJsonWriter::EndArray() {
  out_ += ']';
  if (!hasElements_.empty()) hasElements_.pop_back();
  return *this;
}

ProfileJsonWriter& ProfileJsonWriter::Key(std::string_view name) {
  BeforeValue();
  AppendQuoted(out_, name);
  out_ += ':';
  afterKey_ = true;
  return *this;
}

ProfileJsonWriter& ProfileJsonWriter::String(std::string_view value) {
  BeforeValue();
  AppendQuoted(out_, value);
  return *this;
}

ProfileJsonWriter& ProfileJsonWriter::Int(std::int64_t value) {
  BeforeValue();
  // The longest 64-bit value takes 20 characters with its sign. to_chars adds no terminator, so
  // result.ptr marks the end.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.append(buffer, result.ptr);
  return *this;
}

ProfileJsonWriter& ProfileJsonWriter::Null() {
  BeforeValue();
  out_ += "null";
  return *this;
}

}  // namespace game
