/*
 * Finds the manager that handles an item and names the item's fields for loading.
 */
#include "game/profile/ItemData.hpp"

#include "game/flow/GameManager.hpp"
#include "game/profile/EquipmentItemData.hpp"
#include "game/profile/EquipmentItemManager.hpp"

namespace game {

ItemsManagerTemplate* ItemData::ItemManager() const {
  if (ItemsManagerTemplate* cached = _itemManager.get()) return cached;
  GameManager* gm = GameManager::Instance;
  // Only equipment can find its manager this way; another kind has one only after SetItemManager.
  if (!gm || !dynamic_cast<const EquipmentItemData*>(this)) return nullptr;
  // The cache is mutable because items are shared as const pointers.
  _itemManager = gm->equipmentManager.get();
  return _itemManager.get();
}

void ItemData::SetItemManager(ItemsManagerTemplate* manager) const { _itemManager = manager; }

void ItemData::Fields(engine::FieldVisitor& v) {
  v("id", id);
  v("prettyName", prettyName);
  v("description", description);
  v("cost", cost);
  v("prefab", prefab);
  v("icon", iconDrawing);
}

}  // namespace game
