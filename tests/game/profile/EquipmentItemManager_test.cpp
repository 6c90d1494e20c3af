/*
 * Runs equipment managers against a player profile kept in an in-memory store and checks worn
 * slots, ownership, balance and the number of saves. The order matters: items go into the library
 * first, then a profile is loaded, fresh or from JSON, and then Init binds a manager to it, moves
 * worn items into their category slots and writes the result back. The library is shared by the
 * whole process, so the fixture clears it around each test. Counting saves tells a call that was
 * ignored from one that stored the profile.
 */
#include "game/profile/EquipmentItemManager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Settings.hpp"
#include "game/flow/GameManager.hpp"
#include "game/profile/EquipmentItemData.hpp"
#include "game/profile/ExampleItemData.hpp"
#include "game/profile/ExampleItemManager.hpp"
#include "game/profile/ItemLibrary.hpp"
#include "game/profile/PlayerData.hpp"
#include "support/TestWorld.hpp"

namespace game {
namespace {

using Slots = std::vector<std::optional<std::string>>;
// Marks an empty slot in the expected lists, whose order is hat, armor, bow, glove, shoe.
constexpr std::nullopt_t _ = std::nullopt;

// The library takes ownership of the item; the pointer returned is only for looking at it and ends
// with the next Clear.
const ItemData* AddEquipment(const std::string& id, EquipmentCategory category, int price) {
  auto item = std::make_unique<EquipmentItemData>();
  item->id = id;
  item->Category = category;
  item->cost = CurrencyData(price, "Coins");
  return ItemLibrary::Add(std::move(item));
}

class EquipmentTest : public ::testing::Test {
 protected:
  // One item per category, so each slot has exactly one candidate. Clearing first removes whatever
  // an earlier test registered.
  EquipmentTest() {
    ItemLibrary::Clear();
    AddEquipment("hat", EquipmentCategory::HAT, 100);
    AddEquipment("vest", EquipmentCategory::ARMOR, 200);
    AddEquipment("bow", EquipmentCategory::BOW, 0);
    AddEquipment("glove", EquipmentCategory::GLOVE, 50);
    AddEquipment("shoe", EquipmentCategory::SHOE, 80);
  }
  ~EquipmentTest() override { ItemLibrary::Clear(); }

  // A given JSON text is put into slot 0 before loading; without one the store is left as it is.
  // The clock is fixed at tick 1, so a new profile doesn't depend on the time of the run. The
  // profile is handed a pointer to `store`, which the fixture keeps alive longer.
  PlayerData Load(const std::string& stored = "") {
    if (!stored.empty()) PlayerData::Debug_SavePlayerJSON(0, stored, &store);
    return PlayerData::LoadPlayerData(0, {.settings = &store, .utcNowTicks = [] { return std::int64_t{1}; }, .random = {}});
  }
  // Init reads the default bow and the ID list, so both are set before it. The manager works on
  // the caller's profile and not on a copy, so the profile must live as long as the manager is
  // used.
  EquipmentItemManager& Manager(PlayerData& profile) {
    auto* m = world.Create("Equipment")->AddComponent<EquipmentItemManager>();
    m->defaultBowId = "bow";
    m->equipmentIds = {"hat", "vest", "bow", "glove", "shoe"};
    m->Init(profile);
    return *m;
  }
  // Both arguments are JSON arrays pasted in as text. The balance of 120 lies between the prices
  // of the hat, 100, and the vest, 200, which the affordability checks rely on.
  static std::string Profile(const std::string& owned, const std::string& equipped) {
    return R"({"InstallDate":5,"LevelProgress":2,"ControlType":"Joystick","Currencies":{"Coins":120},)"
           R"("Items":{"Equipment":{"OwnedItems":)" + owned + R"(,"EquippedItems":)" + equipped + "}}}";
  }

  testing_support::TestWorld world;
  engine::MemorySettings store;
};

TEST_F(EquipmentTest, BindingMovesEveryWornItemIntoItsCategorySlotInOnePass) {
  struct Case {
    const char* name;
    std::string stored;  // empty: no profile yet
    Slots after;
  };
  // In "shoe in slot 0" the shoe changes places with the empty slot 4. A worn list of one entry
  // grows to five slots. The default bow is put on for a new profile only: the stored profiles
  // that own a bow without wearing it keep that slot empty. An ID the library doesn't know has no
  // category to move to and stays where it is.
  const Case cases[] = {
      {"new profile", "", {_, _, "bow", _, _}},
      {"shoe in slot 0", Profile(R"(["bow","shoe"])", R"(["shoe",null,null,null,null])"), {_, _, _, _, "shoe"}},
      // The glove swapped into slot 0 is not visited again, so it stays there until next start.
      {"bow in 0, glove in 2", Profile(R"(["bow","glove"])", R"(["bow",null,"glove",null,null])"),
       {"glove", _, "bow", _, _}},
      {"short list padded", Profile(R"(["bow","hat"])", R"(["hat"])"), {"hat", _, _, _, _}},
      {"unknown id left alone", Profile(R"(["bow"])", R"(["gone",null,"bow",null,null])"), {"gone", _, "bow", _, _}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the new profile case, or one added after the others, could load what an earlier
    // case stored.
    store.DeleteAll();
    PlayerData profile = Load(c.stored);
    EquipmentItemManager& m = Manager(profile);
    EXPECT_EQ(m.GetEquippedItems(), c.after);
    EXPECT_TRUE(m.Owns("bow"));
    // What the pass left is what the store holds.
    EXPECT_EQ(store.GetString(PlayerData::StoreKeyForSlot(0)), profile.Debug_GetRawJSON());
  }
}

TEST_F(EquipmentTest, ANewProfileIsStoredWithTheDefaultBowOwnedAndWorn) {
  PlayerData profile = Load();
  // Loading alone writes nothing; the first save comes from binding the manager.
  EXPECT_FALSE(store.HasKey(PlayerData::StoreKeyForSlot(0)));
  Manager(profile);
  const std::string stored = store.GetString(PlayerData::StoreKeyForSlot(0));
  EXPECT_NE(stored.find(R"("Items":{"Equipment":{"OwnedItems":["bow"],"EquippedItems":[null,null,"bow",null,null]}})"),
            std::string::npos)
      << stored;
}

TEST_F(EquipmentTest, UnlockingChargesOnceAndAnOwnedItemSavesNothing) {
  PlayerData profile = Load(Profile(R"(["bow","hat"])", R"([null,null,"bow",null,null])"));
  EquipmentItemManager& m = Manager(profile);
  // Read after binding, because Init saves too and would be counted otherwise.
  const int saves = store.saves;
  m.UnlockItem("hat", false);
  EXPECT_EQ(store.saves, saves);
  EXPECT_EQ(profile.GetCurrencyAmount("Coins"), 120);

  m.UnlockItem("vest", false);  // 200 over a balance of 120: the caller's check, not ours
  EXPECT_EQ(profile.GetCurrencyAmount("Coins"), -80);
  EXPECT_EQ(profile.GetItemData("Equipment").OwnedItems, (std::vector<std::string>{"bow", "hat", "vest"}));
  EXPECT_EQ(store.saves, saves + 1);

  // With true the item is free: the shoe costs 80, yet the balance stays at -80.
  m.UnlockItem("shoe", true);
  EXPECT_EQ(profile.GetCurrencyAmount("Coins"), -80);
  EXPECT_TRUE(m.Owns("shoe"));
  EXPECT_EQ(store.saves, saves + 2);

  m.UnlockItem("nothing", true);  // names no item
  EXPECT_FALSE(m.Owns("nothing"));
  EXPECT_EQ(store.saves, saves + 2);
}

TEST_F(EquipmentTest, SlotsAnswerByIndexAndCategory) {
  PlayerData profile = Load(Profile(R"(["bow","hat"])", R"(["hat",null,"bow",null,null])"));
  EquipmentItemManager& m = Manager(profile);
  // An index outside the slots gives an empty string, while an empty slot inside them gives no
  // value. Callers can tell the two apart, so they must not be merged.
  EXPECT_EQ(m.GetEquippedItem(7), std::optional<std::string>(""));
  EXPECT_EQ(m.GetEquippedItem(-1), std::optional<std::string>(""));
  EXPECT_EQ(m.GetEquippedItem(1), std::nullopt);
  EXPECT_EQ(m.GetEquippedItem(EquipmentCategory::HAT), m.GetItemData("hat"));
  EXPECT_EQ(m.GetEquippedItem(EquipmentCategory::SHOE), nullptr);
  EXPECT_EQ(m.GetItemAtIndex(6), "vest");  // 6 mod 5 = item 1
  EXPECT_TRUE(m.IsEquipped("bow"));
  // The balance is 120: enough for the hat at 100, too little for the vest at 200. An unknown ID
  // counts as not affordable.
  EXPECT_TRUE(m.CanAfford("hat"));
  EXPECT_FALSE(m.CanAfford("vest"));
  EXPECT_FALSE(m.CanAfford("nothing"));
  EXPECT_EQ(m.GetEquipmentItemData("nothing"), nullptr);

  const int saves = store.saves;
  m.EquipItem("glove");  // into the glove slot, ownership unchecked
  m.EquipItem("nothing");
  EXPECT_EQ(m.GetEquippedItems(), (Slots{"hat", _, "bow", "glove", _}));
  m.UnequipItem("shoe");  // not worn: still saved
  m.UnequipItem("hat");
  // The qualified name picks the base version that takes a slot number. It puts the item where it
  // is told, without looking at the category.
  m.ItemsManagerTemplate::EquipItem("shoe", -1);  // -1: the last slot
  m.ItemsManagerTemplate::EquipItem("shoe", 9);   // outside the slots: nothing
  EXPECT_EQ(m.GetEquippedItems(), (Slots{_, _, "bow", "glove", "shoe"}));
  // Four of the six calls save: the glove, both removals and the shoe at -1. The unknown item and
  // slot 9 are dropped before saving.
  EXPECT_EQ(store.saves, saves + 4);
}

TEST_F(EquipmentTest, EveryItemKnowsItsManagerOnceBound) {
  PlayerData profile = Load();
  EquipmentItemManager& m = Manager(profile);
  EXPECT_EQ(ItemLibrary::Find("hat")->ItemManager(), &m);  // cached when bound
  EXPECT_EQ(m.GetAllItems().size(), 5u);
}

// The hats come out as 10, 100, 900, although "crown" was registered before "beanie" and both
// after "hat", so the order is sorted and not that of registration.
TEST_F(EquipmentTest, WithoutAListTheManagerTakesEveryEquipmentItemByCategoryThenPrice) {
  AddEquipment("crown", EquipmentCategory::HAT, 900);
  AddEquipment("beanie", EquipmentCategory::HAT, 10);
  PlayerData profile = Load();
  auto* m = world.Create("Equipment")->AddComponent<EquipmentItemManager>();
  m->defaultBowId = "bow";
  m->Init(profile);
  std::vector<std::string> ids;
  for (const ItemData* item : m->GetAllItems()) ids.push_back(item->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"beanie", "hat", "crown", "vest", "bow", "glove", "shoe"}));
}

TEST_F(EquipmentTest, TheExampleTypeHasOneSlotAndItsFirstItemAsDefault) {
  for (const char* id : {"flag", "banner"}) {
    auto item = std::make_unique<ExampleItemData>();
    item->id = id;
    ItemLibrary::Add(std::move(item));
  }
  PlayerData profile = Load();
  auto* m = world.Create("Examples")->AddComponent<ExampleItemManager>();
  m->exampleItemIds = {"flag", "banner", "hat"};  // "hat" is no example item: left out
  m->Init(profile);
  EXPECT_EQ(m->ItemType(), "Example");
  // The first ID of the list becomes owned and fills the only slot, as the default bow does for
  // equipment.
  EXPECT_EQ(profile.GetItemData("Example").EquippedItems, (Slots{"flag"}));
  EXPECT_EQ(profile.GetItemData("Example").OwnedItems, (std::vector<std::string>{"flag"}));
  EXPECT_NE(m->GetExampleItemData("banner"), nullptr);
  // "hat" is in the library but of another item type, so this manager answers null for it.
  EXPECT_EQ(m->GetExampleItemData("hat"), nullptr);
  m->ItemsManagerTemplate::EquipItem("banner", 0);
  EXPECT_EQ(m->GetEquippedItem(0), std::optional<std::string>("banner"));
}

}  // namespace
}  // namespace game
