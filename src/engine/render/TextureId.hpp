#pragma once
// Handle of a texture owned by a backend. A handle names its backend instance and a slot
// generation, so a handle kept after its texture was destroyed, or after the backend itself was
// recreated, reads as empty: drawing with it draws nothing.
#include <cstdint>

namespace engine {

struct TextureId {
  std::uint32_t owner = 0;  ///< serial of the backend that made it; 0 = no texture
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;

  constexpr explicit operator bool() const { return owner != 0; }
  constexpr bool operator==(const TextureId&) const = default;
};

}  // namespace engine
