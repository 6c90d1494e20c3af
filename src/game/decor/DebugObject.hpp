#pragma once
// Marks an object that exists only in development (debug) builds: anywhere else it is
// destroyed as soon as it starts.
#include "engine/core/Component.hpp"

namespace game {

class DebugObject : public engine::Component {
 public:
  ENGINE_COMPONENT(DebugObject)

#ifdef NDEBUG
  static constexpr bool kDevelopmentBuild = false;
#else
  static constexpr bool kDevelopmentBuild = true;
#endif

  void Start() override;
};

}  // namespace game
