/*
 * Lays named effects out on a labelled grid and spawns them again at a fixed interval, together
 * with a row of sample texts. Start makes the labels once and starts the repeating routine. Each
 * round goes through SpawnAll, which skips effects already kept on show and gives attachable ones
 * a marker to follow. Update moves those markers in circles around their slots.
 */
#include "game/effects/EffectsShowcase.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/WorldText.hpp"
#include "game/effects/AttachableEffectObject.hpp"
#include "game/effects/EffectObject.hpp"
#include "game/effects/EffectsManager.hpp"

namespace game {

void EffectsShowcase::Fields(engine::FieldVisitor& v) {
  v("effects", effects);
  v("facedEffects", facedEffects);
  v("origin", origin);
  v("spacing", spacing);
  v("perRow", perRow);
  v("rowSpacing", rowSpacing);
  v("labelOffset", labelOffset);
  v("textsAt", textsAt);
  v("textsStep", textsStep);
  v("repeatSeconds", repeatSeconds);
  v("orbitRadius", orbitRadius);
  v("orbitSpeed", orbitSpeed);
}

engine::Vector3 EffectsShowcase::Slot(int index) const {
  // Rows fill left to right and then go down: with perRow 4, index 6 is row 1, column 2. The lower
  // limit of 1 prevents a division by zero.
  int row = index / std::max(1, perRow), col = index % std::max(1, perRow);
  return origin + engine::Vector3(spacing * static_cast<float>(col), -rowSpacing * static_cast<float>(row), 0.0f);
}

void EffectsShowcase::Start() {
  engine::Scene& scene = *gameObject().scene();
  for (size_t i = 0; i < effects.size(); ++i) {
    engine::SceneObject* obj = scene.CreateObject("Label " + effects[i], &transform());
    obj->transform().SetPosition(Slot(static_cast<int>(i)) - engine::Vector3(0.0f, labelOffset, 0.0f));
    auto* label = obj->AddComponent<engine::WorldText>();
    label->text = effects[i];
    label->fontSize = 0.3f;
    label->bold = true;
    label->style = engine::TextStyle::Outline;
    label->effectColor = engine::Color::FromHex(0x1A1A24);
    label->sortingOrder = 60;
  }
  StartRoutine(IRepeat());
}

void EffectsShowcase::SpawnAll() {
  engine::Scene& scene = *gameObject().scene();
  for (size_t i = 0; i < effects.size(); ++i) {
    const std::string& name = effects[i];
    // Without this skip, an effect that never despawns by itself would pile up another copy each
    // round.
    if (std::find(persistent_.begin(), persistent_.end(), name) != persistent_.end()) continue;
    engine::Vector3 at = Slot(static_cast<int>(i));
    bool faced = std::find(facedEffects.begin(), facedEffects.end(), name) != facedEffects.end();
    // Faced effects get a normal pointing left and slightly up; the rest spawn unrotated.
    EffectObject* e = faced ? EffectsManager::CreateEffect(name, at, engine::Vector3(-1.0f, 0.35f, 0.0f))
                            : EffectsManager::CreateEffect(name, at, engine::Quaternion::identity());
    if (!e) continue;
    // Effects that wait for their owner to take them back are shown once and kept.
    if (!e->autoDespawn) persistent_.push_back(name);
    auto* rider = dynamic_cast<AttachableEffectObject*>(e);
    if (!rider) continue;
    engine::SceneObject* marker = scene.CreateObject("Marker " + name, &transform());
    // The marker starts at angle 0 of its circle; the next Update moves it to the angle shared by
    // all riders.
    marker->transform().SetPosition(at + engine::Vector3(orbitRadius, 0.0f, 0.0f));
    auto* dot = marker->AddComponent<engine::ShapeRenderer>();
    dot->radius = 0.07f;
    dot->color = engine::Color::FromHex(0x3A2A1A);
    dot->sortingOrder = 25;
    // Moved onto the marker before attaching, because AttachTo keeps the current offset; otherwise
    // the effect would stay orbitRadius away from its marker.
    rider->transform().SetPosition(marker->transform().position());
    rider->AttachTo(&marker->transform());
    // The slot is kept as the centre, since the marker's own position changes every frame.
    riders_.push_back({&marker->transform(), at});
  }
}

void EffectsShowcase::SpawnTexts() {
  struct Text {
    const char* text;
    bool isSuper;
    float size;
  };
  static constexpr Text kTexts[] = {{"TELEPORT", false, 10}, {"15", false, 10}, {"x1.2", true, 6}, {"+3", false, 5}};
  float x = textsAt.x;
  for (const Text& t : kTexts) {
    // Super texts gain 5 in size, so "x1.2" is shown at 11.
    EffectsManager::CreateTextFadeEffect(t.text, engine::Vector3(x, textsAt.y, origin.z), t.isSuper, t.size);
    x += textsStep;
  }
}

engine::Routine EffectsShowcase::IRepeat() {
  for (;;) {
    SpawnAll();
    SpawnTexts();
    // The floor of 0.1 s keeps a zero or negative setting from spawning without pause.
    co_await engine::WaitSeconds(std::max(0.1f, repeatSeconds));
  }
}

void EffectsShowcase::Update() {
  // The angle is kept in degrees and converted for sin and cos: at 90 with radius 0.5 the offset
  // is (0, 0.5, 0).
  orbitAngle_ += orbitSpeed * engine::Time::deltaTime();
  float r = orbitAngle_ * engine::Mathf::Deg2Rad;
  engine::Vector3 offset(std::cos(r) * orbitRadius, std::sin(r) * orbitRadius, 0.0f);
  for (Rider& rider : riders_)
    if (auto* m = rider.marker.get()) m->SetPosition(rider.centre + offset);
}

}  // namespace game
