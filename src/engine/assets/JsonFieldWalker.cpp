/*
 * Matches declared field names against the keys of one JSON object, remembering each name looked
 * up so that leftover keys can be reported afterwards.
 */
#include "engine/assets/JsonFieldWalker.hpp"

#include <algorithm>

namespace engine {

const JsonFieldWalker::json* JsonFieldWalker::Lookup(const char* name) {
  if (single_) return &node_;
  // Recorded even when the key is missing, so the error for an unknown key can list all the fields
  // visited.
  declared_.emplace_back(name);
  auto it = node_.find(name);
  return it == node_.end() ? nullptr : &*it;
}

std::string JsonFieldWalker::PathOf(const char* name) const {
  // A list element has no name of its own; its prefix, such as "targets[2]", is already the full
  // path.
  if (single_ || !*name) return prefix_;
  return prefix_.empty() ? std::string(name) : prefix_ + "." + name;
}

void JsonFieldWalker::CheckUnknownKeys(const char* reserved) const {
  if (single_ || !node_.is_object()) return;
  for (auto it = node_.begin(); it != node_.end(); ++it) {
    const std::string& key = it.key();
    if (reserved && key == reserved) continue;
    if (std::find(declared_.begin(), declared_.end(), key) != declared_.end()) continue;
    std::string known;
    for (const auto& d : declared_) known += (known.empty() ? "" : ", ") + d;
    std::string owner = loc_.component.empty() ? std::string("this object") : loc_.component;
    if (!prefix_.empty()) owner += "." + prefix_;
    loc_.Fail(PathOf(key.c_str()), known.empty() ? "unknown field (" + owner + " declares no fields)"
                                                  : "unknown field (fields of " + owner + ": " + known + ")");
  }
}

}  // namespace engine
