// The code-built screens carry a localizer on every label the table lists for them, and show
// the table's text in the player's language once built.
#include "game/localization/ScreenLabels.hpp"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Template.hpp"
#include "engine/ui/Label.hpp"
#include "game/localization/LocManager.hpp"
#include "game/localization/LocalizerTMP.hpp"
#include "game/support/SpineWorld.hpp"
#include "platform/FixedSystemLanguage.hpp"

namespace game {
namespace {

// The constructor body runs after the members are built and the destructor body before they are
// destroyed, so `system` is alive for as long as it is bound.
class ScreenLabelsTest : public ::testing::Test {
 protected:
  ScreenLabelsTest() { platform::SystemLanguage::Bind(&system); }
  ~ScreenLabelsTest() override { platform::SystemLanguage::Bind(nullptr); }

  testing_support::SpineWorld world;
  platform::FixedSystemLanguage system{"fr"};
};

TEST_F(ScreenLabelsTest, EveryListedLabelShowsItsTextInThePlayersLanguage) {
  // Stops here if the table did not load, instead of failing once for each label further down.
  ASSERT_TRUE(LocManager::HasLoc("MainMenu.Play")) << "the shipped table loads";
  // A screen has one row per label, so the set reduces the rows to one build per screen.
  std::set<std::string> screens;
  for (const ScreenLabel& row : ScreenLabels()) screens.insert(row.screen);
  for (const std::string& screen : screens) {
    engine::SceneObject* root = engine::Instantiate(screen);
    ASSERT_NE(root, nullptr) << screen;
    // A localizer fills its label when it is enabled, so the texts can be checked only after this.
    root->SetActive(true);
    for (const ScreenLabel& row : ScreenLabels()) {
      if (row.screen != screen) continue;
      engine::Transform* at = root->transform().Find(row.path);
      ASSERT_NE(at, nullptr) << screen << "/" << row.path;
      auto* localizer = at->gameObject().GetComponent<LocalizerTMP>();
      auto* label = at->gameObject().GetComponent<engine::Label>();
      ASSERT_TRUE(localizer && label) << screen << "/" << row.path;
      EXPECT_EQ(localizer->locId, row.locId);
      EXPECT_EQ(label->text, LocManager::Get(row.locId, Language::French)) << screen << "/" << row.path;
      // The comparison above would also pass if both sides were empty, as for an ID without text,
      // so the text is checked on its own.
      EXPECT_FALSE(label->text.empty()) << row.locId;
      EXPECT_EQ(label->fontSet, 1) << "French labels use the second font set";
      EXPECT_TRUE(label->autoSize) << "a longer translation shrinks to fit";
    }
  }
}

}  // namespace
}  // namespace game
