/*
 * The switch handlers change a value held by another service, play the click and rewrite the label
 * that shows the value. Awake ties the buttons to their handlers, while OnOpen does the
 * refreshing, so a value changed elsewhere shows at the next opening. The on and off words are
 * shared by the switch labels and must be fetched before those labels are written.
 */
#include "game/ui/SettingsUi.hpp"

#include "engine/core/Settings.hpp"
#include "engine/ui/Label.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/localization/LanguageSetting.hpp"
#include "game/localization/LocManager.hpp"
#include "game/localization/PlaceholderFormat.hpp"
#include "game/profile/ControlTypes.hpp"
#include "game/ui/ButtonBinding.hpp"
#include "game/ui/GameUi.hpp"
#include "game/ui/MainMenuUi.hpp"
#include "platform/Haptics.hpp"

namespace game {

void SettingsUi::Awake() {
  BindClick<&SettingsUi::_OnClose>(closeButton, this);
  BindClick<&SettingsUi::_OnPlayTutorialCLicked>(tutorialButton, this);
  BindClick<&SettingsUi::_OnMusicToggle>(musicButton, this);
  BindClick<&SettingsUi::_OnSFXToggle>(sfxButton, this);
  BindClick<&SettingsUi::_OnVibrationToggle>(vibrationButton, this);
  BindClick<&SettingsUi::_OnToggleControlsPressed>(controlsButton, this);
  BindClick<&SettingsUi::_OnLanguagePressed>(languageButton, this);
}

void SettingsUi::OnOpen() {
  // Done before the Update calls below, which have the last word on what these three labels say.
  for (const auto& label : {musicText, sfxText, vibrationText})
    if (label) LocManager::UpdateTMP(*label);
  // The Update methods copy these strings into the labels, so fetching them later would leave the
  // previous language's words on the switches.
  onString = LocManager::Get("Settings.Yes");
  offString = LocManager::Get("Settings.No");
  RefreshLanguageLabel();
  UpdateAudioLabels();
  UpdateVibrationLabel();
  UpdateControlsLabel();
  if (gdprButton) gdprButton->SetActive(false);
}

// The comparison is strict: a volume of exactly 0.1 reads as off. ToggledVolume uses the same
// threshold, so the label and the next press agree on the current state.
void SettingsUi::UpdateAudioLabels() {
  if (musicText) musicText->text = AudioManager::GetMusicVolume() > kOnThreshold ? onString : offString;
  if (sfxText) sfxText->text = AudioManager::GetSFXVolume() > kOnThreshold ? onString : offString;
}

void SettingsUi::UpdateVibrationLabel() {
  if (vibrationText) vibrationText->text = platform::Haptics::Current().IsActive() ? onString : offString;
}

// The wired reference wins over the global instance; with neither, the label keeps its text. An
// unset control type shows the bare prefix.
void SettingsUi::UpdateControlsLabel() {
  const GameManager* gm = gameManager ? gameManager.get() : GameManager::Instance;
  if (controlsText && gm) controlsText->text = "Control: " + gm->playerData.ControlType.value_or("");
}

void SettingsUi::RefreshLanguageLabel() {
  if (!languageText) return;
  LocManager::UpdateTMP(*languageText);
  // FormatPlaceholders takes a list of values, hence the array of one.
  const std::string choice[] = {LanguageSetting::ChoiceName(LanguageSetting::Choice())};
  languageText->text = FormatPlaceholders(LocManager::Get("Settings.LanguageChoice"), choice);
}

void SettingsUi::_OnLanguagePressed() {
  AudioManager::PlayButtonClick();
  LanguageSetting::CycleChoice();  // localized labels follow at once; the switches' values are ours
  OnOpen();
  // The menu's level line is written by its open hook, so it is opened again to follow.
  if (MainMenuUi* menu = gameUi ? gameUi->mainMenuUi() : nullptr; menu && menu->gameObject().activeSelf())
    menu->Show(true);
}

void SettingsUi::_OnClose() {
  AudioManager::PlayButtonClick();
  Show(false, true);
}

// The old level is not remembered: a volume of 0.8 goes to 0 on the first press and to 0.5 on the
// second.
void SettingsUi::_OnMusicToggle() {
  AudioManager::SetMusicVolume(ToggledVolume(AudioManager::GetMusicVolume()));
  AudioManager::PlayButtonClick();
  UpdateAudioLabels();
}

void SettingsUi::_OnSFXToggle() {
  // The click comes after the change: heard when effects come on, silent when they go off.
  AudioManager::SetSFXVolume(ToggledVolume(AudioManager::GetSFXVolume()));
  AudioManager::PlayButtonClick();
  UpdateAudioLabels();
}

void SettingsUi::_OnVibrationToggle() {
  platform::Haptics& haptics = platform::Haptics::Current();
  const bool on = !haptics.IsActive();
  haptics.SetActive(on);
  // Stored as 1 or 0 beside the live switch above; the label reads the live switch, not this
  // setting.
  engine::Settings::Current().SetInt(GameManager::kHapticsKey, on ? 1 : 0);
  AudioManager::PlayButtonClick();
  UpdateVibrationLabel();
}

void SettingsUi::_OnToggleControlsPressed() {
  AudioManager::PlayButtonClick();
  GameManager* gm = gameManager ? gameManager.get() : GameManager::Instance;
  if (!gm) return;
  PlayerData& profile = gm->playerData;
  // An unset or unknown scheme counts as not Tap, so the first press selects Tap and later presses
  // alternate.
  const bool tap = profile.ControlType.value_or("") == ControlTypes::Tap;
  profile.SetControlType_Command(std::string(tap ? ControlTypes::Joystick : ControlTypes::Tap));
  UpdateControlsLabel();
}

// Uses the global instance alone, not the wired reference; without one the screen just closes.
void SettingsUi::_OnPlayTutorialCLicked() {
  Show(false);
  AudioManager::PlayButtonClick();
  if (GameManager* gm = GameManager::Instance) gm->StartTutorialLevel();
}

// Visited values of onString and offString last only until OnOpen, which replaces both.
void SettingsUi::Fields(engine::FieldVisitor& v) {
  BaseScreenUi::Fields(v);
  v("musicText", musicText);
  v("sfxText", sfxText);
  v("vibrationText", vibrationText);
  v("controlsText", controlsText);
  v("gdprButton", gdprButton);
  v("onString", onString);
  v("offString", offString);
  v("musicButton", musicButton);
  v("sfxButton", sfxButton);
  v("vibrationButton", vibrationButton);
  v("controlsButton", controlsButton);
  v("closeButton", closeButton);
  v("tutorialButton", tutorialButton);
  v("languageButton", languageButton);
  v("languageText", languageText);
}

}  // namespace game
