#include "engine/render/SpriteRenderer.hpp"

#include "engine/core/Transform.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/TextureLibrary.hpp"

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
  float u0 = uv.x, u1 = uv.xMax(), v0 = uv.y, v1 = uv.yMax();
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(v0, v1);
  const Vector2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  const Vector2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  Mesh& mesh = ctx.scratch.mesh;
  mesh.Clear();
  Rgba8 tint = ToRgba8(color);
  for (int i = 0; i < 4; ++i) {
    Vector3 p = view.WorldToScreen(PoseToWorld(pose, scale, corners[i]));
    if (!view.InDepthRange(p.z)) return;
    mesh.vertices.push_back({p.xy(), tint, uvs[i]});
  }
  for (int i : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(i);
  ctx.backend.DrawMesh(mesh, tex);
}

}  // namespace engine
