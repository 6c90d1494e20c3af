#pragma once
// A textured quad in the object's local xy plane, tinted by `color`. The texture is named in the
// TextureLibrary, or set directly with SetTexture (generated at run time); a name that is not in
// the library, or a stale handle, draws nothing.
#include <string>

#include "engine/render/RectF.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TextureId.hpp"

namespace engine {

class SpriteRenderer final : public Renderer {
 public:
  ENGINE_COMPONENT(SpriteRenderer)

  std::string sprite;              ///< TextureLibrary name
  Vector2 size{1.0f, 1.0f};        ///< local units
  Vector2 pivot{0.5f, 0.5f};       ///< 0..1 of size, from the bottom-left corner
  bool flipX = false;
  bool flipY = false;

  void Fields(FieldVisitor& v) override;
  void Draw(RenderContext& context) override;

  /// A texture of its own, drawn instead of the named one; an empty handle returns to the name.
  void SetTexture(TextureId texture, RectF uv = {0, 0, 1, 1});
  TextureId texture() const { return texture_; }

 private:
  TextureId texture_;
  RectF uv_{0, 0, 1, 1};
};

}  // namespace engine
