#pragma once
// A marker on the ground where the character's input points, shown only while it moves.
#include "engine/core/Component.hpp"

namespace engine {
class Shape3D;
}

namespace game {

class QorCharacter;

class QorCharacterInputMarker : public engine::Component {
 public:
  ENGINE_COMPONENT(QorCharacterInputMarker)

  engine::Ref<QorCharacter> character;
  engine::Ref<engine::Shape3D> rend;

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;
};

}  // namespace game
