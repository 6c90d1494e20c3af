/*
 * Loads a JSON asset from disk and checks asset names before they become paths. Failures come back
 * as text, with a null document or a non-empty result, so callers need no handler for parse
 * errors.
 */
#include "engine/assets/JsonFile.hpp"

#include <fstream>
#include <sstream>

namespace engine {

std::shared_ptr<const nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string& error) {
  const std::string label = file.string();
  std::error_code ec;
  // With the error_code overload a failed status query yields false instead of throwing, so it is
  // reported like a missing file or a folder.
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = label + ": no such file";
    return nullptr;
  }
  auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = label + ": cannot read (" + ec.message() + ")";
    return nullptr;
  }
  // Checked before the contents are read into memory.
  if (size > kMaxAssetFileBytes) {
    error = label + ": file too large (" + std::to_string(size) + " bytes)";
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = label + ": cannot open";
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = label + ": read failed";
    return nullptr;
  }
  try {
    return std::make_shared<const nlohmann::json>(nlohmann::json::parse(text.str()));
  } catch (const std::exception& e) {
    // nlohmann's what() is "[json.exception.parse_error.101] parse error at line L, column C: ...".
    std::string what = e.what();
    // Drops the bracketed tag: what remains starts at "parse error at line".
    if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    error = label + ": invalid JSON: " + what;
  }
  return nullptr;
}

std::string CheckAssetName(const std::string& name) {
  if (name.empty()) return "empty name";
  if (name.size() > 200) return "name too long";
  if (name.front() == '/') return "name '" + name + "' must be relative";
  size_t start = 0;
  // The `<=` lets a trailing slash be seen: for "a/", start reaches 2, equal to the size, and the
  // empty last segment is refused.
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    std::string_view seg(name.data() + start, slash - start);
    if (seg.empty() || seg == "." || seg == "..") return "name '" + name + "' has an empty, '.' or '..' part";
    start = slash + 1;
  }
  for (char c : name)
    if (c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return "name '" + name + "' has a forbidden character";
  return {};
}

}  // namespace engine
