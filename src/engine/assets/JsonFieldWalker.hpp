#pragma once
// Common ground of the visitors that walk a component's Fields() declaration alongside its JSON:
// finding a field's value, naming it in messages ("stats.maxHealth", "targets[2]") and spotting
// keys the declaration does not have.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/LoadError.hpp"
#include "engine/core/Fields.hpp"

namespace engine {

class JsonFieldWalker : public FieldVisitor {
 public:
  using json = nlohmann::json;

 protected:
  /// Over an object (fields by key) or, with single, over one value (a list element, visited
  /// with an empty field name).
  JsonFieldWalker(const json& node, bool single, const LoadLocation& loc, std::string prefix)
      : node_(node), single_(single), loc_(loc), prefix_(std::move(prefix)) {}

  /// The value the file gives for a field, or nullptr when it leaves the field out.
  const json* Lookup(const char* name);
  std::string PathOf(const char* name) const;
  std::string ElementPath(const char* name, size_t i) const { return PathOf(name) + "[" + std::to_string(i) + "]"; }
  [[noreturn]] void Fail(const char* name, const std::string& problem) const { loc_.Fail(PathOf(name), problem); }
  /// Fails on the first key that no visited field claimed (reserved aside, e.g. "type").
  void CheckUnknownKeys(const char* reserved) const;

  const json& node_;
  const bool single_;
  const LoadLocation& loc_;
  const std::string prefix_;

 private:
  std::vector<std::string> declared_;
};

}  // namespace engine
