#pragma once
// The loader's failure: one message that says where, "FILE: OBJECT/PATH: component TYPE:
// field NAME: problem". Thrown inside the loader only; every public entry point catches it and
// reports the message, so no exception leaves the asset module.
#include <stdexcept>
#include <string>

namespace engine {

class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Where in a file the loader is: the parts of an error message, outermost first.
struct LoadLocation {
  std::string file;
  std::string objectPath;
  std::string component;  // registered type name; empty outside a component

  /// "file: object: component T: field F: problem", leaving out the empty parts.
  std::string Describe(const std::string& field, const std::string& problem) const;
  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
    throw LoadError(Describe(field, problem));
  }
};

inline std::string LoadLocation::Describe(const std::string& field, const std::string& problem) const {
  std::string out;
  auto add = [&](const std::string& part) {
    if (part.empty()) return;
    if (!out.empty()) out += ": ";
    out += part;
  };
  add(file);
  add(objectPath);
  if (!component.empty()) add("component " + component);
  if (!field.empty()) add("field " + field);
  add(problem);
  return out;
}

}  // namespace engine
