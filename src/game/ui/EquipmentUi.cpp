/*
 * Fills the equipment screen from the equipment manager and routes button presses to the item
 * pop-up. Awake ties the slot buttons to their categories and subscribes them; OnOpen then redraws
 * the grid and the slots from the manager's current state. The pop-up reports changes back through
 * three delegates, which all lead to OnEquipmentChanged. Slot and grid buttons share one press
 * handler, which goes by the item the pressed button holds.
 */
#include "game/ui/EquipmentUi.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Template.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/MenuScene.hpp"
#include "game/profile/EquipmentItemData.hpp"
#include "game/profile/EquipmentItemManager.hpp"
#include "game/ui/ButtonBinding.hpp"
#include "game/ui/EquipmentButton.hpp"
#include "game/ui/EquipmentPopupUi.hpp"
#include "game/ui/GameUi.hpp"
#include "game/ui/NavBarUi.hpp"

namespace game {

EquipmentItemManager* EquipmentUi::Manager() {
  GameManager* gm = GameManager::Instance;
  return gm ? gm->equipmentManager.get() : nullptr;
}

void EquipmentUi::Awake() {
  equipedButtons = {{EquipmentCategory::HAT, hatButton},
                    {EquipmentCategory::ARMOR, armorButton},
                    {EquipmentCategory::BOW, bowButton},
                    {EquipmentCategory::GLOVE, gloveButton},
                    {EquipmentCategory::SHOE, shoeButton}};
  for (auto& [category, button] : equipedButtons)
    if (button) Subscribe(*button);
  BindClick<&EquipmentUi::_OnReturnClicked>(returnButton, this);
  equipmentButtons.reserve(32);
}

// Appends a handler, so it must run once per button; a second call would handle each press twice.
// The captured Ref is tested on each press because the button may outlive this screen.
void EquipmentUi::Subscribe(EquipmentButton& button) {
  engine::Ref<EquipmentUi> self(this);
  button.OnPressed.push_back([self](EquipmentButton& pressed) {
    if (self) self->OnEquipmentButtonClicked(pressed);
  });
}

void EquipmentUi::OnOpen() {
  // The flag is cleared only once the pop-up exists, so a failed attempt is repeated on the next
  // open, while a successful one never adds the delegates twice.
  if (firstOpen && gameUi) {
    if (EquipmentPopupUi* popup = gameUi->equipmentPopupUi()) {
      firstOpen = false;
      engine::Ref<EquipmentUi> self(this);
      auto refresh = [self] {
        if (self) self->OnEquipmentChanged();
      };
      popup->OnEquippedDelegate.push_back(refresh);
      popup->OnUnequippedDelegate.push_back(refresh);
      popup->OnUpgradedDelegate.push_back(refresh);
    }
  }
  PopulateEquipmentButtons();
  RefreshEquippedButtons();
}

void EquipmentUi::PopulateEquipmentButtons() {
  EquipmentItemManager* manager = Manager();
  const engine::Template* prefab = equipmentButtonPrefab.get();
  if (!manager || !equipmentButtonsContainer) return;
  const auto& items = manager->GetAllItems();
  for (size_t i = 0; i < items.size(); ++i) {
    // An item of another type becomes null here; its button still takes the place, and
    // OnEquipmentButtonClicked ignores it.
    const auto* item = dynamic_cast<const EquipmentItemData*>(items[i]);
    // A place is filled when the grid is too short or when the button that stood there is gone.
    if (i >= equipmentButtons.size() || !equipmentButtons[i]) {
      if (!prefab) return;
      engine::Transform* parent = equipmentButtonsContainer.get();
      engine::SceneObject* obj = engine::Instantiate(*prefab, parent->position(), parent->rotation(), parent);
      auto* button = obj ? obj->GetComponent<EquipmentButton>() : nullptr;
      // Stopping instead of skipping keeps button i paired with item i.
      if (!button) return;
      Subscribe(*button);
      if (i < equipmentButtons.size())
        equipmentButtons[i] = button;
      else
        equipmentButtons.emplace_back(button);
    }
    equipmentButtons[i]->Init(item);
  }
}

void EquipmentUi::RefreshEquippedButtons() {
  EquipmentItemManager* manager = Manager();
  // Without a manager the slots are given null, so they do not keep showing an earlier item.
  for (auto& [category, button] : equipedButtons)
    if (button) button->Init(manager ? manager->GetEquippedItem(category) : nullptr);
}

void EquipmentUi::OnEquipmentButtonClicked(EquipmentButton& button) {
  const EquipmentItemData* item = button.EquipmentData();
  if (!item) return;
  AudioManager::PlayButtonClick();
  if (EquipmentPopupUi* popup = gameUi ? gameUi->equipmentPopupUi() : nullptr) popup->Init(item);
}

void EquipmentUi::OnEquipmentChanged() {
  RefreshEquippedButtons();
  PopulateEquipmentButtons();
  if (MenuScene::Instance) MenuScene::Instance->UpdateCharacterCustomizations();
}

void EquipmentUi::_OnReturnClicked() {
  if (NavBarUi* nav = gameUi ? gameUi->navBarUi() : nullptr) nav->_OnMainClicked();
}

void EquipmentUi::Fields(engine::FieldVisitor& v) {
  BaseScreenUi::Fields(v);
  v("equipmentButtonPrefab", equipmentButtonPrefab);
  v("equipmentButtonsContainer", equipmentButtonsContainer);
  v("hatButton", hatButton);
  v("bowButton", bowButton);
  v("armorButton", armorButton);
  v("gloveButton", gloveButton);
  v("shoeButton", shoeButton);
  v("returnButton", returnButton);
}

}  // namespace game
