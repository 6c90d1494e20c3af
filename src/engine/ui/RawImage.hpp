#pragma once
// A texture (or part of it) stretched over the rect; the uv rect may run outside 0..1 to tile
// or scroll where the texture repeats. Without a texture the rect is filled with `color`.
#include <string>

#include "engine/render/Mesh.hpp"
#include "engine/render/RectF.hpp"
#include "engine/render/TextureId.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

class RawImage : public Graphic {
 public:
  ENGINE_COMPONENT(RawImage)

  TextureId texture;
  /// A texture-library name drawn while `texture` is empty (set in files).
  std::string textureName;
  /// 0..1 of the texture, origin at its lower-left corner.
  RectF uvRect{0.0f, 0.0f, 1.0f, 1.0f};

  void Draw(RenderBackend& backend, float groupAlpha) override;
  void Fields(FieldVisitor& v) override;

 private:
};

}  // namespace engine
