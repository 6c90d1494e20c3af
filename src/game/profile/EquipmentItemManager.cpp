/*
 * Turns asset names into equipment items, hands them to the items template and keeps the worn ids
 * in slots numbered by category. Init has to run first: it resolves the names, binds the profile
 * through _Init and then sorts worn items into their slots. The slots hold ids rather than
 * pointers, so a lookup goes from slot to id to item.
 */
#include "game/profile/EquipmentItemManager.hpp"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "game/profile/EquipmentItemData.hpp"
#include "game/profile/ItemLibrary.hpp"
#include "game/profile/ItemSaveData.hpp"

namespace game {

void EquipmentItemManager::ResolveItems() {
  auto find = [](const std::string& name) {
    const auto* item = ItemLibrary::FindAs<EquipmentItemData>(name);
    if (!item) std::fprintf(stderr, "EquipmentItemManager: no equipment item '%s'\n", name.c_str());
    return item;
  };
  equipmentsData.clear();
  if (equipmentIds.empty()) {
    for (const ItemData* item : ItemLibrary::All())
      if (const auto* e = dynamic_cast<const EquipmentItemData*>(item)) equipmentsData.push_back(e);
    std::stable_sort(equipmentsData.begin(), equipmentsData.end(), [](const auto* a, const auto* b) {
      // The price's currency is not compared: within a category, 100 Gems sorts before 150 Coins.
      return std::tie(a->Category, a->cost.Amount, a->id) < std::tie(b->Category, b->cost.Amount, b->id);
    });
  } else {
    for (const std::string& name : equipmentIds)
      if (const auto* item = find(name)) equipmentsData.push_back(item);
  }
  // The default bow is looked up even when the list leaves it out, and is then put in front, so
  // the default id given to _Init belongs to one of the items passed with it.
  defaultBow = defaultBowId.empty() ? nullptr : find(defaultBowId);
  if (defaultBow && std::find(equipmentsData.begin(), equipmentsData.end(), defaultBow) == equipmentsData.end())
    equipmentsData.insert(equipmentsData.begin(), defaultBow);
}

void EquipmentItemManager::Init(PlayerData& profile) {
  ResolveItems();
  std::vector<const ItemData*> items(equipmentsData.begin(), equipmentsData.end());
  _Init(profile, kItemType, std::move(items), defaultBow ? std::string_view(defaultBow->id) : std::string_view(),
        kEquipmentSlotCount);

  const int slots = static_cast<int>(savedData->EquippedItems.size());
  for (int i = 0; i < slots; ++i) {
    const std::optional<std::string> worn = savedData->EquippedItems[static_cast<size_t>(i)];
    const EquipmentItemData* item = worn ? GetEquipmentItemData(*worn) : nullptr;
    if (!item) continue;
    const int c = static_cast<int>(item->Category);
    // Read before the next call overwrites slot c. With a bow in slot 0 and a hat in slot 2, the
    // bow goes to slot 2 and the hat to slot 0; had slot 2 been empty, slot 0 would be emptied. An
    // item already in its own slot has i equal to c, and both calls write the same id back.
    const EquipmentItemData* previous = GetEquippedItem(item->Category);
    ItemsManagerTemplate::EquipItem(item->id, c);
    ItemsManagerTemplate::EquipItem(previous ? std::optional<std::string>(previous->id) : std::nullopt, i);
  }
}

const EquipmentItemData* EquipmentItemManager::GetEquipmentItemData(std::string_view itemId) const {
  // The cast passes null on and also gives null for an item of another kind.
  return dynamic_cast<const EquipmentItemData*>(GetItemData(itemId));
}

const EquipmentItemData* EquipmentItemManager::GetEquippedItem(EquipmentCategory category) const {
  const std::optional<std::string> id = GetEquippedItem(static_cast<int>(category));
  return id ? GetEquipmentItemData(*id) : nullptr;
}

void EquipmentItemManager::EquipItem(const std::string& itemId) {
  if (const EquipmentItemData* item = GetEquipmentItemData(itemId))
    ItemsManagerTemplate::EquipItem(itemId, static_cast<int>(item->Category));
}

std::vector<std::optional<std::string>> EquipmentItemManager::GetEquippedItems() const {
  // Without savedData the list is empty rather than five empty slots, so check its size before
  // indexing by category.
  return savedData ? savedData->EquippedItems : std::vector<std::optional<std::string>>{};
}

void EquipmentItemManager::Fields(engine::FieldVisitor& v) {
  // The key defaultBow fills the name string; the pointer called defaultBow is set later by
  // ResolveItems.
  v("defaultBow", defaultBowId);
  v("equipmentsData", equipmentIds);
}

}  // namespace game
