#pragma once
// The press animation of the game's buttons: the face sinks onto its base (DOWN_AND_UP) or the
// button swells (SCALE_ANIMATION) while held. It follows the pointer events of a Button or
// PointerEvents on its own object.
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Vector.hpp"

namespace engine {
class RectTransform;
}

namespace game {

enum class CustomType : int { DOWN_AND_UP = 0, SCALE_ANIMATION = 1 };

}  // namespace game

template <>
struct engine::EnumNames<game::CustomType> {
  static constexpr std::string_view names[] = {"DOWN_AND_UP", "SCALE_ANIMATION"};
};

namespace game {

class CustomButton : public engine::Component {
 public:
  ENGINE_COMPONENT(CustomButton)

  static constexpr float kPressTime = 0.15f;  // seconds, real time

  CustomType buttonType = CustomType::DOWN_AND_UP;
  engine::Ref<engine::RectTransform> top;     // the moving face
  engine::Ref<engine::RectTransform> bottom;  // where the face rests while pressed
  float scaleAmount = 0.2f;
  engine::Vector3 startingTopLocalPos;
  engine::Vector3 startingScale{1, 1, 1};
  engine::Vector3 toScale{1, 1, 1};

  bool IsDownAndUp() const { return buttonType == CustomType::DOWN_AND_UP; }
  bool IsScaleAnimation() const { return buttonType == CustomType::SCALE_ANIMATION; }

  void Down();
  void Up();

  void Awake() override;
  void Start() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  bool started_ = false;
};

}  // namespace game
