#pragma once
// Numbered placeholders: "{0}" is the first value, "{1}" the second. "{{" and "}}" are single
// braces. A placeholder without a value ("{3}" with two values) and anything else in braces stay
// as written, so a table text with a stray brace never breaks a label.
#include <span>
#include <string>
#include <string_view>

namespace game {

std::string FormatPlaceholders(std::string_view format, std::span<const std::string> values);

}  // namespace game
