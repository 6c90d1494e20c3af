#pragma once
// One item button of the equipment screens (grid, slots, the pop-up's large icon): the item's
// icon once owned, a question mark before. An empty slot shows neither icon nor item.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace game {

class EquipmentItemData;

class EquipmentButton : public engine::Component {
 public:
  ENGINE_COMPONENT(EquipmentButton)
  using PressedCallback = std::function<void(EquipmentButton&)>;

  engine::Ref<engine::Image> mainIcon;
  engine::Ref<engine::SceneObject> questionMark;
  std::vector<PressedCallback> OnPressed;

  /// The item shown; null for an empty slot.
  const EquipmentItemData* EquipmentData() const { return equipmentData_; }

  void Init(const EquipmentItemData* equipment);
  void _OnClick();

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  const EquipmentItemData* equipmentData_ = nullptr;
};

}  // namespace game
