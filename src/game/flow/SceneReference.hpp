#pragma once
#include <string>

#include "engine/core/Fields.hpp"

namespace game {

/// One scene of the build: `path` is what gets loaded, `name` what level names are compared with.
struct SceneReference {
  std::string name;  // "Tutorial", "1 1"
  std::string path;  // asset path, "scenes/Tutorial.json"

  /// The reference of the scene file assets/scenes/NAME.json.
  static SceneReference Named(std::string name) {
    std::string path = "scenes/" + name + ".json";
    return {std::move(name), std::move(path)};
  }

  void Fields(engine::FieldVisitor& v) {
    v("name", name);
    v("path", path);
  }
  bool operator==(const SceneReference&) const = default;
};

}  // namespace game
