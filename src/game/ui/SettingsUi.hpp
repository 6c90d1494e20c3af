#pragma once
// The settings screen: music, sound effects and vibration switches, the control scheme, the
// language, replaying the tutorial. It keeps no state between openings: every label is rebuilt
// from the audio manager, the haptics service, the language setting and the profile. A volume
// counts as on above 0.1.
#include <string>

#include "game/ui/BaseScreenUi.hpp"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class SettingsUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(SettingsUi)

  static constexpr float kOnThreshold = 0.1f;  // a volume above this counts as on
  static constexpr float kOnVolume = 0.5f;     // what switching on sets

  engine::Ref<engine::Label> musicText;
  engine::Ref<engine::Label> sfxText;
  engine::Ref<engine::Label> vibrationText;
  engine::Ref<engine::Label> controlsText;
  /// The privacy-settings button: hidden on every open.
  engine::Ref<engine::SceneObject> gdprButton;
  std::string onString = "On";
  std::string offString = "Off";

  engine::Ref<engine::Button> musicButton;
  engine::Ref<engine::Button> sfxButton;
  engine::Ref<engine::Button> vibrationButton;
  engine::Ref<engine::Button> controlsButton;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> tutorialButton;
  /// Steps the language through the system's and the six served ones.
  engine::Ref<engine::Button> languageButton;
  engine::Ref<engine::Label> languageText;

  void _OnClose();
  void _OnMusicToggle();
  void _OnSFXToggle();
  void _OnVibrationToggle();
  void _OnToggleControlsPressed();
  void _OnPlayTutorialCLicked();
  void _OnLanguagePressed();
  /// Does nothing: the consent service's settings are offered at start where they are needed.
  void _OnGDPRPressed() {}

  /// The volume a toggle leaves: 0 when it was on, kOnVolume when it was off.
  static float ToggledVolume(float volume) { return volume > kOnThreshold ? 0.0f : kOnVolume; }

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnOpen() override;

 private:
  void UpdateAudioLabels();
  void UpdateVibrationLabel();
  void UpdateControlsLabel();
  void RefreshLanguageLabel();
};

}  // namespace game
