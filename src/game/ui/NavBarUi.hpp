#pragma once
// The navigation between the four menu screens (equipment, main menu, upgrades, store): each tab
// shows its screen, moves the menu stage's camera and marks itself active. The active tab is
// disabled, so it cannot be pressed again; the "coming soon" tab is disabled and greyed on every
// open. The bar also carries the new-mode presentation (IUnlockPvPPresentation), which no flow of
// the game starts, and its seen flag, stored under "NB.HasSeenUnlock".
//
// Marks change on a hidden bar too: the main menu's equipment button and the equipment screen's
// back button switch screens through it.
#include <string_view>
#include <vector>

#include "engine/core/Routine.hpp"
#include "engine/ui/Sprite.hpp"
#include "game/ui/BaseScreenUi.hpp"

namespace engine {
class Button;
class Label;
class ParticleSystem;
}  // namespace engine

namespace game {

class NavBarUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(NavBarUi)

  enum class ButtonType { EQUIPMENT = 0, MAIN = 1, UPGRADES = 2, STORE = 3, COMING_SOON = 4 };
  static constexpr const char* kSeenUnlockKey = "NB.HasSeenUnlock";
  static constexpr int kUnlockLevel = 5;
  static constexpr float kPresentationStep = 1.0f;  // seconds between the presentation's beats

  engine::Sprite onButtonSprite;
  engine::Sprite offButtonSprite;
  /// Indexed by ButtonType.
  std::vector<engine::Ref<engine::Button>> buttons;
  engine::Ref<engine::SceneObject> newBadge;
  engine::Ref<engine::SceneObject> lockedConatiner;
  std::vector<engine::Ref<engine::Label>> levelUnlockText;
  engine::Ref<engine::ParticleSystem> confetti;
  engine::Ref<engine::Button> lastActiveButton;
  bool hasSeenUnlockPresentation = false;

  /// Hides (with a fade) each of the equipment, main menu, upgrades and store screens that is not
  /// `screen`, then shows `screen` with a fade. Creates the four screens if needed.
  void ShowScreenUi(BaseScreenUi* screen);
  void SetActiveButton(ButtonType type);
  /// Enables or disables the tab, greying it (its UIGrayscale) while disabled.
  void SetButtonEnabled(ButtonType type, bool enabled);
  engine::Button* GetButton(ButtonType type) const;

  void _OnEquipmentClicked();
  void _OnMainClicked();
  void _OnUpgradesButtonCliked();
  void _OnStoreClicked();
  void _OnLeaderboardClicked();
  engine::Routine IUnlockPvPPresentation();
  void TagUnlockPresentationAsSeen();

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnOpen() override;

 private:
  enum class Focus { None, Main, Equipment, Upgrades };
  void OpenTab(BaseScreenUi* screen, Focus focus, ButtonType type);
};

}  // namespace game

template <>
struct engine::EnumNames<game::NavBarUi::ButtonType> {
  static constexpr std::string_view names[] = {"EQUIPMENT", "MAIN", "UPGRADES", "STORE", "COMING_SOON"};
};
