#pragma once
// The navigation bar between the menu screens. Only the switch between the main menu and the
// equipment screen is here so far (its tabs, marks and unlock presentation come with the menu
// screens).
#include "game/ui/BaseScreenUi.hpp"

namespace game {

class NavBarUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(NavBarUi)

  /// Hides the other menu screen with a fade and shows `screen` with a fade.
  void ShowScreenUi(BaseScreenUi* screen);
  void _OnEquipmentClicked();
  void _OnMainClicked();
};

}  // namespace game
