#pragma once
// The equipment screen: a grid with a button for every equipment item and one slot button per
// category showing what is worn. A button with an item opens the item pop-up; after every equip,
// unequip or purchase there the slots and the grid are redrawn and the menu stage's figure is
// dressed again. Grid buttons are made once and reused on every open (the grid only grows).
#include <map>
#include <vector>

#include "engine/core/Fields.hpp"
#include "game/profile/EquipmentCategory.hpp"
#include "game/ui/BaseScreenUi.hpp"

namespace engine {
class Button;
}

namespace game {

class EquipmentButton;
class EquipmentItemManager;

class EquipmentUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(EquipmentUi)

  engine::TemplateRef equipmentButtonPrefab{"EquipmentButton"};
  engine::Ref<engine::Transform> equipmentButtonsContainer;
  engine::Ref<EquipmentButton> hatButton;
  engine::Ref<EquipmentButton> bowButton;
  engine::Ref<EquipmentButton> armorButton;
  engine::Ref<EquipmentButton> gloveButton;
  engine::Ref<EquipmentButton> shoeButton;
  engine::Ref<engine::Button> returnButton;

  std::vector<engine::Ref<EquipmentButton>> equipmentButtons;
  std::map<EquipmentCategory, engine::Ref<EquipmentButton>> equipedButtons;

  void _OnReturnClicked();
  /// One grid button per item of the equipment manager, in its order; buttons are reused.
  void PopulateEquipmentButtons();
  /// Each slot button shows what is worn in its category.
  void RefreshEquippedButtons();

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnOpen() override;

 private:
  void OnEquipmentButtonClicked(EquipmentButton& button);
  void OnEquipmentChanged();
  void Subscribe(EquipmentButton& button);
  static EquipmentItemManager* Manager();

  bool firstOpen = true;
};

}  // namespace game
