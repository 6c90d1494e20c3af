#pragma once
// An item the player can own and wear: a data asset (assets/items/NAME.json, one item per file;
// its id is the file's name). Items are loaded once and shared for the whole run (ItemLibrary);
// managers and screens hold them as const pointers.
#include <string>
#include <vector>

#include "engine/core/Fields.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Sprite.hpp"
#include "game/profile/CurrencyData.hpp"
#include "game/profile/ItemIcon.hpp"

namespace game {

class ItemsManagerTemplate;

class ItemData {
 public:
  virtual ~ItemData() = default;

  std::string id;           // used in the profile; always the asset's name
  std::string prettyName;   // shown as it stands
  std::string description;  // shown as it stands
  CurrencyData cost;
  /// The sprite "item_<id>", painted from iconDrawing when a renderer starts.
  engine::Sprite icon;
  /// What a figure wears for this item (empty: nothing is attached).
  engine::TemplateRef prefab;
  std::vector<IconShape> iconDrawing;  // "icon" in files

  /// The manager of this item's kind: the cached one, else (for equipment) the game
  /// controller's equipment manager, else null.
  ItemsManagerTemplate* ItemManager() const;
  void SetItemManager(ItemsManagerTemplate* manager) const;

  /// The item kind's name in files ("kind"): "Equipment", "Example".
  virtual const char* Kind() const = 0;
  virtual void Fields(engine::FieldVisitor& v);

  static std::string IconSpriteName(const std::string& itemId) { return "item_" + itemId; }

 private:
  mutable engine::Ref<ItemsManagerTemplate> _itemManager;
};

}  // namespace game
