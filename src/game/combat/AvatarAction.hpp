#pragma once
// A reaction a designer adds to a figure (on the avatar's object or below it). The avatar tells
// its actions about every accepted hit and about its death, in list order.
#include "engine/core/Component.hpp"

namespace game {

class Avatar;

class AvatarAction : public engine::Component {
 public:
  ENGINE_COMPONENT(AvatarAction)
  virtual void OnDeath(Avatar&) {}
  virtual void OnDamaged(Avatar&, int /*damage*/) {}
};

}  // namespace game
