// Convex decomposition: pieces are convex, small enough for Box2D, and cover the outline exactly.
#include "engine/physics2d/ConvexDecomposition.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Shoelace formula: half the sum of the cross products of neighbouring points. The sign carries
// the winding, positive for counter-clockwise, so the unit square gives (0 + 1 + 1 + 0) / 2 = 1.
float Area(const std::vector<b2Vec2>& p) {
  float a = 0.0f;
  for (size_t i = 0; i < p.size(); ++i) a += b2Cross(p[i], p[(i + 1) % p.size()]);
  return 0.5f * a;
}

// Needs counter-clockwise points: no turn between successive edges may go right. The small
// negative bound lets collinear points through despite rounding.
bool Convex(const std::vector<b2Vec2>& p) {
  for (size_t i = 0; i < p.size(); ++i)
    if (b2Cross(p[(i + 1) % p.size()] - p[i], p[(i + 2) % p.size()] - p[(i + 1) % p.size()]) < -1e-6f) return false;
  return true;
}

// Points sit pi / tips apart and alternate between the two radii, so equal radii give a regular
// polygon: Star(6, 1, 1) is a 12-gon.
std::vector<b2Vec2> Star(int tips, float outer, float inner) {
  std::vector<b2Vec2> p;
  for (int i = 0; i < 2 * tips; ++i) {
    float a = 3.14159265f * static_cast<float>(i) / static_cast<float>(tips);
    float r = i % 2 == 0 ? outer : inner;
    p.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return p;
}

std::vector<b2Vec2> Comb() {  // five teeth pointing up from a bar, clockwise
  std::vector<b2Vec2> p{{0, 0}, {0, 3}};
  for (int t = 0; t < 5; ++t) {
    float x = 2.0f * static_cast<float>(t);
    p.insert(p.end(), {{x, 3}, {x, 1}, {x + 1, 1}, {x + 1, 3}});
  }
  p.erase(p.begin() + 1);
  p.emplace_back(9, 0);
  std::vector<b2Vec2> cw(p.rbegin(), p.rend());
  return cw;
}

}  // namespace

TEST(ConvexDecomposition, PiecesAreConvexSmallAndCoverTheOutline) {
  struct Case {
    const char* name;
    std::vector<b2Vec2> outline;
    size_t minPieces, maxPieces;
  };
  const Case cases[] = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
      {"square clockwise with a repeated and a collinear point", {{0, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 0.5f}, {1, 0}}, 1, 1},
      {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2, 2},
      {"five-pointed star", Star(5, 2.0f, 0.8f), 2, 8},
      {"comb", Comb(), 5, 12},
      {"convex 12-gon stays whole (the collider fans it)", Star(6, 1.0f, 1.0f), 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pieces = DecomposeConvex(c.outline);
    EXPECT_GE(pieces.size(), c.minPieces);
    EXPECT_LE(pieces.size(), c.maxPieces);
    float total = 0.0f;
    for (const auto& piece : pieces) {
      EXPECT_TRUE(Convex(piece));
      EXPECT_GT(Area(piece), 0.0f);  // counter-clockwise
      // The 12-gon comes back as one piece of 12 points, so Box2D's limit of 8 vertices is checked
      // only once an outline has been split.
      if (pieces.size() > 1) {
        EXPECT_LE(piece.size(), 8u);
      }
      total += Area(piece);
    }
    // A gap would lower the sum and an overlap would raise it. A clockwise outline has a negative
    // area, hence the absolute value.
    EXPECT_NEAR(total, std::fabs(Area(c.outline)), 1e-3f);
  }
}

TEST(ConvexDecomposition, DegenerateAndCrossingOutlines) {
  EXPECT_TRUE(DecomposeConvex({{0, 0}, {1, 1}, {2, 2}}).empty());  // a line
  EXPECT_TRUE(DecomposeConvex({{0, 0}, {1, 0}}).empty());
  EXPECT_TRUE(DecomposeConvex({{0, 0}, {NAN, 1}, {1, 0}}).empty());
  // A bow tie crosses itself: handed back whole for the collider to take its hull.
  auto bowtie = DecomposeConvex({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
  // Its two lobes wind opposite ways, so the signed area is (0 - 4 + 4 + 0) / 2 = 0, as for the
  // line above; zero area alone must not empty the result.
  ASSERT_EQ(bowtie.size(), 1u);
  EXPECT_EQ(bowtie[0].size(), 4u);
}
