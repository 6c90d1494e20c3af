/*
 * Shows one item according to ownership and passes clicks on. Init reads the ownership once, so it
 * must be called again after the item is gained. A click hands the button itself to the OnPressed
 * subscribers, which can get the item from EquipmentData.
 */
#include "game/ui/EquipmentButton.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/profile/EquipmentItemData.hpp"
#include "game/profile/ItemsManagerTemplate.hpp"

namespace game {

void EquipmentButton::Awake() {
  auto* button = gameObject().GetComponent<engine::Button>();
  if (!button) return;
  engine::Ref<EquipmentButton> self(this);
  button->onClick.push_back([self] {
    if (self) self->_OnClick();
  });
}

void EquipmentButton::Init(const EquipmentItemData* equipment) {
  equipmentData_ = equipment;
  if (!equipment) {
    if (mainIcon) mainIcon->gameObject().SetActive(false);
    return;
  }
  const ItemsManagerTemplate* manager = equipment->ItemManager();
  // An item without a manager counts as not owned and shows the question mark.
  const bool owned = manager && manager->Owns(equipment->id);
  if (mainIcon) mainIcon->gameObject().SetActive(owned);
  if (questionMark) questionMark->SetActive(!owned);
  // The sprite is set even while the icon is hidden.
  if (mainIcon) mainIcon->sprite = equipment->icon;
}

void EquipmentButton::_OnClick() {
  if (OnPressed.empty()) return;
  const std::vector<PressedCallback> copy = OnPressed;  // a listener may subscribe while called
  for (const auto& cb : copy)
    if (cb) cb(*this);
}

void EquipmentButton::Fields(engine::FieldVisitor& v) {
  v("mainIcon", mainIcon);
  v("questionMark", questionMark);
}

}  // namespace game
