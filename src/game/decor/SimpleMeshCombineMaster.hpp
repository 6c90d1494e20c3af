#pragma once
// Marks an object whose child meshes the authoring tools combine into one; generateLightmapUV
// asks for lightmap coordinates on the combined mesh. No behaviour while the game runs.
#include "engine/core/Component.hpp"

namespace game {

class SimpleMeshCombineMaster : public engine::Component {
 public:
  ENGINE_COMPONENT(SimpleMeshCombineMaster)

  bool generateLightmapUV = false;

  void Fields(engine::FieldVisitor& v) override { v("generateLightmapUV", generateLightmapUV); }
};

}  // namespace game
