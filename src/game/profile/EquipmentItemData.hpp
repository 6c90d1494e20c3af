#pragma once
#include "game/profile/EquipmentCategory.hpp"
#include "game/profile/ItemData.hpp"

namespace game {

/// Something the figure wears; its category is also the slot it is worn in.
class EquipmentItemData : public ItemData {
 public:
  static constexpr const char* kKind = "Equipment";

  EquipmentCategory Category = EquipmentCategory::HAT;

  const char* Kind() const override { return kKind; }
  void Fields(engine::FieldVisitor& v) override {
    ItemData::Fields(v);
    v("Category", Category);
  }
};

}  // namespace game
