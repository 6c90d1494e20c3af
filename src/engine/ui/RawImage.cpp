/*
 * Draws one quad, textured or plain, over the rect of the last layout pass, and hands the texture
 * name and uv rect to a field visitor.
 */
#include "engine/ui/RawImage.hpp"

#include "engine/render/RenderBackend.hpp"
#include "engine/render/TextureLibrary.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiQuad.hpp"

namespace engine {

void RawImage::Draw(RenderBackend& backend, float groupAlpha) {
  RectF r = rectTransform().lastRect();
  // Negated comparisons reject a NaN size along with zero and negative ones.
  if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
  Color c = DrawColor();
  c.a *= groupAlpha;
  TextureId tex = texture;
  if (!tex && !textureName.empty())
    if (const TextureEntry* e = TextureLibrary::Find(textureName)) tex = e->texture;
  if (tex && !(backend.TextureSize(tex).x > 0.0f)) return;  // stale: nothing
  DrawQuad(backend, ScreenQuad::Of(transform(), r), uvRect, tex, c);
}

void RawImage::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("textureName", textureName);
  // The uv rect is visited as two vectors and copied back, so values the visitor wrote take
  // effect.
  Vector2 position{uvRect.x, uvRect.y}, size{uvRect.width, uvRect.height};
  v("uvPosition", position);
  v("uvSize", size);
  uvRect = {position.x, position.y, size.x, size.y};
}

}  // namespace engine
