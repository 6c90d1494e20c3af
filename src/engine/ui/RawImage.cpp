#include "engine/ui/RawImage.hpp"

#include "engine/render/RenderBackend.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiQuad.hpp"

namespace engine {

void RawImage::Draw(RenderBackend& backend, float groupAlpha) {
  RectF r = rectTransform().lastRect();
  if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
  Color c = DrawColor();
  c.a *= groupAlpha;
  if (texture && !(backend.TextureSize(texture).x > 0.0f)) return;  // stale: nothing
  DrawQuad(backend, ScreenQuad::Of(transform(), r), uvRect, texture, c, scratch_);
}

void RawImage::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  Vector2 position{uvRect.x, uvRect.y}, size{uvRect.width, uvRect.height};
  v("uvPosition", position);
  v("uvSize", size);
  uvRect = {position.x, position.y, size.x, size.y};
}

}  // namespace engine
