// A localizer fills its label when enabled: prefix, the ID's text, suffix and placeholders.
#include "game/localization/LocalizerTMP.hpp"

#include <gtest/gtest.h>

#include "engine/core/Settings.hpp"
#include "engine/ui/Label.hpp"
#include "game/localization/LanguageSetting.hpp"
#include "game/localization/LocManager.hpp"
#include "game/localization/LocalizationData.hpp"
#include "game/localization/PlaceholderFormat.hpp"
#include "platform/FixedSystemLanguage.hpp"
#include "support/TestWorld.hpp"

namespace game {
namespace {

// The settings and the system language are reached through global bindings, so the fixture owns
// both objects and points the globals at them for the length of a test.
class Localizer : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Settings::Bind(&settings);
    platform::SystemLanguage::Bind(&system);
    auto data = std::make_unique<LocalizationData>();
    ASSERT_TRUE(data->ParseFromJSONString(R"([
      {"Key": "Score", "English": "Score {0} of {1}", "French": "Score {0} sur {1}"},
      {"Key": "Plain", "English": "Hello", "French": "Bonjour"}
    ])"));
    LocManager::_SetLocData(std::move(data));
  }
  // Runs before the fixture's members are destroyed, so the globals are cleared while the objects
  // they point at still exist.
  void TearDown() override {
    LocManager::_SetLocData(nullptr);
    platform::SystemLanguage::Bind(nullptr);
    engine::Settings::Bind(nullptr);
  }
  /// A label with a localizer, built inactive so the fields are set before it wakes.
  LocalizerTMP* Make(const std::string& id, std::vector<std::string> replaces = {}, std::string prefix = {},
                     std::string suffix = {}) {
    engine::SceneObject* obj = world.Create("Label");
    obj->SetActive(false);
    label = obj->AddComponent<engine::Label>();
    // The starting text proves that the localizer replaced it: the "Missing" case expects "[]",
    // which a localizer that skipped unknown IDs would leave as "authored".
    label->text = "authored";
    auto* localizer = obj->AddComponent<LocalizerTMP>();
    localizer->locId = id;
    localizer->replaces = std::move(replaces);
    localizer->preffix = std::move(prefix);
    localizer->suffix = std::move(suffix);
    // Activation triggers the fill, so fields set after this line would miss the first one.
    obj->SetActive(true);
    return localizer;
  }

  testing_support::TestWorld world;
  engine::MemorySettings settings;
  platform::FixedSystemLanguage system{"en"};
  engine::Label* label = nullptr;
};

TEST_F(Localizer, FillsItsLabelWhenEnabled) {
  struct Case {
    const char* id;
    std::vector<std::string> replaces;
    const char* prefix;
    const char* suffix;
    const char* text;
  };
  // Prefix, text and suffix are joined before the placeholders are filled. With "{0}: " and
  // "Hello" the format is "{0}: Hello", and the value "x" turns it into "x: Hello".
  const Case cases[] = {
      {"Plain", {}, "", "", "Hello"},
      {"Plain", {}, "<b>", "!</b>", "<b>Hello!</b>"},
      {"Score", {"3", "5"}, "", "", "Score 3 of 5"},
      {"Score", {}, "", "", "Score {0} of {1}"},  // no values: the braces stay
      {"Score", {"3"}, "", "", "Score 3 of {1}"},
      {"Plain", {"x"}, "{0}: ", "", "x: Hello"},   // the prefix is part of the format
      {"Missing", {}, "[", "]", "[]"},            // an unknown ID leaves prefix and suffix
  };
  // Make points `label` at a new object on each pass, so the check reads the label built for this
  // case.
  for (const Case& c : cases) {
    Make(c.id, c.replaces, c.prefix, c.suffix);
    EXPECT_EQ(label->text, c.text) << c.id;
  }
}

TEST_F(Localizer, EnablingAgainAndChangingTheLanguageRefill) {
  LocalizerTMP* localizer = Make("Plain");
  ASSERT_EQ(label->text, "Hello");
  ASSERT_TRUE(LanguageSetting::SetChoice("fr"));
  EXPECT_EQ(label->text, "Bonjour") << "an enabled label follows the choice at once";
  EXPECT_EQ(label->fontSet, 1);

  // The language changes while the object is inactive, so the French text stays until activation
  // fills the label again with the language then in force.
  localizer->gameObject().SetActive(false);
  ASSERT_TRUE(LanguageSetting::SetChoice(""));
  EXPECT_EQ(label->text, "Bonjour") << "a hidden label waits";
  localizer->gameObject().SetActive(true);
  EXPECT_EQ(label->text, "Hello");
  EXPECT_EQ(label->fontSet, 0);
}

TEST(PlaceholderFormat, SubstitutesNumberedValuesAndLeavesTheRest) {
  const std::vector<std::string> values = {"a", "b"};
  struct Case {
    const char* format;
    const char* text;
  };
  // Doubled braces are an escape, so "{{0}}" gives a literal "{0}" and no value. The index is read
  // as a number, which makes "{01}" the second value, "b". An index past the end, such as "{2}"
  // with two values, stays as written, and so does the twenty-digit one, which is too large even
  // for a 64-bit integer and must not wrap round to a valid index.
  const Case cases[] = {
      {"{0}-{1}-{0}", "a-b-a"}, {"{2}", "{2}"},       {"{{0}}", "{0}"},     {"{", "{"},
      {"}", "}"},               {"{x}", "{x}"},       {"{0", "{0"},         {"{01}", "b"},
      {"{99999999999999999999}", "{99999999999999999999}"}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatPlaceholders(c.format, values), c.text) << c.format;
}

}  // namespace
}  // namespace game
