#pragma once
#include "engine/core/Component.hpp"

namespace game {

/// Marks where analytics belongs in a scene. It holds nothing: events go straight to
/// platform::Analytics::Current().
class AnalyticsManager : public engine::Component {
 public:
  ENGINE_COMPONENT(AnalyticsManager)
};

}  // namespace game
