#pragma once
// The built-in player's visit of the menus, once per run before it plays: every tab of the
// navigation bar (equipment, upgrades, store, back to the main menu), then the settings screen,
// where it presses the control button until the profile has the scheme it was asked to play
// (none asked: it keeps the profile's), and closes it. Each press goes through the pointer path;
// a step ends when its screen shows and has finished fading.
//
// Read-only like the rest of the autoplayer: it finds screens, it never creates them.
#include <string>

#include "engine/core/Ref.hpp"

namespace engine {
class Button;
}

namespace game {
class BaseScreenUi;
class MainMenuUi;
class NavBarUi;
class SettingsUi;
}  // namespace game

namespace app {

class AutoplayMenus {
 public:
  /// `controls`: "Tap", "Joystick", or empty to keep the profile's.
  explicit AutoplayMenus(std::string controls = {}) : controls_(std::move(controls)) {}

  bool done() const { return step_ == Step::Done; }
  /// Counts the visit as made.
  void Skip() { step_ = Step::Done; }
  /// The button to press next while the menu stage is up; null while a screen is still coming.
  /// `menu` is the main menu (found by the autoplayer).
  engine::Button* NextButton(game::MainMenuUi* menu);
  /// Screens opened so far, in order ("EquipmentUi", ..., "SettingsUi").
  const std::string& visited() const { return visited_; }

 private:
  enum class Step { Equipment, Upgrades, Store, Main, OpenSettings, Controls, CloseSettings, Done };

  /// A tab step: its button until its screen shows; then the next step.
  engine::Button* Tab(int type, game::BaseScreenUi* screen, const char* name);
  void Next(const char* openedName = nullptr);
  bool ControlsMatch() const;

  std::string controls_;
  Step step_ = Step::Equipment;
  std::string visited_;
  engine::Ref<game::NavBarUi> nav_;
  engine::Ref<game::SettingsUi> settings_;
};

}  // namespace app
