/*
 * Expands numbered placeholders in one pass from left to right; inserted values are not scanned
 * again, so braces inside a value stay unchanged.
 */
#include "game/localization/PlaceholderFormat.hpp"

namespace game {

std::string FormatPlaceholders(std::string_view format, std::span<const std::string> values) {
  std::string out;
  out.reserve(format.size());
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      std::size_t j = i + 1, index = 0;
      // Takes at most nine digits, so the index cannot exceed 999,999,999 or overflow.
      while (j < format.size() && j - i <= 9 && format[j] >= '0' && format[j] <= '9')
        index = index * 10 + static_cast<std::size_t>(format[j++] - '0');
      if (j > i + 1 && j < format.size() && format[j] == '}' && index < values.size()) {
        out += values[index];
        i = j;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace game
