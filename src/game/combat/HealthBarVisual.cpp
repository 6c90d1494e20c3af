/*
 * Drives two bar fills and a number from one health update, and keeps the object above its target.
 * Each update stops the running tweens first, so an older one cannot keep writing a bar's scale.
 */
#include "game/combat/HealthBarVisual.hpp"

#include <string>

#include "engine/core/Tweens.hpp"
#include "engine/render/WorldText.hpp"

namespace game {

void HealthBarVisual::Fields(engine::FieldVisitor& v) {
  EffectObject::Fields(v);
  v("sliderMid", sliderMid);
  v("sliderTop", sliderTop);
  v("healthText", healthText);
  v("followTarget", followTarget);
  v("yOffset", yOffset);
}

float HealthBarVisual::Fill(const engine::Transform* bar) { return bar ? bar->localScale().x : 0.0f; }

void HealthBarVisual::SetFill(engine::Transform* bar, float t) {
  if (!bar) return;
  engine::Vector3 s = bar->localScale();
  s.x = t;
  bar->SetLocalScale(s);
}

void HealthBarVisual::Init(int healthAmount, engine::Transform* follow, float offsetY) {
  StopHealthBar();
  followTarget = follow;
  yOffset = offsetY;
  // Animates to full from whatever fill the bars hold, which on a pooled object may be left over.
  UpdateHealth(healthAmount, 1.0f, true);
  LateUpdate();  // stand in place before the first draw
}

void HealthBarVisual::StopHealthBar() {
  midTween_.Kill();
  topTween_.Kill();
}

void HealthBarVisual::UpdateHealth(int health, float t, bool animate) {
  StopHealthBar();
  if (engine::WorldText* text = healthText.get()) text->SetText(health);
  engine::Transform* mid = sliderMid.get();
  engine::Transform* top = sliderTop.get();
  if (!animate) {
    SetFill(mid, t);
    SetFill(top, t);
    return;
  }
  // Targets are the bars' transforms, so destroying a bar kills its tween.
  auto tweenFill = [](engine::Transform* bar, float end, float seconds) {
    // Both callbacks go through the Ref, and Fill and SetFill accept a null bar.
    engine::Ref<engine::Transform> ref(bar);
    return engine::Tweens::To([ref] { return Fill(ref.get()); }, [ref](float v) { SetFill(ref.get(), v); }, end,
                              seconds)
        .SetTarget(bar);
  };
  // Going from 1 to 0.6, the ease-in has covered a quarter of the change after 0.25 s: this bar is
  // at 0.9, the front one already at 0.6.
  if (mid) midTween_ = tweenFill(mid, t, 0.5f).SetEase(engine::EaseType::InQuad);
  if (top) topTween_ = tweenFill(top, t, 0.1f);
}

void HealthBarVisual::LateUpdate() {
  if (engine::Transform* f = followTarget.get())
    transform().SetPosition(f->position() + engine::Vector3(0.0f, yOffset, 0.0f));
}

}  // namespace game
