#pragma once
// The equipment: item type "Equipment", five slots (one per EquipmentCategory, the category being
// the slot index) and a default bow every player owns. The game controller binds it once at
// start; binding then moves every worn item into its category's slot (one pass, see Init).
//
// Items are named in the scene by asset name: `defaultBow`, and `equipmentsData` (left empty:
// every equipment item of assets/items, by category, then price, then id). Names that match no
// equipment item are reported once at Init and left out.
#include <string>
#include <string_view>
#include <vector>

#include "game/profile/EquipmentCategory.hpp"
#include "game/profile/ItemsManagerTemplate.hpp"

namespace game {

class EquipmentItemData;

class EquipmentItemManager : public ItemsManagerTemplate {
 public:
  ENGINE_COMPONENT(EquipmentItemManager)

  static constexpr const char* kItemType = "Equipment";

  // As set on the object: asset names.
  std::string defaultBowId;
  std::vector<std::string> equipmentIds;
  // Resolved from the names by Init.
  const EquipmentItemData* defaultBow = nullptr;
  std::vector<const EquipmentItemData*> equipmentsData;

  /// Resolves the items, binds to the profile (_Init with the default bow and five slots), then
  /// one pass over the slots in order: an item worn in slot i of category c goes to slot c and
  /// what was worn in slot c comes to slot i (each move saves). A slot is not revisited after a
  /// swap, so an item swapped back into an earlier slot stays there until the next start.
  void Init(PlayerData& profile);

  const EquipmentItemData* GetEquipmentItemData(std::string_view itemId) const;
  /// The item worn in that category's slot; null when the slot is empty or out of range.
  const EquipmentItemData* GetEquippedItem(EquipmentCategory category) const;
  using ItemsManagerTemplate::GetEquippedItem;
  /// Puts an equipment item into its category's slot; nothing for another id.
  void EquipItem(const std::string& itemId);
  using ItemsManagerTemplate::EquipItem;
  std::vector<std::optional<std::string>> GetEquippedItems() const;

  void Fields(engine::FieldVisitor& v) override;

 private:
  void ResolveItems();
};

}  // namespace game
