/*
 * Draws a sprite or flat colour as one textured quad. Draw asks DrawnPart for the local rect and
 * the matching uv area, picks the texture and colour, and sends the quad to the backend. DrawnPart
 * first fits the rect to the sprite's aspect and then applies the fill, so the fill fraction is
 * taken of the fitted picture and not of the whole rect.
 */
#include "engine/ui/Image.hpp"

#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiQuad.hpp"

namespace engine {

void Image::DrawnPart(const RenderBackend* backend, RectF& r, RectF& uv) {
  r = rectTransform().lastRect();
  const Sprite* s = sprite.Resolve();
  uv = s ? s->uv : RectF{0, 0, 1, 1};
  if (preserveAspect && s && backend) {
    Vector2 px = s->PixelSize(*backend);
    if (px.x > 0.0f && px.y > 0.0f && r.width > 0.0f && r.height > 0.0f) {
      float aspect = px.x / px.y;
      // The rect is wider than the sprite, so the height holds and the width shrinks: a square
      // sprite in 200x100 becomes 100 wide, moved right by 50.
      if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        r.x += (r.width - w) * 0.5f;
        r.width = w;
      } else {
        float h = r.width / aspect;
        r.y += (r.height - h) * 0.5f;
        r.height = h;
      }
    }
  }
  if (type != ImageType::Filled) return;
  float f = std::isfinite(fillAmount) ? Mathf::Clamp01(fillAmount) : 0.0f;
  bool fromEnd = fillOrigin == 1;
  if (fillMethod == FillMethod::Horizontal) {
    if (fromEnd) {
      // The shift needs the full width, so it comes before the scaling below. At 0.25 of a width
      // of 200, x moves by 150 and the width becomes 50. The uv area is cut alike, which crops the
      // sprite instead of squeezing it.
      r.x += r.width * (1.0f - f);
      uv.x += uv.width * (1.0f - f);
    }
    r.width *= f;
    uv.width *= f;
  } else {
    if (fromEnd) {
      r.y += r.height * (1.0f - f);
      uv.y += uv.height * (1.0f - f);
    }
    r.height *= f;
    uv.height *= f;
  }
}

void Image::Draw(RenderBackend& backend, float groupAlpha) {
  RectF r, uv;
  DrawnPart(&backend, r, uv);
  // An image filled to 0 ends here, as does a rect with a NaN size.
  if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
  Color c = DrawColor();
  c.a *= groupAlpha;
  TextureId tex;
  if (const Sprite* s = sprite.Resolve()) {
    tex = material.grayscale && s->grayTexture ? s->grayTexture : s->texture;
    // A named sprite that cannot be had draws nothing rather than a flat box.
    if (!(backend.TextureSize(tex).x > 0.0f)) return;
  } else if (!sprite.name.empty()) {
    return;
  }
  DrawQuad(backend, ScreenQuad::Of(transform(), r), uv, tex, c);
}

void Image::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("sprite", sprite.name);
  v("imageType", type);  // "type" names the component itself in files
  v("fillMethod", fillMethod);
  v("fillOrigin", fillOrigin);
  v("fillAmount", fillAmount);
  v("preserveAspect", preserveAspect);
}

}  // namespace engine
