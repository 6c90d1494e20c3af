#pragma once
#include <string_view>

namespace game {

/// Names of the two control schemes, as stored in the profile's ControlType.
struct ControlTypes {
  static constexpr std::string_view Tap = "Tap";
  static constexpr std::string_view Joystick = "Joystick";
};

}  // namespace game
