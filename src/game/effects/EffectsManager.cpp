/*
 * Turns an effect name into a pooled instance: Find resolves the name to a template through a
 * static cache, and CreateEffect spawns it. A waking manager makes itself the current one,
 * reserves instances of its templates and fills the cache. The text variant goes the same way,
 * then sets tilt, text and size.
 */
#include "game/effects/EffectsManager.hpp"

#include "engine/core/ObjectPool.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Template.hpp"
#include "game/effects/EffectObject.hpp"
#include "game/effects/PoolReserve.hpp"
#include "game/effects/TextFadeEffectObject.hpp"

namespace game {

namespace {
engine::Ref<EffectsManager> g_instance;
}

int EffectsManager::searchesPerformed = 0;

EffectsManager* EffectsManager::Instance() { return g_instance.get(); }

void EffectsManager::Awake() {
  // Set before the Find calls below, which search the list of the current manager.
  g_instance = this;
  for (const auto& ref : effectPrefabs) {
    int count = reservePerEffect;
    // A matching entry overrides the default: with reservePerEffect 3 and an entry of 8, eight are
    // reserved. Among entries with the same name the last one counts.
    for (const Reserve& r : reserves)
      if (r.effect == ref.name) count = r.count;
    ReservePooled(ref, count, *this);
  }
  // The lookups play would make on first use, made now: the cache's nodes are not built in play.
  for (const auto& ref : effectPrefabs) Find(ref.name);
}

void EffectsManager::OnDestroy() {
  // A newer manager may already have taken over; only the current one clears the reference.
  if (g_instance.get() == this) g_instance.Reset();
}

void EffectsManager::ClearCache() {
  effectsMap.clear();
  searchesPerformed = 0;
}

const engine::Template* EffectsManager::Find(const std::string& id) {
  auto& map = effectsMap;
  // A cached name is served even while no manager exists.
  if (auto it = map.find(id); it != map.end()) return it->second;
  EffectsManager* self = Instance();
  if (!self) return nullptr;
  ++searchesPerformed;
  for (const auto& ref : self->effectPrefabs) {
    if (ref.name != id) continue;
    const engine::Template* t = ref.get();
    // Misses are not cached, so an unknown name searches the list again on the next call.
    if (t) map[id] = t;
    return t;
  }
  return nullptr;
}

EffectObject* EffectsManager::CreateEffect(const std::string& id, const engine::Vector3& pos,
                                           const engine::Quaternion& rotation) {
  const engine::Template* t = Find(id);
  if (!t) return nullptr;
  engine::SceneObject* obj = engine::ObjectPool::Spawn(*t, pos, rotation);
  return obj ? obj->GetComponent<EffectObject>() : nullptr;
}

EffectObject* EffectsManager::CreateEffect(const std::string& id, const engine::Vector3& pos,
                                           const engine::Vector3& faceNormal) {
  return CreateEffect(id, pos, engine::Quaternion::LookRotation(faceNormal, engine::Vector3::up()));
}

TextFadeEffectObject* EffectsManager::CreateTextFadeEffect(const std::string& text, const engine::Vector3& pos,
                                                           bool isSuper, float textSize) {
  EffectObject* e = CreateEffect(isSuper ? "fade_text_super" : "fade_text", {pos.x, pos.y, pos.z - 1.0f},
                                 engine::Quaternion::identity());
  // Also covers a failed spawn, since a cast of nullptr gives nullptr.
  auto* fade = dynamic_cast<TextFadeEffectObject*>(e);
  if (!fade) return nullptr;
  fade->transform().Rotate(engine::Vector3(0, 0, engine::Random::Range(-20.0f, 20.0f)));
  fade->SetText(text);
  // Super texts come out 5 larger: the default 10 becomes 15.
  fade->SetSize(isSuper ? textSize + 5.0f : textSize);
  return fade;
}

}  // namespace game
