#pragma once
// A hand image on a canvas that follows the pointer. With followMouse it is always shown and
// leans in while the button is held; without, it shows only while the screen is touched (or the
// button held), unanimated.
#include "engine/core/Component.hpp"

namespace engine {
class Image;
}

namespace game {

class HandTrackerCanvas : public engine::Component {
 public:
  ENGINE_COMPONENT(HandTrackerCanvas)

  static constexpr float kShowDuration = 0.2f;   // seconds
  static constexpr float kPressDuration = 0.1f;  // seconds
  static constexpr float kPressedScale = 0.9f;
  static constexpr float kPressedTilt = -8.0f;  // degrees about z

  engine::Ref<engine::Image> hand;
  bool followMouse = false;
  bool showingHand = false;
  bool pressingHand = false;

  void Start() override;
  void Update() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void ShowHand(bool show);
  void PressHand(bool press);
  void PlaceHand();
};

}  // namespace game
