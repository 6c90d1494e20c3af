/*
 * Builds a quoted JSON string in one pass over the bytes, appending to whatever the caller's
 * string already holds.
 */
#include "engine/core/JsonText.hpp"

#include <cstdio>

namespace engine {

void AppendJsonString(std::string& out, std::string_view utf8) {
  out += '"';
  for (const char ch : utf8) {
    switch (ch) {
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        // Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative, and they
        // would be escaped as control characters.
        if (static_cast<unsigned char>(ch) <= 0x1F) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(ch)));
          out += escape;
        } else {
          out += ch;  // UTF-8 sequences pass whole, byte by byte
        }
    }
  }
  out += '"';
}

}  // namespace engine
