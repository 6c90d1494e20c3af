/*
 * Tracks which items of one type a player owns and wears, editing the profile's own record in
 * place through savedData. _Init has to run first: it sets the profile pointers, builds the id
 * lookup and brings the record into a usable shape. Until then savedData is null and the methods
 * that need it return early. Changes to ownership or slots edit the record first and then save,
 * directly or by way of the currency charge.
 */
#include "game/profile/ItemsManagerTemplate.hpp"

#include <algorithm>

#include "engine/core/Random.hpp"
#include "game/profile/ItemData.hpp"
#include "game/profile/PlayerData.hpp"

namespace game {

void ItemsManagerTemplate::_Init(PlayerData& profile, std::string itemType, std::vector<const ItemData*> itemsToMap,
                                 std::string_view defaultItemId, int equipCount) {
  playerData = &profile;
  itemType_ = std::move(itemType);
  maxEquipCount = equipCount;
  // The record is fetched before the Owns call below, which answers false while savedData is null.
  savedData = &profile.GetItemData(itemType_);
  allItems.clear();
  itemMap.clear();
  for (const ItemData* item : itemsToMap) {
    if (!item) continue;
    allItems.push_back(item);
    // emplace keeps the first item for a repeated id, while allItems lists both.
    itemMap.emplace(item->id, item);
    item->SetItemManager(this);
  }
  // For a new record with default "cap" and three slots, the steps below give owned ["cap"] and
  // slots ["cap", empty, empty]. A record that already has slots keeps its choices and is only
  // padded.
  ItemSaveData& record = *savedData;
  if (!defaultItemId.empty() && !Owns(defaultItemId)) record.OwnedItems.emplace_back(defaultItemId);
  if (record.EquippedItems.empty())
    record.EquippedItems.push_back(defaultItemId.empty() ? std::nullopt : std::optional<std::string>(defaultItemId));
  while (static_cast<int>(record.EquippedItems.size()) < maxEquipCount) record.EquippedItems.emplace_back();
}

void ItemsManagerTemplate::Save() const {
  if (playerData) playerData->Save();
}

void ItemsManagerTemplate::UnlockItem(const std::string& itemId, bool skipCost) {
  if (!savedData || Owns(itemId)) return;
  const ItemData* item = GetItemData(itemId);
  if (!item) return;
  // Added before the charge, so the save that comes with the charge already includes the item. A
  // price of 150 is passed on as a change of -150.
  savedData->OwnedItems.push_back(itemId);
  if (skipCost)
    Save();
  else
    playerData->ChangeCurrencyBalance_Command(item->cost.Type, -item->cost.Amount);
}

bool ItemsManagerTemplate::Owns(std::string_view itemId) const {
  if (!savedData) return false;
  const auto& owned = savedData->OwnedItems;
  return std::find(owned.begin(), owned.end(), itemId) != owned.end();
}

bool ItemsManagerTemplate::IsEquipped(std::string_view itemId) const {
  if (!savedData) return false;
  for (const std::optional<std::string>& slot : savedData->EquippedItems)
    if (slot && *slot == itemId) return true;
  return false;
}

void ItemsManagerTemplate::EquipItem(const std::optional<std::string>& itemId, int equipIndex) {
  if (!savedData) return;
  auto& slots = savedData->EquippedItems;
  if (static_cast<int>(slots.size()) < maxEquipCount) {
    slots.push_back(itemId);
  } else {
    // With three slots, -1 becomes index 2.
    if (equipIndex == -1) equipIndex = maxEquipCount - 1;
    if (equipIndex < 0 || equipIndex >= static_cast<int>(slots.size())) return;
    slots[static_cast<size_t>(equipIndex)] = itemId;
  }
  Save();
}

void ItemsManagerTemplate::UnequipItem(std::string_view itemId) {
  if (!savedData) return;
  for (std::optional<std::string>& slot : savedData->EquippedItems)
    if (slot && *slot == itemId) {
      // The slot is emptied, not erased, so the others keep their index. Stopping at the first
      // match turns ["a", "b", "a"] into [empty, "b", "a"].
      slot.reset();
      break;
    }
  Save();
}

std::optional<std::string> ItemsManagerTemplate::GetEquippedItem(int index) const {
  if (!savedData || index < 0 || index >= static_cast<int>(savedData->EquippedItems.size())) return std::string();
  return savedData->EquippedItems[static_cast<size_t>(index)];
}

std::string ItemsManagerTemplate::GetRandomItem() const {
  if (allItems.empty()) return {};
  // The count is passed as the upper bound, so this relies on Range leaving that bound out.
  return allItems[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(allItems.size())))]->id;
}

bool ItemsManagerTemplate::CanAfford(std::string_view itemId) const {
  const ItemData* item = GetItemData(itemId);
  return item && playerData && playerData->CanAfford(item->cost);
}

const ItemData* ItemsManagerTemplate::GetItemData(std::string_view itemId) const {
  const auto it = itemMap.find(itemId);
  return it == itemMap.end() ? nullptr : it->second;
}

std::string ItemsManagerTemplate::GetItemAtIndex(int index) const {
  if (allItems.empty()) return {};
  const int n = static_cast<int>(allItems.size());
  // In C++ the remainder of a negative number is zero or negative, hence the added n. With 5
  // items, -1 gives -1, then 4, the last item; 7 gives 2, then 7, then 2 again.
  return allItems[static_cast<size_t>(((index % n) + n) % n)]->id;
}

}  // namespace game
