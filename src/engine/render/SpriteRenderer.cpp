/*
 * Builds a sprite's quad on the CPU and submits it as one mesh with one texture. Draw settles on a
 * texture and uv part, lays the quad out around the pivot in local units, splits it where a
 * scrolled texture wraps, and projects each corner to the screen. The vertices gather in the
 * context's scratch mesh, which Draw clears before filling.
 */
#include "engine/render/SpriteRenderer.hpp"


#include "engine/core/Transform.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/TextureLibrary.hpp"
#include "engine/render/UvWrap.hpp"

namespace engine {

void SpriteRenderer::Fields(FieldVisitor& v) {
  Renderer::Fields(v);
  v("sprite", sprite);
  v("size", size);
  v("pivot", pivot);
  v("flipX", flipX);
  v("flipY", flipY);
}

void SpriteRenderer::SetTexture(TextureId texture, RectF uv) {
  texture_ = texture;
  uv_ = uv;
}

void SpriteRenderer::Draw(RenderContext& ctx) {
  if (!ctx.backend.Draws()) return;
  TextureId tex = texture_;
  RectF uv = uv_;
  if (!tex) {
    const TextureEntry* e = sprite.empty() ? nullptr : TextureLibrary::Find(sprite);
    if (!e) return;
    tex = e->texture;
    uv = e->uv;
  }
  if (!tex || !(size.x > 0.0f) || !(size.y > 0.0f) || color.a <= 0.0f) return;
  Pose pose = DrawnPose();
  Vector3 scale = transform().lossyScale();
  const CameraView& view = ctx.view;
  Vector2 lo{-pivot.x * size.x, -pivot.y * size.y};
  Vector2 hi = lo + size;
  // The material's "_MainTex" offset scrolls the texture, which repeats: each axis is drawn in
  // pieces whose uvs stay inside the texture's own part.
  const Vector2 scroll = material.GetTextureOffset("_MainTex");
  UvPiece px[kMaxUvPieces], py[kMaxUvPieces];
  const int nx = WrapPieces(scroll.x, scroll.x + 1.0f, px), ny = WrapPieces(scroll.y, scroll.y + 1.0f, py);
  Mesh& mesh = ctx.scratch.mesh;
  mesh.Clear();
  Rgba8 tint = ToRgba8(color);
  // Flipping mirrors positions inside the same rectangle and leaves the uvs alone, so the quad
  // keeps its place about the pivot: with size.x 4 and pivot.x 0.25, x runs from -1 to 3, or from
  // 3 to -1 when flipped.
  auto x = [&](float f) { return lo.x + (hi.x - lo.x) * (flipX ? 1 - f : f); };
  auto y = [&](float f) { return lo.y + (hi.y - lo.y) * (flipY ? 1 - f : f); };
  auto u = [&](float t) { return uv.x + uv.width * t; };
  auto w = [&](float t) { return uv.y + uv.height * t; };
  for (int iy = 0; iy < ny; ++iy)
    for (int ix = 0; ix < nx; ++ix) {
      const UvPiece& a = px[ix];
      const UvPiece& b = py[iy];
      const Vector2 corners[4] = {{x(a.f0), y(b.f0)}, {x(a.f1), y(b.f0)}, {x(a.f1), y(b.f1)}, {x(a.f0), y(b.f1)}};
      const Vector2 uvs[4] = {{u(a.t0), w(b.t0)}, {u(a.t1), w(b.t0)}, {u(a.t1), w(b.t1)}, {u(a.t0), w(b.t1)}};
      const auto base = static_cast<int>(mesh.vertices.size());
      for (int i = 0; i < 4; ++i) {
        Vector3 p = view.WorldToScreen(PoseToWorld(pose, scale, corners[i]));
        // One corner outside the depth range drops the whole sprite, since nothing has been
        // submitted yet.
        if (!view.InDepthRange(p.z)) return;
        mesh.vertices.push_back({p.xy(), tint, uvs[i]});
      }
      for (int i : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(base + i);
    }
  ctx.backend.SubmitMesh(mesh, tex);
}

}  // namespace engine
