/*
 * Puts one colour and width on a set of shape renderers while remembering what each had before.
 * AddRenderer records a shape's own rim, and Apply writes either the shared rim or the recorded
 * one. Refresh chooses between them by whether the effect is enabled on an active object.
 */
#include "game/decor/OutlineEffect.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/render/ShapeRenderer.hpp"

namespace game {

void OutlineEffect::Awake() {
  for (engine::ShapeRenderer* r : gameObject().GetComponentsInChildren<engine::ShapeRenderer>(true)) AddRenderer(r);
  Refresh();
}

void OutlineEffect::AddRenderer(engine::ShapeRenderer* renderer) {
  if (!renderer) return;
  // A second join must not record again: while the rim shows, it would save the rim as the shape's
  // own.
  for (const Member& m : members_)
    if (m.renderer.get() == renderer) return;
  members_.push_back({engine::Ref<engine::ShapeRenderer>(renderer), renderer->outlineColor, renderer->outlineWidth});
}

void OutlineEffect::Refresh() { Apply(enabled() && gameObject().activeInHierarchy()); }

void OutlineEffect::Apply(bool on) {
  std::erase_if(members_, [](const Member& m) { return !m.renderer; });
  for (Member& m : members_) {
    m.renderer->outlineColor = on ? color : m.ownColor;
    m.renderer->outlineWidth = on ? width : m.ownWidth;
  }
}

int OutlineEffect::RendererCount() const {
  return static_cast<int>(std::count_if(members_.begin(), members_.end(), [](const Member& m) { return bool(m.renderer); }));
}

void OutlineEffect::Fields(engine::FieldVisitor& v) {
  v("color", color);
  v("width", width);
}

}  // namespace game
