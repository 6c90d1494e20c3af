#include "engine/render/ShapeRenderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Transform.hpp"
#include "engine/render/RenderBackend.hpp"

namespace engine {
namespace {

/// True when the screen box of these points, grown by `reach` pixels, misses the screen: such a
/// shape is not tessellated at all.
bool OffScreen(const CameraView& view, std::span<const Vector2> points, float reach) {
  float minX = Mathf::Infinity, minY = Mathf::Infinity, maxX = -Mathf::Infinity, maxY = -Mathf::Infinity;
  for (Vector2 p : points) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  return maxX + reach < 0.0f || maxY + reach < 0.0f || minX - reach > view.width() || minY - reach > view.height();
}

}  // namespace

void ShapeRenderer::Fields(FieldVisitor& v) {
  Renderer::Fields(v);
  v("shape", shape);
  v("offset", offset);
  v("radius", radius);
  v("size", size);
  v("direction", direction);
  v("points", points);
  v("outlineColor", outlineColor);
  v("outlineWidth", outlineWidth);
  v("bandColor", bandColor);
  v("bandPosition", bandPosition);
}

void ShapeRenderer::Draw(RenderContext& ctx) {
  if (!ctx.backend.Draws()) return;
  Pose pose = DrawnPose();
  Vector3 scale = transform().lossyScale();
  if (shape == ShapeKind::Circle || shape == ShapeKind::Capsule)
    DrawRound(ctx, pose, scale);
  else
    DrawCorners(ctx, pose, scale);
}

// Circles and capsules stay round on screen: their centres are projected and their radius is
// scaled by the pixel size of a world unit at the depth of their centre.
void ShapeRenderer::DrawRound(RenderContext& ctx, const Pose& pose, const Vector3& scale) {
  const CameraView& view = ctx.view;
  float s = std::max(std::fabs(scale.x), std::fabs(scale.y));
  Vector3 a, b;
  float r;
  if (shape == ShapeKind::Circle) {
    a = b = PoseToWorld(pose, scale, offset);
    r = radius * s;
  } else {
    bool vertical = direction == CapsuleDirection::Vertical;
    float across = vertical ? size.x * std::fabs(scale.x) : size.y * std::fabs(scale.y);
    float along = vertical ? size.y * std::fabs(scale.y) : size.x * std::fabs(scale.x);
    r = across * 0.5f;
    float half = std::max(0.0f, along * 0.5f - r);
    // The axis is placed in world units so that a squashed scale does not bend the round ends.
    Vector3 axis = pose.rotation * (vertical ? Vector3::up() : Vector3::right());
    Vector3 c = PoseToWorld(pose, scale, offset);
    a = c - axis * half;
    b = c + axis * half;
  }
  if (!(r > 0.0f)) return;
  Vector3 sa = view.WorldToScreen(a), sb = view.WorldToScreen(b);
  if (!view.InDepthRange(sa.z) || !view.InDepthRange(sb.z)) return;
  float ppu = view.PixelsPerUnit((sa.z + sb.z) * 0.5f);
  float rp = r * ppu, outline = outlineWidth * s * ppu;
  const Vector2 ends[2] = {sa.xy(), sb.xy()};
  if (OffScreen(view, ends, rp + std::max(0.0f, outline) + 1.0f)) return;
  ctx.backend.FillCapsuleOutlined(sa.xy(), sb.xy(), rp, color, outline, outlineColor);
}

// Boxes and polygons are projected corner by corner, so they also lie right in a 3D view.
void ShapeRenderer::DrawCorners(RenderContext& ctx, const Pose& pose, const Vector3& scale) {
  const CameraView& view = ctx.view;
  auto& pts = ctx.scratch.points;
  pts.clear();
  float depthSum = 0.0f;
  auto project = [&](Vector2 local) -> bool {
    Vector3 p = view.WorldToScreen(PoseToWorld(pose, scale, local));
    if (!view.InDepthRange(p.z)) return false;
    pts.push_back(p.xy());
    depthSum += p.z;
    return true;
  };
  float s = std::max(std::fabs(scale.x), std::fabs(scale.y));
  float outline = outlineWidth * s;
  RenderBackend& out = ctx.backend;
  if (shape == ShapeKind::Box) {
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return;
    std::array<Vector2, 4> fill, rim;
    auto corners = [&](float grow, std::array<Vector2, 4>& at) -> bool {
      // Growing in world units keeps an outline even on a scaled object.
      Vector2 h{size.x * 0.5f + (scale.x != 0.0f ? grow / std::fabs(scale.x) : 0.0f),
                size.y * 0.5f + (scale.y != 0.0f ? grow / std::fabs(scale.y) : 0.0f)};
      const Vector2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
      for (int i = 0; i < 4; ++i) {
        Vector3 p = view.WorldToScreen(PoseToWorld(pose, scale, offset + local[i]));
        if (!view.InDepthRange(p.z)) return false;
        at[static_cast<size_t>(i)] = p.xy();
      }
      return true;
    };
    if (!corners(0.0f, fill)) return;
    const bool outlined = outline > 0.0f && outlineColor.a > 0.0f && corners(outline, rim);
    if (OffScreen(view, outlined ? rim : fill, 1.0f)) return;
    out.FillConvexPolygonOutlined(fill, outlined ? std::span<const Vector2>(rim) : std::span<const Vector2>{}, color,
                                  outlineColor);
    // A solid two-colour fill: the band below the material's "_Position" (0..1 of the height).
    if (bandColor.a > 0.0f) {
      const float top = -0.5f + Mathf::Clamp01(material.GetFloat("_Position", bandPosition));
      const Vector2 h{size.x * 0.5f, size.y * 0.5f};
      pts.clear();
      if (project(offset + Vector2{-h.x, -h.y}) && project(offset + Vector2{h.x, -h.y}) &&
          project(offset + Vector2{h.x, top * size.y}) && project(offset + Vector2{-h.x, top * size.y}))
        out.FillConvexPolygon(pts, bandColor);
    }
    return;
  }
  if (points.size() < 3) return;
  for (Vector2 p : points)
    if (!project(p)) return;
  float ppu = view.PixelsPerUnit(depthSum / static_cast<float>(pts.size()));
  // A mitred corner reaches up to four outline widths out.
  if (OffScreen(view, pts, std::max(0.0f, outline * ppu) * 4.0f + 1.0f)) return;
  out.FillPolygonOutlined(pts, color, outlineColor.a > 0.0f ? outline * ppu : 0.0f, outlineColor);
}

}  // namespace engine
