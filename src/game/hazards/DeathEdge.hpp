#pragma once
// The kill border of a level: four edge strips (each a trigger that kills what falls or flies
// out) with decorative clouds along them. The layout operations prepare the scene; nothing calls
// them while the game runs (`blinkbow --layout-death-edges SCENE` runs them and writes the
// result into the scene file).
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Fields.hpp"
#include "engine/core/Vector.hpp"

namespace game {

class DeathEdge : public engine::Component {
 public:
  ENGINE_COMPONENT(DeathEdge)

  struct Edge {
    /// From the level's centre towards this edge.
    engine::Vector3 dir;
    /// The edge strip.
    engine::Ref<engine::SceneObject> cube;
    engine::TemplateRef cloudPrefab;
    /// The clouds made so far (not stored in files: rebuilt from the strip's siblings on wake).
    std::vector<engine::Ref<engine::SceneObject>> clouds;
    /// The line the clouds are spread along.
    engine::Vector3 from, to;

    void Fields(engine::FieldVisitor& v);
    /// Places and sizes the strip and sets the cloud line.
    void PositionIt(float width, float height, engine::Vector3 center, float expandAmount);
    /// Replaces the clouds: one every 6.75 units or a little more, from `from`, none at `to`.
    void DistributeClouds();
    void AddCloud(engine::Vector3 pos);
    /// Destroys every cloud at once and empties the list.
    void ClearCounds();
    /// The name every cloud of this edge gets.
    std::string CloudName() const;
  };

  float width = 10.0f;
  float height = 10.0f;
  Edge leftEdge, rightEdge, bottomEdge, topEdge;
  float topLimit = 0.0f, bottomLimit = 0.0f, leftLimit = 0.0f, rightLimit = 0.0f;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
};

}  // namespace game
