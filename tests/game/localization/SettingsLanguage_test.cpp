// The settings screen's language button: it steps the choice, stores it and every shown label
// follows at once, the menu's level line included.
#include <gtest/gtest.h>

#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "game/localization/LanguageSetting.hpp"
#include "game/support/SpineWorld.hpp"
#include "game/ui/MainMenuUi.hpp"
#include "game/ui/SettingsUi.hpp"
#include "platform/FixedSystemLanguage.hpp"

namespace game {
namespace {

// Expects a child named "Caption" that carries a label; neither is checked, so a button without
// them crashes the test.
std::string Caption(engine::Button* button) {
  return button->transform().Find("Caption")->gameObject().GetComponent<engine::Label>()->text;
}

TEST(SettingsLanguage, TheButtonStepsTheLanguageAndTheScreensFollow) {
  testing_support::SpineWorld world;
  // German as the system language differs from English, so the first texts show that the system
  // language was followed and not a built-in default.
  platform::FixedSystemLanguage system{"de"};
  platform::SystemLanguage::Bind(&system);
  GameUi* gameUi = world.MakeGameUi();
  GameManager* gm = world.MakeGameManager(gameUi);
  gm->playerData.SetLevelProgress_Command(4);
  MainMenuUi* menu = gameUi->mainMenuUi();
  menu->Show(true);
  SettingsUi* settings = gameUi->settingsUi();
  settings->Show(true);
  world.w.Frames(2);
  ASSERT_TRUE(settings->languageButton && settings->languageText);
  EXPECT_EQ(settings->languageText->text, "Sprache: Systemsprache");
  EXPECT_EQ(Caption(settings->closeButton.get()), "Schließen");
  EXPECT_EQ(menu->levelText->text, "Level 4");

  // The rows follow the button's own order and each click starts from the state the last one left,
  // so they can't be reordered. Seven clicks make a full circle back to the system entry. The
  // German rows differ only in the stored value and the language line, and "Level 4" reads the
  // same in English and German, so the close caption is what tells those two apart.
  const struct {
    const char* stored;
    const char* language;
    const char* close;
    const char* level;
  } steps[] = {
      {"en", "Language: English", "Close", "Level 4"},     {"fr", "Langue : Français", "Fermer", "Niveau 4"},
      {"de", "Sprache: Deutsch", "Schließen", "Level 4"},  {"es", "Idioma: Español", "Cerrar", "Nivel 4"},
      {"it", "Lingua: Italiano", "Chiudi", "Livello 4"},   {"pt", "Idioma: Português", "Fechar", "Nível 4"},
      {"", "Sprache: Systemsprache", "Schließen", "Level 4"},
  };
  for (const auto& step : steps) {
    settings->languageButton->Click();
    EXPECT_EQ(world.settings.GetString(LanguageSetting::kKey), step.stored);
    EXPECT_EQ(settings->languageText->text, step.language);
    EXPECT_EQ(Caption(settings->closeButton.get()), step.close);
    EXPECT_EQ(menu->levelText->text, step.level);
  }
  // `system` is a local, so it is unbound before it goes out of scope.
  platform::SystemLanguage::Bind(nullptr);
}

}  // namespace
}  // namespace game
