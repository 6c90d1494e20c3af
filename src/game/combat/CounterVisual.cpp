/*
 * Shows a count as a row of icons, and optionally as text, over a followed transform. SetCounter
 * adds icons when the count outgrows the list and otherwise just toggles them, while LateUpdate
 * moves the object.
 */
#include "game/combat/CounterVisual.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Template.hpp"
#include "engine/render/WorldText.hpp"

namespace game {

namespace {
// The unlimited arrow count must not build two billion icons.
constexpr int kMaxIcons = 64;
}  // namespace

void CounterVisual::Fields(engine::FieldVisitor& v) {
  EffectObject::Fields(v);
  v("iconPrefab", iconPrefab);
  v("containerTransform", containerTransform);
  v("iconSpacing", iconSpacing);
  v("countText", countText);
  v("followTarget", followTarget);
  v("yOffset", yOffset);
}

void CounterVisual::Init(int count, engine::Transform* follow, float offsetY) {
  SetCounter(count);
  // LateUpdate reads the target and the offset, so both are assigned before it is called.
  followTarget = follow;
  yOffset = offsetY;
  LateUpdate();  // in place before the first draw
}

void CounterVisual::SetCounter(int count) {
  count_ = count;
  if (engine::WorldText* text = countText.get()) text->SetText(count);
  // Icons whose objects were destroyed from outside are dropped and made again.
  std::erase_if(icons, [](const engine::Ref<engine::SceneObject>& o) { return !o; });
  // Only the icons are capped: a count of 100 gives 64 icons while the text still says 100.
  const int wanted = std::min(count, kMaxIcons);
  if (const engine::Template* t = iconPrefab.get()) {
    engine::Transform* parent = containerTransform ? containerTransform.get() : &transform();
    while (static_cast<int>(icons.size()) < wanted) {
      engine::SceneObject* icon = engine::Instantiate(*t, parent->position(), parent->rotation(), parent);
      // Without this exit a failed instantiation would loop forever, as the list would not grow.
      if (!icon) break;
      // The size before appending is the new icon's index: the third one sits at 2 x 0.3 = 0.6.
      icon->transform().SetLocalPosition({static_cast<float>(icons.size()) * iconSpacing, 0.0f, 0.0f});
      icons.emplace_back(icon);
    }
  }
  for (size_t i = 0; i < icons.size(); ++i) icons[i]->SetActive(static_cast<int>(i) < count);
}

void CounterVisual::LateUpdate() {
  if (engine::Transform* f = followTarget.get())
    transform().SetPosition(f->position() + engine::Vector3(0.0f, yOffset, 0.0f));
}

}  // namespace game
