#pragma once
#include <string>
#include <vector>

#include "engine/core/Fields.hpp"

namespace game {

/// Replacement screen templates for one A/B-test variant.
struct UiPrefabMapping {
  std::string name;  // the variant
  std::vector<engine::TemplateRef> prefabs;

  void Fields(engine::FieldVisitor& v) {
    v("name", name);
    v("prefabs", prefabs);
  }
};

}  // namespace game
