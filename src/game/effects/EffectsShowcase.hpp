#pragma once
// Development scene helper: spawns every listed effect in rows, each with its name under it, and
// a few floating texts, again every `repeatSeconds`. Attachable effects ride on a small marker
// that circles its slot, so their following shows.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Transform.hpp"

namespace game {

class EffectsShowcase : public engine::Component {
 public:
  ENGINE_COMPONENT(EffectsShowcase)
  std::vector<std::string> effects;
  /// Effects spawned facing back along a flight to the right (the arrow hit's spray direction).
  std::vector<std::string> facedEffects{"arrow_hit"};
  engine::Vector3 origin{-7.5f, 4.0f, 0.0f};  ///< slot of the first effect
  float spacing = 3.0f;
  int perRow = 6;
  float rowSpacing = 3.0f;
  float labelOffset = 1.05f;  ///< how far under its effect a label sits
  engine::Vector2 textsAt{-6.0f, -1.3f};  ///< where the first floating text rises
  float textsStep = 4.5f;                 ///< x distance between floating texts
  float repeatSeconds = 2.5f;
  float orbitRadius = 0.6f;
  float orbitSpeed = 360.0f;  ///< degrees per second

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  engine::Vector3 Slot(int index) const;
  void SpawnAll();
  void SpawnTexts();
  engine::Routine IRepeat();

  struct Rider {
    engine::Ref<engine::Transform> marker;
    engine::Vector3 centre;
  };
  std::vector<Rider> riders_;
  std::vector<std::string> persistent_;
  float orbitAngle_ = 0.0f;
};

}  // namespace game
