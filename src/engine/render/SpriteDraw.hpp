#pragma once
// How one textured quad is placed on screen (pixels, origin bottom-left, y up).
#include "engine/core/Vector.hpp"
#include "engine/render/RectF.hpp"

namespace engine {

struct SpriteDraw {
  Vector2 position;                 ///< where the pivot lands, pixels
  Vector2 size;                     ///< pixels; (0, 0) uses the pixel size of the uv part of the texture
  Vector2 pivot{0.5f, 0.5f};        ///< 0..1 of size, from the bottom-left corner
  float rotation = 0.0f;            ///< degrees, counter-clockwise about the pivot
  RectF uv{0.0f, 0.0f, 1.0f, 1.0f}; ///< 0..1, origin at the texture's bottom-left
  Color tint = Color::white();
  float fillAmount = 1.0f;          ///< keeps only the left fraction of the quad, in its own frame (0..1)
};

}  // namespace engine
