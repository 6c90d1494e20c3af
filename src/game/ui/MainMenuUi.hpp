#pragma once
// The main menu: the level line, play, settings, the equipment button and, on the desktop, quit.
#include <string>

#include "game/ui/BaseScreenUi.hpp"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class MainMenuUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(MainMenuUi)

  /// Whether this build offers a quit button (not in a browser, where a page cannot close itself).
  static bool OffersQuit();

  engine::Ref<engine::Label> levelText;
  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::Button> settingsButton;
  engine::Ref<engine::Button> equipmentButton;
  engine::Ref<engine::Button> quitButton;
  /// Opens the free-roam scene (desktop builds only).
  engine::Ref<engine::Button> freeRoamButton;

  void _OnPlayPressed();
  void _OnSettingsPressed();
  void _OnPlayDebugLevelClicked(const std::string& levelName);
  /// As the navigation bar's equipment tab.
  void _ShowEquipment();
  /// Click cue, then the program ends after this frame.
  void _OnQuitPressed();
  /// The menu's screens make way and the free-roam scene loads.
  void _OnFreeRoamPressed();

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnOpen() override;
};

}  // namespace game
