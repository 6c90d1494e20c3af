#pragma once
// How a further item type plugs into the template: item type "Example", one slot, its first item
// as the default. Items are named in the scene by asset name.
#include <string>
#include <string_view>
#include <vector>

#include "game/profile/ItemsManagerTemplate.hpp"

namespace game {

class ExampleItemData;

class ExampleItemManager : public ItemsManagerTemplate {
 public:
  ENGINE_COMPONENT(ExampleItemManager)

  static constexpr const char* kItemType = "Example";

  std::vector<std::string> exampleItemIds;  // as set on the object
  std::vector<const ExampleItemData*> exampleItemData;  // resolved by Init

  void Init(PlayerData& profile);
  /// Null for an unknown id or an item of another kind.
  const ExampleItemData* GetExampleItemData(std::string_view itemId) const;

  void Fields(engine::FieldVisitor& v) override { v("exampleItemData", exampleItemIds); }
};

}  // namespace game
