#pragma once
#include <cstddef>
#include <string_view>

namespace game {

/// Length in bytes (1-4) of the well-formed UTF-8 sequence starting at `text[at]`, or 0 when the
/// bytes there are not one (stray continuation, overlong form, surrogate, beyond U+10FFFF, cut off).
/// `at` must be inside `text`.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

}  // namespace game
