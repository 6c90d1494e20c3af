#pragma once
// JSON text written into a caller's string, without a document or a heap block of its own.
#include <string>
#include <string_view>

namespace engine {

/// Appends `utf8` (valid UTF-8, see IsValidUtf8) as a quoted JSON string, escaped as nlohmann's
/// serializer escapes it: \" \\ \b \f \n \r \t, \u00xx (lower-case hex) for the other characters
/// below U+0020, everything else as is.
void AppendJsonString(std::string& out, std::string_view utf8);

}  // namespace engine
