// The cosmetic collection: ownership from the store, browsing over owned items, random unlocks.
#include "game/profile/CustomizationManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Settings.hpp"
#include "support/TestWorld.hpp"

namespace game {
namespace {

class Customization : public ::testing::Test {
 protected:
  // The instance pointer is static and survives from test to test. Only the first manager to wake
  // reads the store, so a pointer left over would keep this test's manager from loading.
  void SetUp() override {
    engine::Settings::Bind(&settings);
    CustomizationManager::Instance = nullptr;
  }
  void TearDown() override {
    CustomizationManager::Instance = nullptr;
    engine::Settings::Bind(nullptr);
  }
  // The object stays inactive until the items are in the list, because waking is when the manager
  // reads ownership from the store. Store values a test depends on must therefore be set before
  // this call. The world owns the manager, so the reference is good while the fixture lives.
  CustomizationManager& Make(std::vector<std::string> ids) {
    engine::SceneObject* o = world.Create("Customization");
    o->SetActive(false);
    auto* m = o->AddComponent<CustomizationManager>();
    for (auto& id : ids) {
      CustomizationItem item;
      item.id = id;
      m->items.push_back(item);
    }
    o->SetActive(true);
    return *m;
  }

  // Declared before the world and so destroyed after it, which means the store outlasts the scene
  // objects.
  engine::MemorySettings settings;
  testing_support::TestWorld world;
};

TEST_F(Customization, BrowsingSkipsItemsNotOwnedAndWrapsBothWays) {
  settings.SetInt("OwnedItem_B", 2);  // any non-zero value counts as owned
  settings.SetString("ActiveCustomizationItem", "B");
  CustomizationManager& m = Make({"default", "A", "B"});
  // The count is B from the store plus "default", which is owned without a store entry.
  EXPECT_EQ(m.ItemsOwnedCount(), 2);
  EXPECT_EQ(m.ActiveItemId(), "B");
  // B is at position 2 of 3. One step forward wraps to 0; one step back meets A, which isn't
  // owned, and goes on to 0. Both directions end on "default".
  EXPECT_EQ(m.GetNextActiveItem(1)->id, "default");
  EXPECT_EQ(m.GetNextActiveItem(-1)->id, "default");
  EXPECT_EQ(m.ActiveItemId(), "B");  // browsing does not equip
}

TEST_F(Customization, AFreshStoreStartsOnTheDefaultAndAnUnknownActiveIdBrowsesFromTheFirst) {
  CustomizationManager& m = Make({"default", "A"});
  EXPECT_EQ(m.ActiveItemId(), "default");
  EXPECT_TRUE(m.GetActiveItem() && m.GetActiveItem()->IsOwned);
  // Equipping accepts an ID that isn't in the list, which leaves an active ID without an item.
  m.EquipItem("gone");
  EXPECT_EQ(m.GetActiveItem(), nullptr);
  EXPECT_EQ(m.GetNextActiveItem(1)->id, "default");  // from position 0 round to itself
}

TEST_F(Customization, WithNothingOwnedBrowsingEndsEmptyInsteadOfSearchingForEver) {
  CustomizationManager& m = Make({"A", "B"});
  EXPECT_EQ(m.GetNextActiveItem(1), nullptr);
  // An empty list needs its own answer, since wrapping an index by a size of 0 would divide by
  // zero.
  EXPECT_EQ(Make({}).GetNextActiveItem(-1), nullptr);
}

TEST_F(Customization, UnlockRandomOwnsStoresAndEquipsUntilTheCollectionIsComplete) {
  CustomizationManager& m = Make({"default", "A", "B"});
  std::vector<std::string> equipped;
  m.OnItemEquipped = [&](const std::string& id) { equipped.push_back(id); };
  CustomizationItem* first = m.UnlockRandom();
  CustomizationItem* second = m.UnlockRandom();
  ASSERT_TRUE(first && second);
  // The order of the two unlocks is random, so the checks hold for A first as well as for B first.
  EXPECT_NE(first->id, second->id);
  EXPECT_NE(first->id, "default");
  EXPECT_NE(second->id, "default");
  EXPECT_EQ(settings.GetInt("OwnedItem_" + first->id), 1);
  EXPECT_EQ(settings.GetString("ActiveCustomizationItem"), second->id);
  EXPECT_EQ(equipped, (std::vector<std::string>{first->id, second->id}));
  EXPECT_TRUE(m.HasCollectedAllItems());

  const std::string before = settings.GetString("ActiveCustomizationItem");
  // With nothing left to unlock the call gives null, and neither the store nor the callback is
  // touched.
  EXPECT_EQ(m.UnlockRandom(), nullptr);
  EXPECT_EQ(settings.GetString("ActiveCustomizationItem"), before);
  EXPECT_EQ(equipped.size(), 2u);
}

TEST_F(Customization, OnlyTheFirstManagerReadsTheStore) {
  CustomizationManager& first = Make({"default"});
  // Changed after the first manager has read the store, so if the second one read it too, its
  // active ID would be "X".
  settings.SetString("ActiveCustomizationItem", "X");
  CustomizationManager& second = Make({"default", "X"});
  EXPECT_EQ(CustomizationManager::Instance, &first);
  EXPECT_EQ(second.ActiveItemId(), "");
  // Even "default" counts as not owned here, because ownership is filled in by the load that this
  // manager skipped.
  EXPECT_FALSE(second.items[0].IsOwned);
}

}  // namespace
}  // namespace game
