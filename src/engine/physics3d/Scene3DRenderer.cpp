/*
 * Draws the enabled 3D shapes as flat-coloured screen triangles in one mesh, sorted from far to
 * near instead of using a depth buffer. Draw sets up the light, and each shape's method cuts its
 * surface into small triangles and passes them to AddTriangle, which culls, projects and lights
 * them into faces_. Draw then sorts indices into that list and fills the mesh in that order. The
 * face, order and ring lists are members reused from frame to frame, so each is cleared or resized
 * before it is filled.
 */
#include "engine/physics3d/Scene3DRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics3d/Physics3DWorld.hpp"
#include "engine/physics3d/Shape3D.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/RenderScenes.hpp"

namespace engine {

namespace {

// Shapes on interpolated bodies are drawn between physics steps; without a world the plain
// transform pose is used.
Pose PoseOf(const Transform& t) {
  if (Physics3DWorld* w = Physics3DWorld::Current()) return w->DrawPoseOf(t, Time::fixedStepFraction());
  return {t.position(), t.rotation()};
}

/// Cells per edge: about one per two units, so depth sorting by cell centre holds.
int Cells(float length) { return std::clamp(static_cast<int>(std::ceil(length / 2.0f)), 1, 24); }

}  // namespace

void Scene3DRenderer::Fields(FieldVisitor& v) {
  Renderer::Fields(v);
  v("lightDirection", lightDirection);
  v("ambient", ambient, FieldRange{0.0f, 1.0f});
}

// The facing comes from the given normal, not from the order of the corners, so callers may list
// corners either way round but must pass a unit normal that points outwards.
void Scene3DRenderer::AddTriangle(const CameraView& view, const Vector3& a, const Vector3& b, const Vector3& c,
                                  Vector3 normal, const Color& color, bool twoSided) {
  Vector3 centre = (a + b + c) * (1.0f / 3.0f);
  if (Vector3::Dot(normal, view.position() - centre) <= 0.0f) {
    if (!twoSided) return;
    // A two-sided face seen from behind is lit by the side the camera sees.
    normal = normal * -1.0f;
  }
  Face f;
  f.screen[0] = view.WorldToScreen(a);
  f.screen[1] = view.WorldToScreen(b);
  f.screen[2] = view.WorldToScreen(c);
  // There is no clipping: one corner outside the depth range drops the whole triangle. Small cells
  // keep the hole this leaves near the camera small.
  for (const Vector3& s : f.screen)
    if (!view.InDepthRange(s.z)) return;
  f.depth = view.ToCameraSpace(centre).z;
  // The light direction is the way the light travels, hence the sign change. With ambient 0.3 and
  // a dot product of 0.5 the factor is 0.3 + 0.7 * 0.5 = 0.65; faces turned away get the ambient
  // share alone, and alpha is left as it is.
  float lit = ambient + (1.0f - ambient) * std::max(0.0f, Vector3::Dot(normal, light_ * -1.0f));
  f.color = ToRgba8({color.r * lit, color.g * lit, color.b * lit, color.a});
  faces_.push_back(f);
}

// Here u and v are the full edges of the rectangle starting at origin. Both counts must be at
// least 1, since they divide the edges, and nu * nv * 2 triangles are offered.
void Scene3DRenderer::AddGrid(const CameraView& view, const Vector3& origin, const Vector3& u, const Vector3& v,
                              const Vector3& normal, const Color& color, int nu, int nv) {
  Vector3 du = u * (1.0f / static_cast<float>(nu));
  Vector3 dv = v * (1.0f / static_cast<float>(nv));
  for (int i = 0; i < nu; ++i) {
    for (int j = 0; j < nv; ++j) {
      Vector3 p = origin + du * static_cast<float>(i) + dv * static_cast<float>(j);
      AddTriangle(view, p, p + du, p + du + dv, normal, color, false);
      AddTriangle(view, p, p + du + dv, p + dv, normal, color, false);
    }
  }
}

void Scene3DRenderer::AddBox(const CameraView& view, const Shape3D& s) {
  const Transform& t = s.transform();
  Pose pose = PoseOf(t);
  Vector3 size = Vector3::Scale(s.size, t.lossyScale());
  Vector3 centre = pose.position + pose.rotation * Vector3::Scale(s.offset, t.lossyScale());
  Vector3 ax[3] = {pose.rotation * Vector3::right(), pose.rotation * Vector3::up(), pose.rotation * Vector3::forward()};
  float len[3] = {size.x, size.y, size.z};
  for (int axis = 0; axis < 3; ++axis) {
    // The other two axes follow in a cycle, so axis 1 spans its faces with 2 and 0. An edge of 5
    // units is cut into 3 cells.
    int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
    for (int side = -1; side <= 1; side += 2) {
      Vector3 n = ax[axis] * static_cast<float>(side);
      Vector3 faceCentre = centre + n * (len[axis] * 0.5f);
      Vector3 u = ax[a1] * len[a1], v = ax[a2] * len[a2];
      Vector3 origin = faceCentre - u * 0.5f - v * 0.5f;
      AddGrid(view, origin, u, v, n, s.color, Cells(len[a1]), Cells(len[a2]));
    }
  }
}

void Scene3DRenderer::AddCapsule(const CameraView& view, const Shape3D& s) {
  const Transform& t = s.transform();
  Pose pose = PoseOf(t);
  Vector3 scale = t.lossyScale();
  float r = 0.5f * s.size.x * std::max(scale.x, scale.z);
  // The height includes both caps and is never less than the diameter, so a capsule that is too
  // short becomes a sphere. Width 1 and height 2 at scale 1 give r = 0.5 and half = 0.5, the
  // distance from the centre to the middle of each cap.
  float h = std::max(s.size.y * scale.y, 2.0f * r);
  float half = h * 0.5f - r;
  Vector3 centre = pose.position + pose.rotation * Vector3::Scale(s.offset, scale);
  constexpr int kAround = 12, kCapRings = 3;
  // Rings from the bottom pole to the top pole: latitude angles on the two caps.
  ring_.clear();
  int rings = 2 * (kCapRings + 1);
  for (int k = 0; k < rings; ++k) {
    bool top = k > kCapRings;
    int kk = top ? k - (kCapRings + 1) : k;
    // The bottom rings lie at -67.5, -45, -22.5 and 0 degrees, the top ones at 0, 22.5, 45 and
    // 67.5. The two rings at 0 are the ends of the straight wall, and the poles are single points
    // added below.
    float lat = top ? (static_cast<float>(kk) / (kCapRings + 1)) * 90.0f : -90.0f + (static_cast<float>(kk + 1) / (kCapRings + 1)) * 90.0f;
    if (!top && kk == kCapRings) lat = 0.0f;
    float y = (top ? half : -half) + r * std::sin(lat * Mathf::Deg2Rad);
    float rr = r * std::cos(lat * Mathf::Deg2Rad);
    for (int i = 0; i < kAround; ++i) {
      float ang = static_cast<float>(i) / kAround * 360.0f * Mathf::Deg2Rad;
      ring_.push_back(centre + pose.rotation * Vector3{rr * std::cos(ang), y, rr * std::sin(ang)});
    }
  }
  Vector3 axisUp = pose.rotation * Vector3::up();
  Vector3 bottom = centre - axisUp * (half + r), topPole = centre + axisUp * (half + r);
  // Finds the nearest point on the capsule's inner axis and turns the normal away from it, so the
  // triangles below need no fixed corner order.
  auto outward = [&](const Vector3& a, const Vector3& b, const Vector3& c) {
    Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    Vector3 m = (a + b + c) * (1.0f / 3.0f);
    float along = std::clamp(Vector3::Dot(m - centre, axisUp), -half, half);
    if (Vector3::Dot(n, m - (centre + axisUp * along)) < 0.0f) n = n * -1.0f;
    return n;
  };
  auto tri = [&](const Vector3& a, const Vector3& b, const Vector3& c) {
    AddTriangle(view, a, b, c, outward(a, b, c), s.color, false);
  };
  // The modulo joins the last column back to the first.
  auto at = [&](int k, int i) -> const Vector3& { return ring_[static_cast<size_t>(k * kAround + (i % kAround))]; };
  for (int i = 0; i < kAround; ++i) {
    tri(bottom, at(0, i), at(0, i + 1));
    tri(topPole, at(rings - 1, i + 1), at(rings - 1, i));
    for (int k = 0; k + 1 < rings; ++k) {
      tri(at(k, i), at(k + 1, i), at(k + 1, i + 1));
      tri(at(k, i), at(k + 1, i + 1), at(k, i + 1));
    }
  }
}

void Scene3DRenderer::AddPlane(const CameraView& view, const Shape3D& s) {
  const Transform& t = s.transform();
  Pose pose = PoseOf(t);
  Vector3 scale = t.lossyScale();
  Vector3 centre = pose.position + pose.rotation * Vector3::Scale(s.offset, scale);
  Vector3 u = pose.rotation * Vector3{s.size.x * scale.x, 0, 0};
  Vector3 v = pose.rotation * Vector3{0, 0, s.size.z * scale.z};
  // The z edge is passed first, so its cell count comes first as well. The plane shows only from
  // its upper side.
  AddGrid(view, centre - u * 0.5f - v * 0.5f, v, u, pose.rotation * Vector3::up(), s.color, Cells(s.size.z * scale.z),
          Cells(s.size.x * scale.x));
}

void Scene3DRenderer::AddWater(const CameraView& view, const Shape3D& s) {
  const Transform& t = s.transform();
  Pose pose = PoseOf(t);
  Vector3 scale = t.lossyScale();
  Vector3 centre = pose.position + pose.rotation * Vector3::Scale(s.offset, scale);
  float sx = s.size.x * scale.x, sz = s.size.z * scale.z;
  int nx = std::clamp(static_cast<int>(sx), 2, 32), nz = std::clamp(static_cast<int>(sz), 2, 32);
  float time = Time::time();
  // Heights depend only on the grid point and the time, so neighbouring cells agree on shared
  // corners and the surface has no cracks. The wave stays within waveHeight above and below the
  // centre.
  auto point = [&](int i, int j) {
    float x = -0.5f * sx + sx * static_cast<float>(i) / nx;
    float z = -0.5f * sz + sz * static_cast<float>(j) / nz;
    float y = s.waveHeight * std::sin(x * 1.3f + time * 1.7f) * std::cos(z * 1.1f + time * 1.3f);
    return centre + pose.rotation * Vector3{x, y, z};
  };
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < nz; ++j) {
      Vector3 a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
      // This order of the cross product points up on still water: with b along x and c along x and
      // z, it gives +y. The faces are two-sided, so the surface also shows from below.
      Vector3 n1 = Vector3::Cross(c - a, b - a).normalized();
      Vector3 n2 = Vector3::Cross(d - a, c - a).normalized();
      AddTriangle(view, a, b, c, n1, s.color, true);
      AddTriangle(view, a, c, d, n2, s.color, true);
    }
  }
}

void Scene3DRenderer::Draw(RenderContext& ctx) {
  faces_.clear();
  light_ = lightDirection.normalized();
  // A zero vector cannot be normalized, so the light then falls straight down.
  if (light_.sqrMagnitude() == 0.0f) light_ = Vector3::down();
  for (Shape3D* s : Shape3D::Enabled()) {
    if (!s->isActiveAndEnabled() || !InDrawnScene(s->gameObject())) continue;
    switch (s->shape) {
      case Shape3DKind::Box: AddBox(ctx.view, *s); break;
      case Shape3DKind::Capsule: AddCapsule(ctx.view, *s); break;
      case Shape3DKind::Plane: AddPlane(ctx.view, *s); break;
      case Shape3DKind::Water: AddWater(ctx.view, *s); break;
    }
  }
  order_.resize(faces_.size());
  for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
  std::sort(order_.begin(), order_.end(), [&](int a, int b) {
    float da = faces_[static_cast<size_t>(a)].depth, db = faces_[static_cast<size_t>(b)].depth;
    // Farther faces come first and nearer ones paint over them. Equal depths fall back to the
    // index, because std::sort does not keep the order of ties and they could otherwise flicker.
    return da != db ? da > db : a < b;
  });
  Mesh& mesh = ctx.scratch.mesh;
  mesh.Clear();
  for (int i : order_) {
    const Face& f = faces_[static_cast<size_t>(i)];
    int base = static_cast<int>(mesh.vertices.size());
    // Corners are not shared between triangles, since each face has its own colour.
    for (const Vector3& p : f.screen) mesh.vertices.push_back({{p.x, p.y}, f.color, {}});
    mesh.indices.push_back(base);
    mesh.indices.push_back(base + 1);
    mesh.indices.push_back(base + 2);
  }
  drawn_ = static_cast<int>(faces_.size());
  if (!mesh.indices.empty()) ctx.backend.SubmitMesh(mesh);
}

}  // namespace engine
