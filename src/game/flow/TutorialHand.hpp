#pragma once
// A pointing hand that shows a gesture: once started with Go() it fades in at its start, walks
// the offsets of `to` one after another at moveSpeed, fades out and begins again, for ever.
//
// The hand is drawn either by a world sprite (`sr`) or, for hands on a canvas, by a UI graphic
// (`image`); on a canvas positions are canvas units (with localPosition) or screen pixels.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Vector.hpp"

namespace engine {
class Graphic;
class SpriteRenderer;
}  // namespace engine

namespace game {

class TutorialHand : public engine::Component {
 public:
  ENGINE_COMPONENT(TutorialHand)

  static constexpr float kFade = 0.2f;  // seconds, scaled time

  /// Offsets from the starting position, visited in order.
  std::vector<engine::Vector3> to{engine::Vector3{}, engine::Vector3{}};
  float moveSpeed = 0.5f;  // units per second
  /// True: positions are local to the parent; false: world positions.
  bool localPosition = false;
  engine::Ref<engine::SpriteRenderer> sr;
  engine::Ref<engine::Graphic> image;
  /// Starts walking when the component starts (a hand in a panel: when the panel first opens).
  bool goOnStart = false;

  int goingIndex = 0;
  engine::Vector3 startingPos;
  engine::Vector3 target;
  bool canMove = false;

  void Go();
  void Restart();

  void Start() override;
  void Update() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Vector3 Position() const;
  void SetPosition(engine::Vector3 p);
  engine::Vector3 GetPositionByIndex(int i) const;
  engine::Color HandColor() const;
  void SetHandColor(engine::Color c);
  void FadeTo(float alpha);
  engine::Routine IGo();
  engine::Routine IRestart();
};

}  // namespace game
