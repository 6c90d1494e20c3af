#pragma once
// Small pieces the tessellator's files share: vertex and triangle appends, arcs, checks.
#include <cmath>

#include "engine/render/Mesh.hpp"

namespace engine::Tessellate::parts {

inline bool Finite(float v) { return std::isfinite(v); }
inline bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
inline Vector2 Rotate(Vector2 v, float c, float s) { return {v.x * c - v.y * s, v.x * s + v.y * c}; }

inline int AddVertex(Mesh& out, Vector2 p, Rgba8 c, Vector2 uv = {}) {
  out.vertices.push_back({p, c, uv});
  return static_cast<int>(out.vertices.size()) - 1;
}

inline void AddTriangle(Mesh& out, int a, int b, int c) {
  out.indices.push_back(a);
  out.indices.push_back(b);
  out.indices.push_back(c);
}

inline void AddQuad(Mesh& out, int a, int b, int c, int d) {
  AddTriangle(out, a, b, c);
  AddTriangle(out, a, c, d);
}

/// Arc points around `center` from direction `from` turning by `angle` radians (sign = direction),
/// both ends included; returns the index of the first point.
inline int AddArc(Mesh& out, Vector2 center, Vector2 from, float radius, float angle, int steps, Rgba8 c) {
  int first = static_cast<int>(out.vertices.size());
  float step = angle / static_cast<float>(steps);
  for (int i = 0; i <= steps; ++i) {
    float t = step * static_cast<float>(i);
    AddVertex(out, center + Rotate(from, std::cos(t), std::sin(t)) * radius, c);
  }
  return first;
}

}  // namespace engine::Tessellate::parts
