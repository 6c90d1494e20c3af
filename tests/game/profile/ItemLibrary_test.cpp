/*
 * Parses item descriptions from JSON text, from a temporary folder and from the shipped assets,
 * and checks the resulting objects, error texts and registry contents. FromJson hands back a
 * single item that is inspected directly, while LoadFolder fills a static registry that Find,
 * FindAs and All read afterwards. Because that registry outlives a test, the fixture empties it
 * around each one. The check of the shipped items needs a world with the JSON assets installed
 * before the folder is loaded.
 */
#include "game/profile/ItemLibrary.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "engine/assets/AssetPaths.hpp"
#include "engine/assets/JsonAssets.hpp"
#include "game/profile/EquipmentItemData.hpp"
#include "game/profile/ExampleItemData.hpp"
#include "game/ui/ItemIcons.hpp"
#include "support/TestWorld.hpp"

namespace game {
namespace {

class ItemLibraryTest : public ::testing::Test {
 protected:
  // Clearing before as well as after means that a test neither finds items registered earlier nor
  // leaves its own behind for others.
  ItemLibraryTest() { ItemLibrary::Clear(); }
  ~ItemLibraryTest() override { ItemLibrary::Clear(); }
};

TEST_F(ItemLibraryTest, AFileIsOneItemNamedAfterIt) {
  std::string error;
  auto item = ItemLibrary::FromJson(
      R"({"kind": "Equipment", "Category": "GLOVE", "prettyName": "Mitts", "description": "Warm.",
          "cost": {"Type": "Coins", "Amount": 75},
          "icon": [{"shape": "Circle", "at": [32, 32], "radius": 10, "color": "#FF0000"}]})",
      "glove_mitts", &error);
  ASSERT_NE(item, nullptr) << error;
  const auto* glove = dynamic_cast<const EquipmentItemData*>(item.get());
  ASSERT_NE(glove, nullptr);
  // The JSON holds no id; the second argument supplies it, standing for the file's name without
  // its extension.
  EXPECT_EQ(glove->id, "glove_mitts");
  EXPECT_EQ(glove->Category, EquipmentCategory::GLOVE);
  EXPECT_EQ(glove->cost, CurrencyData(75, "Coins"));
  // The icon's name is the id behind an "item_" prefix, so "glove_mitts" gives "item_glove_mitts".
  EXPECT_EQ(glove->icon.name, "item_glove_mitts");
  ASSERT_EQ(glove->iconDrawing.size(), 1u);

  auto example = ItemLibrary::FromJson(R"({"kind": "Example", "exampleExtraData": "x"})", "ex", &error);
  ASSERT_NE(dynamic_cast<const ExampleItemData*>(example.get()), nullptr) << error;
  // The static_cast relies on the ASSERT just above, which has already proved the dynamic type.
  EXPECT_EQ(static_cast<const ExampleItemData&>(*example).exampleExtraData, "x");
}

TEST_F(ItemLibraryTest, ABrokenFileIsRefusedWithWhatIsWrong) {
  struct Case {
    const char* text;
    // Only a fragment of the expected error, so the wording around it may change. For nested
    // values the fragment is the path, such as icon[0].shape.
    const char* problem;
  } const cases[] = {
      {R"({"kind": "Equipment", "id": "other"})", "differs from the file's name"},
      {R"({"kind": "Hat"})", "unknown kind 'Hat'"},
      {R"({"Category": "HAT"})", "\"kind\""},
      {R"({"kind": "Equipment", "Category": "CAPE"})", "Category"},
      {R"({"kind": "Equipment", "price": 3})", "price"},
      {R"({"kind": "Equipment", "cost": {"Amount": "ten"}})", "cost.Amount"},
      {R"({"kind": "Equipment", "icon": [{"shape": "Star"}]})", "icon[0].shape"},
      {R"([1, 2])", "one JSON object"},
      {R"({"kind": )", "not valid JSON"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(ItemLibrary::FromJson(c.text, "item", &error), nullptr) << c.text;
    EXPECT_NE(error.find(c.problem), std::string::npos) << c.text << " -> " << error;
  }
}

TEST_F(ItemLibraryTest, AFolderLoadsWhatItCanAndNamesTheRest) {
  testing_support::TempFolder folder;
  std::ofstream(folder.path() / "hat_a.json") << R"({"kind": "Equipment", "Category": "HAT"})";
  // The cost is a bare number where an object is expected, so this file is refused. The text file
  // below counts neither as loaded nor as an error, which leaves one of each.
  std::ofstream(folder.path() / "hat_b.json") << R"({"kind": "Equipment", "Category": "HAT", "cost": 5})";
  std::ofstream(folder.path() / "notes.txt") << "not an item";
  std::vector<std::string> errors;
  EXPECT_EQ(ItemLibrary::LoadFolder(folder.path(), &errors), 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("hat_b.json"), std::string::npos) << errors[0];
  EXPECT_NE(ItemLibrary::Find("hat_a"), nullptr);
  EXPECT_EQ(ItemLibrary::Find("hat_b"), nullptr);
}

TEST_F(ItemLibraryTest, TheShippedItemsAreCompleteAndEachHasAnIcon) {
  // The items name the templates of their worn looks, which must exist.
  testing_support::TestWorld world;
  const auto assets = engine::InstallJsonAssets(world.engine());
  std::vector<std::string> errors;
  ItemLibrary::LoadFolder(engine::AssetPaths::Root() / ItemLibrary::kFolder, &errors);
  // The message is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(errors.empty()) << errors.front();
  std::map<EquipmentCategory, int> perCategory;
  int freeBows = 0;
  for (const ItemData* item : ItemLibrary::All()) {
    SCOPED_TRACE(item->id);
    const auto* e = dynamic_cast<const EquipmentItemData*>(item);
    ASSERT_NE(e, nullptr);
    ++perCategory[e->Category];
    EXPECT_FALSE(e->prettyName.empty());
    EXPECT_FALSE(e->description.empty());
    EXPECT_EQ(e->cost.Type, "Coins");
    EXPECT_GE(e->cost.Amount, 0);
    if (e->Category == EquipmentCategory::BOW && e->cost.Amount == 0) ++freeBows;
    // The drawing covers a fair part of its square and leaves the corners clear.
    const auto px = PaintItemIcon(e->iconDrawing, 64);
    int opaque = 0;
    // Starting at 3 and stepping by 4 visits the alpha byte of each pixel. The threshold below is
    // 64 * 64 / 8 = 512 of the 4096 pixels, and px[3] is the alpha of the first corner pixel.
    for (size_t i = 3; i < px.size(); i += 4) opaque += px[i] > 128;
    EXPECT_GT(opaque, 64 * 64 / 8);
    EXPECT_EQ(px[3], 0);
  }
  // These are lower bounds, so adding items does not break the test. A category without items
  // reads as 0 through operator[] and fails.
  EXPECT_GE(perCategory[EquipmentCategory::HAT], 4);
  EXPECT_GE(perCategory[EquipmentCategory::ARMOR], 3);
  EXPECT_GE(perCategory[EquipmentCategory::BOW], 4);
  EXPECT_GE(perCategory[EquipmentCategory::GLOVE], 3);
  EXPECT_GE(perCategory[EquipmentCategory::SHOE], 3);
  EXPECT_EQ(freeBows, 1);  // the default bow, everybody's from the start
  ASSERT_NE(ItemLibrary::FindAs<EquipmentItemData>("hat_cap"), nullptr);
  EXPECT_EQ(ItemLibrary::FindAs<EquipmentItemData>("bow_wood")->Category, EquipmentCategory::BOW);
}

}  // namespace
}  // namespace game
