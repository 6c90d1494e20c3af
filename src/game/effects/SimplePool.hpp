#pragma once
// A minimal last-in-first-out pool of one template's instances (the game's effects use the
// engine's object pool instead).
#include <vector>

#include "engine/core/Component.hpp"

namespace game {

class SimplePool : public engine::Component {
 public:
  ENGINE_COMPONENT(SimplePool)
  engine::TemplateRef prefab;

  void Fields(engine::FieldVisitor& v) override { v("prefab", prefab); }
  /// An inactive instance, activated, or a new one with no parent.
  engine::SceneObject* Instantiate();
  void AddToPool(engine::SceneObject* obj);
  void AddToPoolIn(engine::SceneObject* obj, float time);
  size_t size() const { return stack.size(); }

  /// Inactive instances, last in first out; starts empty.
  std::vector<engine::Ref<engine::SceneObject>> stack;

 private:
  engine::Routine IAddToPoolIn(engine::Ref<engine::SceneObject> obj, float time);
};

}  // namespace game
