#pragma once
#include <string>

#include "engine/core/Fields.hpp"
#include "engine/core/Vector.hpp"

namespace game {

/// One skin of the cosmetic collection: a material (by name) with its scrolling speed. What
/// applies the material is up to whoever listens to the manager's OnItemEquipped.
struct CustomizationItem {
  bool IsOwned = false;  // set from the store by the manager
  std::string id;
  std::string material;
  engine::Vector2 materialOffsetSpeed;

  void Fields(engine::FieldVisitor& v) {
    v("id", id);
    v("material", material);
    v("materialOffsetSpeed", materialOffsetSpeed);
  }
};

}  // namespace game
