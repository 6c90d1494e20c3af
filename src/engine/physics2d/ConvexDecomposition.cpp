/*
 * Turns an outline into convex pieces, or hands it back whole when it crosses itself. Clean comes
 * first, because Convex and Triangulate read a positive Cross as a left turn and so need
 * counter-clockwise points. A concave outline is cut into triangles, which are then joined
 * greedily while they stay convex and small enough. Pieces are lists of indices into the cleaned
 * points until the end, so Merge can match shared edges by exact index instead of comparing
 * coordinates.
 */
#include "engine/physics2d/ConvexDecomposition.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kEps = 1e-7f;

float Cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) { return b2Cross(a - o, b - o); }

float Area(const std::vector<b2Vec2>& p) {
  float a = 0.0f;
  for (size_t i = 0, n = p.size(); i < n; ++i) a += b2Cross(p[i], p[(i + 1) % n]);
  return 0.5f * a;
}

std::vector<b2Vec2> Clean(const std::vector<b2Vec2>& in) {
  std::vector<b2Vec2> p;
  for (const b2Vec2& v : in) {
    if (!v.IsValid()) continue;
    // The distance is squared, so points less than 0.0001 apart count as one.
    if (!p.empty() && b2DistanceSquared(v, p.back()) < 1e-8f) continue;
    p.push_back(v);
  }
  while (p.size() > 1 && b2DistanceSquared(p.front(), p.back()) < 1e-8f) p.pop_back();
  // Drop collinear points until none is left.
  for (bool changed = true; changed && p.size() >= 3;) {
    changed = false;
    for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      const b2Vec2& a = p[(i + p.size() - 1) % p.size()];
      const b2Vec2& b = p[i];
      const b2Vec2& c = p[(i + 1) % p.size()];
      float scale = std::max(b2DistanceSquared(a, b), b2DistanceSquared(b, c));
      // Cross grows with the square of the size, so the tolerance does too once an edge is longer
      // than 1: with a 10-unit edge it is 1e-7 * 100 = 1e-5.
      if (std::fabs(Cross(a, b, c)) <= kEps * std::max(scale, 1.0f)) {
        p.erase(p.begin() + static_cast<long>(i));
        changed = true;
        // The erase invalidates a, b and c and gives the neighbours new corners, so the scan
        // starts over.
        break;
      }
    }
  }
  if (p.size() < 3) return {};
  // A negative area means clockwise; reversing the points makes it counter-clockwise.
  if (Area(p) < 0.0f) std::vector<b2Vec2>(p.rbegin(), p.rend()).swap(p);
  return p;
}

bool Convex(const std::vector<b2Vec2>& p) {
  for (size_t i = 0, n = p.size(); i < n; ++i)
    if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < -kEps) return false;
  return true;
}

// Inside or on the border: an ear with another vertex on its edge would reach across it.
bool InTriangle(const b2Vec2& p, const b2Vec2& a, const b2Vec2& b, const b2Vec2& c) {
  // A vertex lying on a corner does not block the ear, so an outline that touches itself at a
  // point can still be clipped.
  if (b2DistanceSquared(p, a) < 1e-12f || b2DistanceSquared(p, b) < 1e-12f || b2DistanceSquared(p, c) < 1e-12f) return false;
  return Cross(a, b, p) >= -kEps && Cross(b, c, p) >= -kEps && Cross(c, a, p) >= -kEps;
}

bool SegmentsCross(const b2Vec2& a, const b2Vec2& b, const b2Vec2& c, const b2Vec2& d) {
  float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  // Each segment's ends must lie clearly on opposite sides of the other; merely touching is no
  // crossing.
  return ((d1 > kEps && d2 < -kEps) || (d1 < -kEps && d2 > kEps)) && ((d3 > kEps && d4 < -kEps) || (d3 < -kEps && d4 > kEps));
}

bool Simple(const std::vector<b2Vec2>& p) {
  size_t n = p.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
    }
  return true;
}

// Ear clipping; false when no ear can be found (the outline is not simple).
bool Triangulate(const std::vector<b2Vec2>& p, std::vector<std::vector<int>>& tris) {
  std::vector<int> idx(p.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
  while (idx.size() > 3) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      int a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
      // A reflex or flat corner cannot be an ear.
      if (Cross(p[a], p[b], p[c]) <= kEps) continue;
      bool empty = true;
      for (int k : idx)
        if (k != a && k != b && k != c && InTriangle(p[k], p[a], p[b], p[c])) {
          empty = false;
          break;
        }
      if (!empty) continue;
      tris.push_back({a, b, c});
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) return false;
  }
  // The last three indices already form a triangle.
  tris.push_back(idx);
  return true;
}

// Joins piece q into piece p across their shared edge; empty when they share none.
std::vector<int> Merge(const std::vector<int>& p, const std::vector<int>& q) {
  for (size_t i = 0; i < p.size(); ++i) {
    int a = p[i], b = p[(i + 1) % p.size()];
    for (size_t j = 0; j < q.size(); ++j) {
      // Both pieces run counter-clockwise, so a shared edge appears in opposite directions. For p
      // = {0,1,2} and q = {0,2,3} it is 2-0 in p and 0-2 in q, giving {0,1,2} and then 3.
      if (q[j] != b || q[(j + 1) % q.size()] != a) continue;
      std::vector<int> m;
      for (size_t k = 0; k < p.size(); ++k) m.push_back(p[(i + 1 + k) % p.size()]);  // b ... a
      for (size_t k = 2; k < q.size(); ++k) m.push_back(q[(j + k) % q.size()]);      // after a, before b
      return m;
    }
  }
  return {};
}

}  // namespace

std::vector<std::vector<b2Vec2>> DecomposeConvex(const std::vector<b2Vec2>& polygon, int maxVertices) {
  std::vector<b2Vec2> p = Clean(polygon);
  if (p.empty()) return {};
  if (Convex(p)) return {p};
  std::vector<std::vector<int>> pieces;
  if (!Simple(p) || !Triangulate(p, pieces)) return {p};

  auto points = [&](const std::vector<int>& ids) {
    std::vector<b2Vec2> out;
    for (int i : ids) out.push_back(p[static_cast<size_t>(i)]);
    return out;
  };
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < pieces.size() && !merged; ++i)
      for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
        std::vector<int> m = Merge(pieces[i], pieces[j]);
        // Joining drops the two doubled vertices: two triangles make 3 + 3 - 2 = 4.
        if (m.empty() || static_cast<int>(m.size()) > maxVertices || !Convex(points(m))) continue;
        pieces[i] = std::move(m);
        // j is above i, so the merged piece keeps its place; the search then restarts, and ends
        // because each merge leaves one piece fewer.
        pieces.erase(pieces.begin() + static_cast<long>(j));
        merged = true;
      }
  }
  std::vector<std::vector<b2Vec2>> out;
  for (const auto& ids : pieces) out.push_back(points(ids));
  return out;
}

}  // namespace engine
