/*
 * Plays a pooled floating text. Awake finds the label and records its rest placement; Appear puts
 * the label back there and starts the fade, rise and punch, and the end of the fade despawns the
 * object. The text and size setters do nothing while there is no label.
 */
#include "game/effects/TextFadeEffectObject.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/TransformTweens.hpp"
#include "engine/core/TweenManager.hpp"
#include "engine/core/Tweens.hpp"
#include "engine/render/WorldText.hpp"

namespace game {

void TextFadeEffectObject::Fields(engine::FieldVisitor& v) {
  EffectObject::Fields(v);
  v("text", text);
}

void TextFadeEffectObject::Awake() {
  EffectObject::Awake();
  if (!text) text = gameObject().GetComponentInChildren<engine::WorldText>(true);
  if (auto* t = text.get()) {
    // Taken at wake-up, before a rise has moved the label.
    labelRestPosition_ = t->transform().localPosition();
    labelRestScale_ = t->transform().localScale();
  }
}

void TextFadeEffectObject::SetText(const std::string& value) {
  if (auto* t = text.get()) t->SetText(value);
}
void TextFadeEffectObject::SetText(int value) {
  if (auto* t = text.get()) t->SetText(value);
}
void TextFadeEffectObject::SetSize(float size) {
  if (auto* t = text.get()) t->fontSize = size * kWorldUnitsPerSize;
}

void TextFadeEffectObject::Appear() {
  EffectObject::Appear();
  engine::WorldText* label = text.get();
  if (!label) return;
  engine::Transform* lt = &label->transform();
  // Two kills, as the fade is keyed to the label and the motion to its transform.
  engine::TweenManager::Current().Kill(lt);
  engine::TweenManager::Current().Kill(label);
  // A reused instance starts from the template's placement, not from where the last rise ended.
  lt->SetLocalPosition(labelRestPosition_);
  lt->SetLocalScale(labelRestScale_);
  label->color.a = 1.0f;
  // The 0.5 s delay plus the 1 s fade end at 1.5 s, together with the rise, so the despawn does
  // not cut the movement short.
  engine::Tweens::To([label] { return label->color.a; }, [label](float a) { label->color.a = a; }, 0.0f, 1.0f)
      .SetEase(engine::EaseType::InQuad)
      .SetDelay(0.5f)
      .SetTarget(label)
      .OnComplete([this] { Despawn(); });
  engine::TransformTweens::Position(*lt, engine::Vector3(0, 1, 0), 1.5f)
      .SetRelative()
      .SetEase(engine::EaseType::Linear);
  engine::TransformTweens::PunchLocalScale(*lt, engine::Vector3(0.2f, 0.2f, 0.2f), 0.2f, 10, 1.0f);
  lt->SetLocalRotation(engine::Quaternion::Euler(0, 0, static_cast<float>(engine::Random::Range(-10, 10))));
}

}  // namespace game
