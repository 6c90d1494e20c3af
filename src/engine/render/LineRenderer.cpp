/*
 * Turns a list of points into one coloured strip of triangles on screen. Drawing takes the points
 * to world space, measures the whole length, then projects each point and looks up its width and
 * colour by the fraction of length reached there. The results fill the context's shared scratch
 * buffers, cleared before use, and VaryingPolyline builds the submitted mesh from them.
 */
#include "engine/render/LineRenderer.hpp"

#include <algorithm>

#include "engine/core/Transform.hpp"
#include "engine/render/LineStrip.hpp"
#include "engine/render/RenderBackend.hpp"

namespace engine {

void LineRenderer::Fields(FieldVisitor& v) {
  Renderer::Fields(v);
  v("positions", positions);
  v("useWorldSpace", useWorldSpace);
  v("loop", loop);
  v("startWidth", startWidth);
  v("endWidth", endWidth);
  v("widthMultiplier", widthMultiplier);
  v("widthCurve", widthCurveKeys);
  v("startColor", startColor);
  v("endColor", endColor);
  v("roundCaps", roundCaps);
}

void LineRenderer::Awake() {
  // Without authored keys the curve is left alone, so one set in code before Awake survives.
  if (!widthCurveKeys.empty()) widthCurve = CurveFromKeys(widthCurveKeys);
}

void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, const Vector3& p) {
  if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vector3{};
}

void LineRenderer::SetPositions(std::span<const Vector3> points) { positions.assign(points.begin(), points.end()); }

float LineRenderer::WidthAt(float t) const {
  t = Mathf::Clamp01(t);
  // A curve with even one key replaces both end widths. The multiplier applies either way, and a
  // negative result becomes 0.
  float w = widthCurve.length() > 0 ? widthCurve.Evaluate(t) : Mathf::LerpUnclamped(startWidth, endWidth, t);
  return std::max(0.0f, w * widthMultiplier);
}

Color LineRenderer::ColorAt(float t) const { return Color::Lerp(startColor, endColor, t) * color; }

void LineRenderer::Draw(RenderContext& ctx) {
  const size_t n = positions.size();
  if (n < 2 || !ctx.backend.Draws()) return;
  const CameraView& view = ctx.view;
  auto& world = ctx.scratch.points3;
  world.clear();
  if (useWorldSpace) {
    world.assign(positions.begin(), positions.end());
  } else {
    Pose pose = DrawnPose();
    Vector3 scale = transform().lossyScale();
    for (const Vector3& p : positions) world.push_back(PoseToWorld(pose, scale, p));
  }
  // Fractions along the length, in world units; the closing segment of a loop counts too.
  float total = 0.0f;
  for (size_t i = 1; i < n; ++i) total += Vector3::Distance(world[i - 1], world[i]);
  if (loop) total += Vector3::Distance(world[n - 1], world[0]);

  auto& screen = ctx.scratch.points;
  auto& widths = ctx.scratch.widths;
  screen.clear();
  widths.clear();
  auto& colors = ctx.scratch.colors;
  colors.clear();
  float along = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) along += Vector3::Distance(world[i - 1], world[i]);
    Vector3 s = view.WorldToScreen(world[i]);
    if (!view.InDepthRange(s.z)) return;  // no clipping at the near plane: a line crossing it is skipped
    // On a loop the last point stays short of 1: a unit square has total 4, so its fourth point
    // gets 3 / 4. When all points coincide total is 0 and the index stands in; n >= 2 keeps that
    // divisor above zero.
    float t = total > 0.0f ? along / total : static_cast<float>(i) / static_cast<float>(n - 1);
    screen.push_back(s.xy());
    // Scaled at the point's own depth, so one world width can give different pixel widths along
    // the line.
    widths.push_back(WidthAt(t) * view.PixelsPerUnit(s.z));
    colors.push_back(ToRgba8(ColorAt(t)));
  }
  Mesh& mesh = ctx.scratch.mesh;
  mesh.Clear();
  Tessellate::VaryingPolyline(mesh, screen, widths, colors, loop, roundCaps, ctx.scratch.work);
  if (!mesh.Empty()) ctx.backend.SubmitMesh(mesh);
}

}  // namespace engine
