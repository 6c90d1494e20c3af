#pragma once
// Moves its object at constant speed (units per second, game time) through a loop of waypoints
// given as offsets from where it starts, in world space or, with localPosition, relative to its
// parent (so it rides along on a moving parent). With the default first waypoint (0, 0, 0) the
// first leg ends at once.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Vector.hpp"

namespace game {

class LinearObstacleMover : public engine::Component {
 public:
  ENGINE_COMPONENT(LinearObstacleMover)

  /// Waypoints as offsets from the starting position; at least one.
  std::vector<engine::Vector3> to{engine::Vector3{}, engine::Vector3{}};
  float moveSpeed = 0.5f;
  bool localPosition = false;
  int goingIndex = 0;
  engine::Vector3 startingPos;
  engine::Vector3 target;

  /// The local or the world position, per localPosition.
  engine::Vector3 Position() const;
  void SetPosition(const engine::Vector3& p);

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  engine::Vector3 GetPositionByIndex(int i) const;
};

}  // namespace game
