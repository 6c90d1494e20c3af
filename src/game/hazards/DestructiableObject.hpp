#pragma once
// A breakable prop (crate, plank) with hit points of its own. Arrow hits and other damage
// arriving through its dispatcher wear it down; at 0 or below it is deactivated for good and
// shows its break effect. Avatars do not count a dispatcher on such a prop as theirs, so a prop
// carried by a figure takes the hits itself.
#include <string>

#include "engine/core/Component.hpp"
#include "game/combat/Event.hpp"

namespace game {

class Arrow;
class EventDispatcher;

class DestructiableObject : public engine::Component {
 public:
  ENGINE_COMPONENT(DestructiableObject)

  engine::Ref<EventDispatcher> dispatcher;
  /// Effect shown where the prop breaks; empty shows none.
  std::string destroyedEffect;
  int totalHealth = 15;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

  void OnArrowHit(engine::SceneObject& g, Arrow& arrow);
  void OnDamaged(engine::SceneObject& g, int damage, engine::SceneObject* damager);
  void Hit(int damage);

 private:
  bool broken_ = false;
  engine::Ref<EventDispatcher> subscribed_;
  Event<engine::SceneObject&, Arrow&>::Handle arrowHandle_ = 0;
  Event<engine::SceneObject&, int, engine::SceneObject*>::Handle damageHandle_ = 0;
};

}  // namespace game
