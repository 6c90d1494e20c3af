/*
 * Runs the skin collection on top of the settings store. Awake loads the active id and sets the
 * IsOwned flags from the store while counting them; HasCollectedAllItems and GetNextActiveItem
 * then work from these cached values, whereas OwnsItem reads the store. Unlocking updates flag,
 * count and store together and ends in EquipItem, which changes the active id and tells the
 * listener.
 */
#include "game/profile/CustomizationManager.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/Settings.hpp"

namespace game {

void CustomizationManager::Awake() {
  if (Instance) return;
  Instance = this;
  activeItemId_ = LoadActiveItem();
  itemsOwnedCount_ = CalculateItemsOwned();
}

void CustomizationManager::OnDestroy() {
  // A later manager never became Instance, so its end must not clear the pointer to the first one.
  if (Instance == this) Instance = nullptr;
}

std::string CustomizationManager::LoadActiveItem() {
  return engine::Settings::Current().GetString(kActiveItemKey, kDefaultItemId);
}

int CustomizationManager::CalculateItemsOwned() {
  int owned = 0;
  for (CustomizationItem& item : items) {
    item.IsOwned = OwnsItem(item.id);
    if (item.IsOwned) ++owned;
  }
  return owned;
}

bool CustomizationManager::OwnsItem(const std::string& itemId) const {
  if (itemId == kDefaultItemId) return true;
  return engine::Settings::Current().GetInt(kOwnedItemKeyPrefix + itemId, 0) != 0;
}

CustomizationItem* CustomizationManager::GetItemById(const std::string& id) {
  for (CustomizationItem& item : items)
    if (item.id == id) return &item;
  return nullptr;
}

CustomizationItem* CustomizationManager::GetItemByIndex(int index) {
  if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
  return &items[static_cast<size_t>(index)];
}

CustomizationItem* CustomizationManager::GetRandomItem() {
  if (items.empty()) return nullptr;
  return &items[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
}

void CustomizationManager::EquipItem(const std::string& customizationItemId) {
  activeItemId_ = customizationItemId;
  engine::Settings::Current().SetString(kActiveItemKey, customizationItemId);
  // Called last, so a listener that asks for the active item already gets the new one.
  if (OnItemEquipped) OnItemEquipped(customizationItemId);
}

CustomizationItem* CustomizationManager::UnlockRandom() {
  if (HasCollectedAllItems()) return nullptr;
  // The count can disagree with the flags (two items of one id); never draw for ever.
  bool anyLeft = false;
  for (const CustomizationItem& item : items) anyLeft = anyLeft || !item.IsOwned;
  if (!anyLeft) return nullptr;
  // Drawing again until an unowned item comes up gives the unowned items equal chances; the check
  // above ensures that there is one to find.
  CustomizationItem* item = GetRandomItem();
  while (item->IsOwned) item = GetRandomItem();
  ++itemsOwnedCount_;
  engine::Settings::Current().SetInt(kOwnedItemKeyPrefix + item->id, 1);
  item->IsOwned = true;
  EquipItem(item->id);
  return item;
}

CustomizationItem* CustomizationManager::GetNextActiveItem(int direction) {
  const int n = static_cast<int>(items.size());
  int a = 0;
  // An active id that matches no item leaves a at 0; if several items share the id, the last one
  // counts.
  for (int i = 0; i < n; ++i)
    if (items[static_cast<size_t>(i)].id == activeItemId_) a = i;
  // One lap at most: a collection without an owned item would otherwise be searched for ever.
  for (int step = 0; step < n; ++step) {
    // Stepping before testing means the active item is looked at last: with n = 3, a = 2 and
    // direction +1 the visits are 0, 1, 2. It is returned when it is the only owned one.
    a += direction;
    if (a < 0) a = n - 1;
    if (a >= n) a = 0;
    if (items[static_cast<size_t>(a)].IsOwned) return &items[static_cast<size_t>(a)];
  }
  return nullptr;
}

}  // namespace game
