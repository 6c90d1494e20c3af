#pragma once
#include <optional>
#include <string>
#include <vector>

namespace game {

/// One item type's record inside the profile ("Items" → item-type key). Item managers keep a
/// reference to the record inside the profile and change it in place.
struct ItemSaveData {
  /// Ids of owned items in the order they were acquired; no duplicates.
  std::vector<std::string> OwnedItems;
  /// Equip slots: entry i is the id worn in slot i, or empty (stored as null) for a free slot.
  std::vector<std::optional<std::string>> EquippedItems;

  bool operator==(const ItemSaveData&) const = default;
};

}  // namespace game
