#pragma once
// A layer set authored once and shared by casting components (arrows, aim line, probes).
// The default is every layer but the 32nd.
#include <cstdint>

#include "engine/core/Fields.hpp"

namespace game {

struct LayerMaskData {
  int layerMask = 2147483647;

  /// The mask as 32 bits: bit n stands for layer n.
  uint32_t Value() const { return static_cast<uint32_t>(layerMask); }
  void Fields(engine::FieldVisitor& v) { v("layerMask", layerMask); }
};

}  // namespace game
