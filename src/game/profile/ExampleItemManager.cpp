/*
 * Resolves the scene's asset names to example items in their listed order and binds them to the
 * profile through the items template; a name without a match is reported and skipped.
 */
#include "game/profile/ExampleItemManager.hpp"

#include <cstdio>

#include "game/profile/ExampleItemData.hpp"
#include "game/profile/ItemLibrary.hpp"

namespace game {

void ExampleItemManager::Init(PlayerData& profile) {
  exampleItemData.clear();
  for (const std::string& name : exampleItemIds) {
    if (const auto* item = ItemLibrary::FindAs<ExampleItemData>(name))
      exampleItemData.push_back(item);
    else
      std::fprintf(stderr, "ExampleItemManager: no example item '%s'\n", name.c_str());
  }
  std::vector<const ItemData*> items(exampleItemData.begin(), exampleItemData.end());
  // The default is the first item that resolved, not the first name listed; its id is empty when
  // none did.
  const std::string defaultId = exampleItemData.empty() ? std::string() : exampleItemData.front()->id;
  _Init(profile, kItemType, std::move(items), defaultId, 1);
}

const ExampleItemData* ExampleItemManager::GetExampleItemData(std::string_view itemId) const {
  return dynamic_cast<const ExampleItemData*>(GetItemData(itemId));
}

}  // namespace game
