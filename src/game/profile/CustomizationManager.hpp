#pragma once
// A self-contained skin collection, kept outside the player profile: the active item and the
// ownership flags live in the settings store ("ActiveCustomizationItem", "OwnedItem_" + id) and
// are written the moment they change. The item "default" is always owned.
//
// The first manager created becomes Instance and reads the store once; later ones stay
// uninitialised.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/profile/CustomizationItem.hpp"

namespace game {

class CustomizationManager : public engine::Component {
 public:
  ENGINE_COMPONENT(CustomizationManager)

  static constexpr const char* kActiveItemKey = "ActiveCustomizationItem";
  static constexpr const char* kOwnedItemKeyPrefix = "OwnedItem_";
  static constexpr const char* kDefaultItemId = "default";

  static inline CustomizationManager* Instance = nullptr;

  std::vector<CustomizationItem> items;
  /// Raised with the id whenever an item becomes active.
  std::function<void(const std::string&)> OnItemEquipped;

  const std::string& ActiveItemId() const { return activeItemId_; }
  int ItemsOwnedCount() const { return itemsOwnedCount_; }

  static std::string LoadActiveItem();
  bool OwnsItem(const std::string& itemId) const;
  /// The first item with that id; null when there is none.
  CustomizationItem* GetItemById(const std::string& id);
  CustomizationItem* GetItemByIndex(int index);
  CustomizationItem* GetActiveItem() { return GetItemById(activeItemId_); }
  /// A uniformly drawn item; null for an empty collection.
  CustomizationItem* GetRandomItem();
  /// Makes the item active and stores it; ownership is not checked.
  void EquipItem(const std::string& customizationItemId);
  /// Owns, stores and equips a random item not yet owned; null when the collection is complete.
  CustomizationItem* UnlockRandom();
  bool HasCollectedAllItems() const { return itemsOwnedCount_ >= static_cast<int>(items.size()); }
  /// The next owned item from the active one in `direction` (+1 or -1), wrapping at both ends;
  /// the active item is not changed. Null when no item is owned.
  CustomizationItem* GetNextActiveItem(int direction);

  void Awake() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override { v("items", items); }

 private:
  int CalculateItemsOwned();

  std::string activeItemId_;
  int itemsOwnedCount_ = 0;
};

}  // namespace game
