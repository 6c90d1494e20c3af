/*
 * Runs player profiles against an in-memory store, a settable clock and a fixed random draw, so
 * that the stored JSON can be compared byte for byte. Loading reads the text under the profile's
 * key, fills in what is missing or starts a new profile, and leaves that key alone; commands and
 * Save write the whole profile back. Text that cannot be read is copied to a backup key first. The
 * fixture owns the store and lends it to the profiles by pointer, and counts of saves and heap
 * blocks check when and how writing happens.
 */
#include "game/profile/PlayerData.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Settings.hpp"
#include "platform/RecordingClipboard.hpp"
#include "support/CountingNew.hpp"

namespace game {
namespace {

using namespace std::string_literals;

constexpr std::int64_t kT = 638'000'000'000'000'000;  // a moment in 2022, in UTC ticks
// The number is the profile's index passed to LoadPlayerData; index 3 gives
// "PlayerData_3.PlayerData".
const std::string kKey = "PlayerData_0.PlayerData";
const std::string kBackupKey = "PlayerData_0.PlayerData.corrupt";

// A word that is not in the list yields the list's size, an index past its end, so callers must
// pass words the generator really holds.
int IndexOf(std::string_view word, const auto& list) {
  return static_cast<int>(std::find(list.begin(), list.end(), word) - list.begin());
}

class PlayerDataTest : public ::testing::Test {
 protected:
  // The clock lambda reads the member at each call, so a test can change now after loading and the
  // profile sees the new time.
  PlayerDataServices Services() {
    return {.settings = &store,
            .utcNowTicks = [this] { return now; },
            // Adjectives are drawn from 203 entries, nouns from 225: always "brave otter".
            .random = [](int, int hi) {
              // The upper bound alone tells the two draws apart. If the number of adjectives
              // changed, the adjective draw would be answered with a noun's index and the expected
              // name would no longer match.
              return hi == 203 ? IndexOf("brave", RandomNameGenerator::adjectives)
                               : IndexOf("otter", RandomNameGenerator::nouns);
            }};
  }
  PlayerData Load() { return PlayerData::LoadPlayerData(0, Services()); }
  // Writing the raw text counts as one save in the store, which tests that check store.saves have
  // to include.
  PlayerData LoadFrom(const std::string& text) {
    PlayerData::Debug_SavePlayerJSON(0, text, &store);
    return Load();
  }
  // The fallback text keeps an absent key distinct from a key that holds an empty string.
  std::string Stored() const { return store.GetString(kKey, "<absent>"); }

  engine::MemorySettings store;
  std::int64_t now = kT;
};

// The exact text of a fresh profile. The order of the members is part of the expectation, since
// comparisons are made on the whole string.
const std::string kNewProfile =
    R"({"Name":"brave otter","InstallDate":638000000000000000,"LevelProgress":0,"ControlType":"Joystick",)"
    R"("Currencies":{"Coins":0,"Gems":0,"Trophies":0},"Items":{},)"
    R"("Records":{"maxDamage":0,"maxCrits":0,"maxHitCombos":0}})";

TEST_F(PlayerDataTest, NewProfileIsCompleteAndUnsavedUntilTheFirstSave) {
  PlayerData p = Load();
  EXPECT_EQ(p.Name, "brave otter");
  EXPECT_EQ(p.InstallDate, kT);
  EXPECT_EQ(p.LevelProgress, 0);
  EXPECT_EQ(p.ControlType, "Joystick");
  EXPECT_EQ(p.Currencies, (OrderedMap<std::int32_t>{{"Coins", 0}, {"Gems", 0}, {"Trophies", 0}}));
  EXPECT_TRUE(p.Items.empty());
  EXPECT_EQ(p.Records, MatchRecords{});
  // Loading alone must not create the key, even though the profile is already complete in memory.
  EXPECT_FALSE(store.HasKey(kKey));
  EXPECT_EQ(store.saves, 0);

  p.Save();
  EXPECT_EQ(Stored(), kNewProfile);
  EXPECT_EQ(store.saves, 1);

  // Once the equipment manager has given the default bow, the record sits inside "Items".
  ItemSaveData& equipment = p.GetItemData("Equipment");
  // The returned reference points into the profile, so these edits change it directly but reach
  // the store only with the Save below.
  equipment.OwnedItems = {"B"};
  // An empty slot is nullopt and is written as null, so the bow keeps its third position among the
  // five.
  equipment.EquippedItems = {std::nullopt, std::nullopt, "B", std::nullopt, std::nullopt};
  p.Save();
  EXPECT_EQ(Stored(),
            R"({"Name":"brave otter","InstallDate":638000000000000000,"LevelProgress":0,"ControlType":"Joystick",)"
            R"("Currencies":{"Coins":0,"Gems":0,"Trophies":0},)"
            R"("Items":{"Equipment":{"OwnedItems":["B"],"EquippedItems":[null,null,"B",null,null]}},)"
            R"("Records":{"maxDamage":0,"maxCrits":0,"maxHitCombos":0}})");
}

TEST_F(PlayerDataTest, EmptyObjectOrAbsentKeyGivesANewProfile) {
  // Whitespace around and inside the empty object must make no difference.
  for (const char* text : {"{}", " \n{ \t}\r\n"}) {
    PlayerData p = LoadFrom(text);
    p.Save();
    EXPECT_EQ(Stored(), kNewProfile) << text;
  }
  // Nothing has been stored under index 3, so this covers the absent key, while the loop above
  // covered the empty object.
  PlayerData other = PlayerData::LoadPlayerData(3, Services());
  other.Save();
  EXPECT_TRUE(store.HasKey("PlayerData_3.PlayerData"));
}

TEST_F(PlayerDataTest, StoredTextsRoundTripByteForByte) {
  // Each text must come back unchanged, including the order of map entries: in the second one the
  // odd currency stands before Coins and has to stay there.
  const std::string texts[] = {
      R"({"Name":"Ann","InstallDate":5,"LevelProgress":12,"ControlType":"Tap",)"
      R"("Currencies":{"Coins":-30,"Gems":7,"Trophies":2147483647},)"
      R"("Items":{"Equipment":{"OwnedItems":["B","H"],"EquippedItems":["H",null,"B",null,null]},)"
      R"("Example":{"OwnedItems":[],"EquippedItems":[]}},)"
      R"("Records":{"maxDamage":120,"maxCrits":-1,"maxHitCombos":9}})",
      // Escapes, control characters and raw non-ASCII in values and in map keys.
      "{\"Name\":\"q\\\"b\\\\s\\n\\r\\t\\b\\f\\u0000\\u0001\\u001FZo\xC3\xAB \xE5\xBC\x93\xF0\x9F\x8F\xB9\","
      "\"InstallDate\":9223372036854775807,\"LevelProgress\":-2147483648,\"ControlType\":\"\","
      "\"Currencies\":{\"Sta\\\"rs\\\\\":1,\"Coins\":0,\"Gems\":0,\"Trophies\":0},"
      "\"Items\":{\"we\\\"ird\\n\":{\"OwnedItems\":[\"\\u001Eid\"],\"EquippedItems\":[null,\"\\\"\"]}},"
      "\"Records\":{\"maxDamage\":0,\"maxCrits\":0,\"maxHitCombos\":0}}",
      // An initialised profile whose name and control type are absent keeps them absent.
      R"({"InstallDate":1,"LevelProgress":3,"Currencies":{"Coins":1,"Gems":2,"Trophies":3},"Items":{},)"
      R"("Records":{"maxDamage":1,"maxCrits":2,"maxHitCombos":3}})",
  };
  for (const std::string& text : texts) {
    PlayerData p = LoadFrom(text);
    EXPECT_EQ(p.Debug_GetRawJSON(), text);
  }

  PlayerData escaped = LoadFrom(texts[1]);
  // The s suffix keeps the length of the literal, which contains a zero byte. The escape \x1F ends
  // before the Z because Z is not a hexadecimal digit.
  EXPECT_EQ(escaped.Name, "q\"b\\s\n\r\t\b\f\0\x01\x1FZo\xC3\xAB \xE5\xBC\x93\xF0\x9F\x8F\xB9"s);
  EXPECT_EQ(escaped.GetCurrencyAmount("Sta\"rs\\"), 1);
  ASSERT_NE(escaped.Items.Find("we\"ird\n"), nullptr);
  EXPECT_EQ(escaped.Items.Find("we\"ird\n")->EquippedItems, (std::vector<std::optional<std::string>>{std::nullopt, "\""}));
}

TEST_F(PlayerDataTest, ReaderIsLenientAndCompletesWhatIsMissing) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {// whitespace, unknown members at every level, escapes the writer never uses
       "{ \"Version\" : 3, \"Name\" : \"caf\\u00e9 \\/\" ,\n \"InstallDate\":\t7,\"Extra\":{\"a\":[1,{}]},"
       "\"Items\":{ \"Equipment\" : { \"Colour\":\"red\", \"OwnedItems\" : [ \"B\" ] } },"
       "\"Records\":{\"maxCrits\":4,\"best\":true}\r\n}",
       "{\"Name\":\"caf\xC3\xA9 /\",\"InstallDate\":7,\"LevelProgress\":0,"
       "\"Currencies\":{\"Coins\":0,\"Gems\":0,\"Trophies\":0},"
       "\"Items\":{\"Equipment\":{\"OwnedItems\":[\"B\"],\"EquippedItems\":[]}},"
       "\"Records\":{\"maxDamage\":0,\"maxCrits\":4,\"maxHitCombos\":0}}"},
      {// null members take their empty values; a null record is an empty one
       R"({"Name":null,"InstallDate":2,"LevelProgress":null,"ControlType":null,"Currencies":null,)"
       R"("Items":{"X":null,"Y":{"OwnedItems":["a",null],"EquippedItems":null}},"Records":null})",
       R"({"InstallDate":2,"LevelProgress":0,"Currencies":{"Coins":0,"Gems":0,"Trophies":0},)"
       R"("Items":{"X":{"OwnedItems":[],"EquippedItems":[]},"Y":{"OwnedItems":["a"],"EquippedItems":[]}},)"
       R"("Records":{"maxDamage":0,"maxCrits":0,"maxHitCombos":0}})"},
      {// missing currencies are appended after the stored ones, in their usual order
       R"({"InstallDate":2,"Currencies":{"Trophies":4,"Coins":9}})",
       R"({"InstallDate":2,"LevelProgress":0,"Currencies":{"Trophies":4,"Coins":9,"Gems":0},"Items":{},)"
       R"("Records":{"maxDamage":0,"maxCrits":0,"maxHitCombos":0}})"},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadFrom(c.in).Debug_GetRawJSON(), c.out) << c.in;
  EXPECT_EQ(store.saves, static_cast<int>(std::size(cases)));  // only Debug_SavePlayerJSON saved
}

TEST_F(PlayerDataTest, UnreadableTextIsKeptAsideAndANewProfileStarts) {
  // The cases cover broken syntax, wrong types, bad UTF-8 and numbers one past the limit:
  // 2147483648 for a 32-bit amount and 9223372036854775808 for the 64-bit date. An empty text
  // counts as unreadable, unlike an absent key. The last case nests 100000 arrays in an unknown
  // member, which must be refused rather than exhaust the stack.
  const std::string corrupt[] = {
      "",
      R"({"Name":"half)",
      "[]",
      R"({"LevelProgress":"3"})",
      R"({"LevelProgress":1.5})",
      R"({"Currencies":{"Coins":2147483648}})",
      R"({"InstallDate":9223372036854775808})",
      R"({"Items":{"Equipment":{"OwnedItems":[1]}}})",
      R"({"Records":[]})",
      "{\"Name\":\"\xFF\"}",
      R"({"InstallDate":1,"X":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
  };
  for (const std::string& text : corrupt) {
    // Removes the previous case's backup; otherwise this case's differing text would be put under
    // a numbered key and the check of kBackupKey would see the old one.
    store.DeleteAll();
    store.SetString(kKey, text);
    ::testing::internal::CaptureStderr();
    PlayerData p = Load();
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find(kKey), std::string::npos) << report;
    EXPECT_NE(report.find(kBackupKey), std::string::npos) << report;
    // One newline means that the report is a single line, naming both the profile's key and the
    // backup's.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;

    EXPECT_EQ(store.GetString(kBackupKey, "<absent>"), text);
    EXPECT_EQ(p.InstallDate, kT);
    EXPECT_EQ(p.Name, "brave otter");
    EXPECT_EQ(Stored(), text);  // untouched until the first command
    // The first command replaces the unreadable text with the new profile, and from then on the
    // backup is the only copy of it.
    p.SetLevelProgress_Command(1);
    EXPECT_EQ(Stored(), p.Debug_GetRawJSON());
    EXPECT_EQ(store.GetString(kBackupKey, "<absent>"), text);
  }
}

TEST_F(PlayerDataTest, BackupsNeverOverwriteAnEarlierOne) {
  store.SetString(kKey, "{broken");
  ::testing::internal::CaptureStderr();
  Load();
  Load();  // the same text again (no save happened in between) is kept once
  store.SetString(kKey, "{broken too");
  Load();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(store.GetString(kBackupKey), "{broken");
  // A different text goes to the first key extended by "2". The repeated load added nothing, so
  // "3" must be absent.
  EXPECT_EQ(store.GetString(kBackupKey + "2"), "{broken too");
  EXPECT_FALSE(store.HasKey(kBackupKey + "3"));
}

TEST_F(PlayerDataTest, EveryCommandSavesTheWholeProfile) {
  PlayerData p = Load();
  // The commands run in order on one profile, each building on the last: Coins go to 100, then 50
  // times -1 leaves 50, and the level is set to 3 before it is raised to 4.
  const std::vector<std::function<void()>> commands = {
      [&] { p.ChangeCurrencyBalance_Command("Coins", 100); },
      [&] { p.ChangeCurrencyBalance_Command(CurrencyData(50, "Coins"), -1); },
      [&] { p.ChangeCurrencyBalance_Command("Gems", -7); },
      [&] { p.SetControlType_Command("Tap"); },
      [&] { p.SetName_Command("Ro\"bin\tHood"); },
      [&] { p.SetLevelProgress_Command(3); },
      [&] { EXPECT_EQ(p.IncrementLevelProgress_Command(), 4); },
      [&] { p.AttemptSetRecords_Command({.maxDamage = 8, .maxCrits = 3, .maxHitCombos = 5}); },
      [&] { p.AttemptSetRecords_Command({.maxDamage = 10, .maxCrits = 0, .maxHitCombos = 5}); },
      [&] { p.AttemptSetRecords_Command({}); },
  };
  for (std::size_t i = 0; i < commands.size(); ++i) {
    commands[i]();
    // Each command saves exactly once, even the last one, whose all-zero records improve nothing.
    EXPECT_EQ(store.saves, static_cast<int>(i + 1));
    EXPECT_EQ(Stored(), p.Debug_GetRawJSON());
  }
  EXPECT_EQ(p.GetCurrencyAmount("Coins"), 50);
  EXPECT_EQ(p.GetCurrencyAmount("Gems"), -7);  // no lower bound
  // Records are raised field by field: {8, 3, 5} followed by {10, 0, 5} gives {10, 3, 5}, so a
  // worse value does not lower an earlier best.
  EXPECT_EQ(p.Records, (MatchRecords{10, 3, 5}));
  // The quote in the requested name has been dropped, while the tab is kept and written as the
  // escape \t.
  EXPECT_EQ(Stored(),
            R"({"Name":"Robin\tHood","InstallDate":638000000000000000,"LevelProgress":4,"ControlType":"Tap",)"
            R"("Currencies":{"Coins":50,"Gems":-7,"Trophies":0},"Items":{},)"
            R"("Records":{"maxDamage":10,"maxCrits":3,"maxHitCombos":5}})");

  // A balance equal to the price is enough; one coin more is not.
  EXPECT_TRUE(p.CanAfford("Coins", 50));
  EXPECT_FALSE(p.CanAfford(CurrencyData(51, "Coins")));
  p.ChangeCurrencyBalance_Command("Trophies", std::numeric_limits<int>::max());
  p.ChangeCurrencyBalance_Command("Trophies", 1);
  EXPECT_EQ(p.GetCurrencyAmount("Trophies"), std::numeric_limits<int>::max());  // saturates, never wraps
}

// A save in play (a coin, the controls choice) writes into the profile's kept text and the
// store's kept value, both given room when the profile is read: no heap block, even for a text
// grown a few digits longer.
TEST_F(PlayerDataTest, SavesOfAStoredProfileTakeNoHeapBlock) {
  // Puts a profile into the store so that the next load takes the path of reading stored text
  // instead of starting a new one.
  Load().Save();
  PlayerData p = Load();  // as the game starts: the profile read from the store
  // Counting is switched on only around the commands, because the checks and Stored() may allocate
  // strings themselves.
  allocations = 0;
  counting = true;
  // Coins grow from one digit to seven before the control type gets shorter, so the text is six
  // characters longer than the one loaded. The last command brings the balance to 1000000 - 999999
  // = 1.
  p.ChangeCurrencyBalance_Command("Coins", 1'000'000);
  p.SetControlType_Command("Tap");
  p.ChangeCurrencyBalance_Command("Coins", -999'999);
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(Stored(), p.Debug_GetRawJSON());
  EXPECT_NE(Stored().find(R"("ControlType":"Tap","Currencies":{"Coins":1,)"), std::string::npos) << Stored();
}

// A brand-new player's first save (the tutorial's controls choice) inserts the profile's key:
// its room was made when the profile was started, and the key is still absent until then.
TEST_F(PlayerDataTest, FirstSaveOfABrandNewProfileTakesNoHeapBlock) {
  PlayerData p = Load();
  EXPECT_FALSE(store.HasKey(kKey));
  allocations = 0;
  counting = true;
  // "Tap" is five characters shorter than "Joystick" and 1000 adds three digits, so the text does
  // not outgrow the new profile's; what is tested here is inserting the key.
  p.SetControlType_Command("Tap");
  p.ChangeCurrencyBalance_Command("Coins", 1'000);
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(Stored(), p.Debug_GetRawJSON());
  EXPECT_NE(Stored().find(R"("ControlType":"Tap","Currencies":{"Coins":1000,)"), std::string::npos) << Stored();
}

TEST_F(PlayerDataTest, AdsAndAgeFollowProgressAndTheClock) {
  PlayerData p = Load();
  // Set directly on the member, so the threshold is tested without a save: progress 3 is not
  // enough, 4 is.
  p.LevelProgress = 3;
  EXPECT_FALSE(p.ReadyForShowingAds());
  p.LevelProgress = 4;
  EXPECT_TRUE(p.ReadyForShowingAds());

  EXPECT_EQ(p.GetPlayerAgeInDays(), 0.0f);
  // The multiplication comes first; 3 / 2 on its own would be cut to 1 in integer arithmetic and
  // give one day instead of 1.5.
  now = kT + PlayerData::kTicksPerDay * 3 / 2;
  EXPECT_FLOAT_EQ(p.GetPlayerAgeInDays(), 1.5f);
  // After 2000 days a quarter of a day must still show in the float result.
  now = kT + PlayerData::kTicksPerDay * 2000 + PlayerData::kTicksPerDay / 4;
  EXPECT_FLOAT_EQ(p.GetPlayerAgeInDays(), 2000.25f);

  const std::int64_t system = PlayerData::SystemUtcTicks();
  EXPECT_GT(system, kT);  // after 2022, on the same tick scale
  // The real clock can only be bounded, here to less than about a hundred years after kT.
  EXPECT_LT(system, kT + PlayerData::kTicksPerDay * 365 * 100);
}

TEST_F(PlayerDataTest, ItemRecordsAreAddedUnsavedAndStayPutWhileOthersAreAdded) {
  PlayerData p = Load();
  // Managers may hold on to this reference, so it must stay valid while the hundred records below
  // are added; the write through it afterwards relies on that.
  ItemSaveData& equipment = p.GetItemData("Equipment");
  EXPECT_EQ(equipment, ItemSaveData{});
  EXPECT_EQ(&p.GetItemData("Equipment"), &equipment);
  for (int i = 0; i < 100; ++i) p.GetItemData("Type" + std::to_string(i));
  EXPECT_EQ(store.saves, 0);

  equipment.OwnedItems.push_back("bow");
  PlayerData moved = std::move(p);  // the owner may move the profile before managers bind
  // After the move the record is looked up again through the new owner. The saved text must hold
  // both the bow added before the move and the empty slot added after it.
  moved.GetItemData("Equipment").EquippedItems.push_back(std::nullopt);
  moved.Save();
  EXPECT_NE(Stored().find(R"("Items":{"Equipment":{"OwnedItems":["bow"],"EquippedItems":[null]},"Type0":)"),
            std::string::npos);
}

TEST_F(PlayerDataTest, ClipboardGetsTheRawText) {
  PlayerData p = Load();
  std::string clipboard;
  // With a callback the text goes to that; without one, as below, it goes to the bound system
  // clipboard.
  p.Debug_CopyPlayerJSON([&](const std::string& text) { clipboard = text; });
  EXPECT_EQ(clipboard, kNewProfile);

  platform::RecordingClipboard system;
  platform::Clipboard::Bind(&system);
  p.Debug_CopyPlayerJSON();
  // The recorder is a local object, so it is unbound before it goes out of scope and the clipboard
  // keeps no pointer to it.
  platform::Clipboard::Bind(nullptr);
  EXPECT_EQ(system.writes, std::vector<std::string>{kNewProfile});
}

}  // namespace
}  // namespace game
