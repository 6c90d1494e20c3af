#pragma once
// The generic item manager: for one item type it maps ids to item assets and works on that
// type's record in the profile (owned ids, equip slots), saving the profile after each change.
// A manager does nothing until a subclass binds it to the profile (_Init).
//
// Slots: GetEquippedItem answers "" for an index past the slots and an empty optional for an
// empty slot. Equipping checks neither ownership nor whether the id is worn elsewhere.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"

namespace game {

class ItemData;
class PlayerData;
struct ItemSaveData;

class ItemsManagerTemplate : public engine::Component {
 public:
  ENGINE_COMPONENT(ItemsManagerTemplate)

  /// Number of equip slots (set by the subclass's binding).
  int maxEquipCount = 1;

  const std::string& ItemType() const { return itemType_; }
  bool Bound() const { return savedData != nullptr; }

  /// Owns the id already: nothing (no save). Otherwise adds it to the owned ids and either saves
  /// (skipCost) or charges its price, which saves; the balance may go below zero (the caller
  /// checks CanAfford). An id that names no item is ignored, since nothing could be charged.
  void UnlockItem(const std::string& itemId, bool skipCost);
  bool Owns(std::string_view itemId) const;
  bool IsEquipped(std::string_view itemId) const;
  /// Puts the id (empty: nothing) into slot equipIndex, -1 meaning the last slot, then saves.
  /// An index outside the slots changes nothing and saves nothing.
  void EquipItem(const std::optional<std::string>& itemId, int equipIndex);
  /// Empties the first slot holding the id, then saves (also when none held it).
  void UnequipItem(std::string_view itemId);
  std::optional<std::string> GetEquippedItem(int index) const;
  /// A uniformly chosen item's id; "" when there are none.
  std::string GetRandomItem() const;
  /// False for an id that names no item.
  bool CanAfford(std::string_view itemId) const;
  const ItemData* GetItemData(std::string_view itemId) const;
  const std::vector<const ItemData*>& GetAllItems() const { return allItems; }
  /// The id of item (index mod count); "" when there are none. A negative index counts from the
  /// end (-1 is the last item).
  std::string GetItemAtIndex(int index) const;

  void Fields(engine::FieldVisitor& v) override { v("maxEquipCount", maxEquipCount); }

 protected:
  /// Binds to the profile's record of `itemType` (created when missing), maps the items, makes
  /// the default item owned, puts it in slot 0 of an empty slot list and pads the slots to
  /// maxEquipCount with empties. Saves nothing.
  void _Init(PlayerData& profile, std::string itemType, std::vector<const ItemData*> itemsToMap,
             std::string_view defaultItemId, int equipCount);
  void Save() const;

  std::map<std::string, const ItemData*, std::less<>> itemMap;
  std::vector<const ItemData*> allItems;
  PlayerData* playerData = nullptr;
  /// This type's record inside the profile (the profile outlives the manager).
  ItemSaveData* savedData = nullptr;

 private:
  std::string itemType_;
};

}  // namespace game
