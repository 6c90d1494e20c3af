// Lookups by language, the serving rule, the per-label font switch, the language choice and the
// time-span text.
#include "game/localization/LocManager.hpp"

#include <gtest/gtest.h>

#include "engine/core/Settings.hpp"
#include "engine/render/WorldText.hpp"
#include "engine/ui/Label.hpp"
#include "game/localization/LanguageSetting.hpp"
#include "game/localization/LocalizationData.hpp"
#include "platform/FixedSystemLanguage.hpp"
#include "support/TestWorld.hpp"

namespace game {
namespace {

using engine::TextStyle;

// Values of the fontSet field on labels and world texts.
constexpr int kDefaultSet = 0, kSecondSet = 1;

// "Menu.Play" has Russian, Japanese and Korean text on purpose: these columns are filled but not
// served, so such devices must get English all the same. "Half.Done" has only English, to show
// what a served language does with a missing cell. The parse is checked with EXPECT because ASSERT
// cannot be used in a function that returns a value.
std::unique_ptr<LocalizationData> SmallTable() {
  auto data = std::make_unique<LocalizationData>();
  EXPECT_TRUE(data->ParseFromJSONString(R"([
    {"Key": "Menu.Play", "English": "PLAY", "French": "JOUER", "German": "SPIELEN", "Spanish": "JUGAR",
     "Italian": "GIOCA", "Portuguese [pt]": "JOGAR", "Japanese": "プレイ", "Russian": "ИГРАТЬ", "Korean": "플레이"},
    {"Key": "Half.Done", "English": "Only English"}
  ])"));
  return data;
}

class Localization : public ::testing::Test {
 protected:
  // Settings, system language and table are bound through static calls, so they are shared by the
  // whole process. The first two are bound by pointer to members of this fixture, while the table
  // is handed over.
  void SetUp() override {
    engine::Settings::Bind(&settings);
    platform::SystemLanguage::Bind(&system);
    LocManager::_SetLocData(SmallTable());
  }
  // Runs before the fixture's members are destroyed, so the static pointers are cleared while
  // their targets still exist. The run's language is reset too, since it would otherwise carry
  // over into the next test.
  void TearDown() override {
    LocManager::_SetLocData(nullptr);
    LanguageSetting::SetRunLanguage("");
    platform::SystemLanguage::Bind(nullptr);
    engine::Settings::Bind(nullptr);
  }
  engine::Label* MakeLabel(TextStyle style) {
    auto* label = world.Create("Label")->AddComponent<engine::Label>();
    label->style = style;
    return label;
  }

  testing_support::TestWorld world;
  engine::MemorySettings settings;
  // Tests change the code on this object directly, and the next lookup follows it without binding
  // again.
  platform::FixedSystemLanguage system{"en"};
};

TEST_F(Localization, EachDeviceLanguageGetsItsColumnOrEnglish) {
  struct Case {
    const char* code;
    const char* play;
    const char* halfDone;
  };
  const Case cases[] = {
      {"en", "PLAY", "Only English"}, {"fr", "JOUER", ""},        {"de", "SPIELEN", ""},
      {"es", "JUGAR", ""},            {"it", "GIOCA", ""},        {"pt", "JOGAR", ""},
      {"ru", "PLAY", "Only English"}, {"ja", "PLAY", "Only English"}, {"ko", "PLAY", "Only English"},
      {"nl", "PLAY", "Only English"},
  };
  // One table serves all the cases: the language is worked out at each lookup, not fixed when the
  // data is set. Dutch has no column at all and ends in English just like Russian, which has one.
  for (const Case& c : cases) {
    system.code = c.code;
    EXPECT_EQ(LocManager::Get("Menu.Play"), c.play) << c.code;
    EXPECT_EQ(LocManager::Get("Half.Done"), c.halfDone) << c.code << ": an empty served column stays empty";
    EXPECT_EQ(LocManager::Get("No.Such.Id"), "") << c.code;
  }
  EXPECT_TRUE(LocManager::HasLoc("Half.Done"));
  EXPECT_FALSE(LocManager::HasLoc("No.Such.Id"));
  // Naming the language skips the choice of language; the device is still set to "nl" from the
  // last case.
  EXPECT_EQ(LocManager::Get("Menu.Play", Language::Italian), "GIOCA");
}

TEST_F(Localization, TheFontSwitchKeepsEachLabelsLook) {
  struct Case {
    const char* code;
    int fontSet;
  };
  // Italian and every language without a set of its own keep the default font.
  const Case cases[] = {{"fr", kSecondSet}, {"de", kSecondSet}, {"es", kSecondSet}, {"pt", kSecondSet},
                        {"it", kDefaultSet}, {"en", kDefaultSet}, {"ru", kDefaultSet}, {"ja", kDefaultSet}};
  for (const Case& c : cases) {
    system.code = c.code;
    for (TextStyle look : {TextStyle::Plain, TextStyle::Outline, TextStyle::DropOutline, TextStyle::Shadow}) {
      // A new label is made for each look because a label is switched only once per language;
      // reusing one would leave later rounds untested.
      engine::Label* label = MakeLabel(look);
      LocManager::UpdateTMP(*label);
      EXPECT_EQ(label->fontSet, c.fontSet) << c.code;
      EXPECT_EQ(label->style, look) << c.code;
    }
  }
}

TEST_F(Localization, ALabelIsSwitchedOnceUntilTheLanguageChanges) {
  system.code = "fr";
  engine::Label* label = MakeLabel(TextStyle::Shadow);
  LocManager::UpdateTMP(*label);
  ASSERT_EQ(label->fontSet, kSecondSet);
  label->fontSet = kDefaultSet;  // as if something else set it
  // The label has already been handled, so this call leaves it alone even though its font set no
  // longer suits French. That makes repeated calls harmless, but it also means that an outside
  // change to fontSet is not repaired.
  LocManager::UpdateTMP(*label);
  EXPECT_EQ(label->fontSet, kDefaultSet) << "once per label";

  // A new label in the slot of a destroyed one is a label of its own.
  world.engine().Destroy(&label->gameObject());
  world.Frames(1);
  engine::Label* next = MakeLabel(TextStyle::Outline);
  // The record of handled labels must not go by the slot alone. If it did, this label could
  // inherit the mark of the destroyed one and stay in the default font.
  LocManager::UpdateTMP(*next);
  EXPECT_EQ(next->fontSet, kSecondSet);

  // Choosing Italian switches the labels back to the default font, each with its look.
  ASSERT_TRUE(LanguageSetting::SetChoice("it"));
  EXPECT_EQ(next->fontSet, kDefaultSet);
  EXPECT_EQ(next->style, TextStyle::Outline);
  ASSERT_TRUE(LanguageSetting::SetChoice("de"));
  EXPECT_EQ(next->fontSet, kSecondSet);
  EXPECT_EQ(next->style, TextStyle::Outline);
}

TEST_F(Localization, WorldTextsSwitchLikeLabels) {
  system.code = "pt";
  auto* text = world.Create("Hint")->AddComponent<engine::WorldText>();
  text->style = TextStyle::DropOutline;
  LocManager::UpdateTMP(*text);
  EXPECT_EQ(text->fontSet, kSecondSet);
  EXPECT_EQ(text->style, TextStyle::DropOutline);
}

TEST_F(Localization, AnEmptyTableAnswersEmptyButStillSwitchesFonts) {
  // Replaces the fixture's table with one that has no entries. Lookups then give empty text
  // instead of failing, and the font switch does not depend on any entry being there.
  LocManager::_SetLocData(std::make_unique<LocalizationData>());
  system.code = "fr";
  EXPECT_EQ(LocManager::Get("Menu.Play"), "");
  EXPECT_FALSE(LocManager::HasLoc("Menu.Play"));
  engine::Label* label = MakeLabel(TextStyle::Outline);
  LocManager::UpdateTMP(*label);
  EXPECT_EQ(label->fontSet, kSecondSet) << "an empty table still has its font sets";
}

TEST_F(Localization, TheRunsLanguageBeatsThePlayersChoiceWhichBeatsTheSystem) {
  system.code = "de";
  EXPECT_EQ(LocManager::CurrentLanguage(), Language::German);
  EXPECT_EQ(LanguageSetting::Choice(), "");
  ASSERT_TRUE(LanguageSetting::SetChoice("es"));
  EXPECT_EQ(settings.GetString(LanguageSetting::kKey), "es");
  EXPECT_EQ(LocManager::CurrentLanguage(), Language::Spanish);
  // The run's language wins over the stored Spanish. The choice made next must clear it as well as
  // the Spanish, or French would still be current.
  LanguageSetting::SetRunLanguage("fr");
  EXPECT_EQ(LocManager::CurrentLanguage(), Language::French);
  ASSERT_TRUE(LanguageSetting::SetChoice(""));
  EXPECT_EQ(LocManager::CurrentLanguage(), Language::German) << "a choice made in the run drops --lang";

  // Codes must match exactly, with no case folding and no region suffix. "ru" is refused although
  // the table has a Russian column, because it is not a served language. A refused code leaves the
  // store as it was.
  for (const char* bad : {"ru", "xx", "FR", "fr_FR", "english"}) {
    EXPECT_FALSE(LanguageSetting::SetChoice(bad)) << bad;
    EXPECT_EQ(settings.GetString(LanguageSetting::kKey), "") << bad;
  }
  // This write goes around SetChoice and its check, so Choice has to check the stored code again
  // when reading. An unserved code counts as no choice, and the system's German applies.
  settings.SetString(LanguageSetting::kKey, "ru");  // a hand-edited store
  EXPECT_EQ(LanguageSetting::Choice(), "");
  EXPECT_EQ(LocManager::CurrentLanguage(), Language::German);
}

TEST_F(Localization, TheSettingsButtonStepsThroughSystemAndTheSixLanguages) {
  std::vector<std::string> seen;
  // Each call starts from the choice the previous one left, so seven steps visit the six languages
  // and come back to the system's own. An unknown code, as below, also leads back to the system.
  for (int i = 0; i < 7; ++i) seen.push_back(LanguageSetting::CycleChoice());
  EXPECT_EQ(seen, (std::vector<std::string>{"en", "fr", "de", "es", "it", "pt", ""}));
  EXPECT_EQ(LanguageSetting::NextChoice("xx"), "");
}

TEST(LocManagerTimespan, ShowsTheClockPartsOfASpan) {
  using namespace std::chrono;
  struct Case {
    milliseconds span;
    const char* text;
  };
  // Whole days are dropped, not turned into hours: 100 hours is 4 days and 4 hours and shows as
  // 04. Milliseconds are cut off, so 999 of them do not round 23:59:59 up. A negative span carries
  // the minus sign on every part, as each part is taken from the span separately.
  const Case cases[] = {
      {days(1) + hours(2) + minutes(3) + seconds(4), "02:03:04"},
      {milliseconds(0), "00:00:00"},
      {hours(23) + minutes(59) + seconds(59) + milliseconds(999), "23:59:59"},
      {hours(100), "04:00:00"},
      {-(hours(1) + minutes(2) + seconds(3)), "-01:-02:-03"},
  };
  for (const Case& c : cases) EXPECT_EQ(LocManager::ParseTimespan(c.span), c.text) << c.span.count();
}

}  // namespace
}  // namespace game
