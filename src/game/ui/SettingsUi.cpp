#include "game/ui/SettingsUi.hpp"

#include "game/audio/AudioManager.hpp"
#include "engine/ui/Label.hpp"
#include "game/flow/GameManager.hpp"
#include "game/localization/LanguageSetting.hpp"
#include "game/localization/LocManager.hpp"
#include "game/localization/PlaceholderFormat.hpp"
#include "game/ui/GameUi.hpp"
#include "game/ui/MainMenuUi.hpp"
#include "game/ui/ButtonBinding.hpp"

namespace game {

void SettingsUi::Awake() {
  BindClick(closeButton, this, &SettingsUi::_OnClose);
  BindClick(tutorialButton, this, &SettingsUi::_OnPlayTutorialCLicked);
  BindClick(languageButton, this, &SettingsUi::_OnLanguagePressed);
}

void SettingsUi::OnOpen() { RefreshLanguageLabel(); }

void SettingsUi::RefreshLanguageLabel() {
  if (!languageText) return;
  LocManager::UpdateTMP(*languageText);
  const std::string choice[] = {LanguageSetting::ChoiceName(LanguageSetting::Choice())};
  languageText->text = FormatPlaceholders(LocManager::Get("Settings.LanguageChoice"), choice);
}

void SettingsUi::_OnLanguagePressed() {
  AudioManager::PlayButtonClick();
  LanguageSetting::CycleChoice();  // localized labels follow at once
  RefreshLanguageLabel();
  // The menu's level line is written by its open hook, so it is opened again to follow.
  if (MainMenuUi* menu = gameUi ? gameUi->mainMenuUi() : nullptr; menu && menu->gameObject().activeSelf())
    menu->Show(true);
}

void SettingsUi::_OnClose() {
  AudioManager::PlayButtonClick();
  Show(false, true);
}

void SettingsUi::_OnPlayTutorialCLicked() {
  Show(false);
  AudioManager::PlayButtonClick();
  if (GameManager* gm = GameManager::Instance) gm->StartTutorialLevel();
}

void SettingsUi::Fields(engine::FieldVisitor& v) {
  BaseScreenUi::Fields(v);
  v("closeButton", closeButton);
  v("tutorialButton", tutorialButton);
  v("languageButton", languageButton);
  v("languageText", languageText);
}

}  // namespace game
