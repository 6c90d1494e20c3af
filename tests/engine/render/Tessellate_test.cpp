#include "engine/render/Tessellate.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr Rgba8 kWhite{255, 255, 255, 255};

float TriangleArea(Vector2 a, Vector2 b, Vector2 c) { return 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)); }

struct Areas {
  float sum = 0;       // of |area|
  float positive = 0;  // of counter-clockwise triangles
  float negative = 0;
};

Areas MeshAreas(const Mesh& m) {
  Areas r;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    float a = TriangleArea(m.vertices[m.indices[i]].position, m.vertices[m.indices[i + 1]].position,
                           m.vertices[m.indices[i + 2]].position);
    r.sum += std::fabs(a);
    (a >= 0 ? r.positive : r.negative) += std::fabs(a);
  }
  return r;
}

void ExpectWellFormed(const Mesh& m) {
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (int i : m.indices) {
    ASSERT_GE(i, 0);
    ASSERT_LT(i, static_cast<int>(m.vertices.size()));
  }
  for (const Vertex& v : m.vertices) ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
}

TEST(Tessellate, CircleSegmentsGrowWithRadiusAndKeepChordsWithinAQuarterPixel) {
  int previous = 0;
  for (float r : {1.0f, 4.0f, 16.0f, 64.0f, 256.0f, 1024.0f}) {
    int n = Tessellate::CircleSegments(r);
    EXPECT_GE(n, previous) << r;
    previous = n;
    Mesh m;
    Tessellate::Circle(m, {10, 20}, r, kWhite);
    ExpectWellFormed(m);
    EXPECT_EQ(m.vertices.size(), static_cast<size_t>(n)) << r;
    float sagitta = r * (1.0f - std::cos(Mathf::PI / static_cast<float>(n)));
    EXPECT_LE(sagitta, 0.2501f) << r;
  }
  EXPECT_GT(Tessellate::CircleSegments(200), 2 * Tessellate::CircleSegments(10));
}

TEST(Tessellate, FilledShapesCoverTheirArea) {
  struct Case {
    const char* name;
    void (*build)(Mesh&);
    float area;
  } cases[] = {
      {"circle", [](Mesh& m) { Tessellate::Circle(m, {0, 0}, 50, kWhite); }, Mathf::PI * 2500.0f},
      {"capsule", [](Mesh& m) { Tessellate::Capsule(m, {0, 0}, {30, 40}, 10, kWhite); },
       2 * 10 * 50 + Mathf::PI * 100.0f},
      {"capsule of equal points", [](Mesh& m) { Tessellate::Capsule(m, {5, 5}, {5, 5}, 40, kWhite); },
       Mathf::PI * 1600.0f},
      {"rotated box", [](Mesh& m) { Tessellate::Box(m, {3, 4}, {20, 10}, 33, kWhite); }, 200.0f},
      {"ring", [](Mesh& m) { Tessellate::Ring(m, {0, 0}, 40, 6, kWhite); }, Mathf::PI * (43 * 43 - 37 * 37)},
  };
  for (const Case& c : cases) {
    Mesh m;
    c.build(m);
    ExpectWellFormed(m);
    Areas a = MeshAreas(m);
    EXPECT_NEAR(a.sum, c.area, c.area * 0.01f) << c.name;
    EXPECT_TRUE(a.positive == 0 || a.negative == 0) << c.name << ": mixed windings overlap";
  }
}

TEST(Tessellate, PolygonTriangulationAreaEqualsPolygonArea) {
  struct Case {
    const char* name;
    std::vector<Vector2> points;
  } cases[] = {
      {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {"L shape", {{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}}},
      {"L shape clockwise", {{0, 30}, {10, 30}, {10, 10}, {30, 10}, {30, 0}, {0, 0}}},
      {"comb", {{0, 0}, {50, 0}, {50, 20}, {40, 20}, {40, 5}, {30, 5}, {30, 20}, {20, 20}, {20, 5}, {10, 5},
                {10, 20}, {0, 20}}},
      {"collinear points", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}}},
      {"star", {}},
  };
  for (int i = 0; i < 10; ++i) {
    float t = Mathf::PI * 2.0f * static_cast<float>(i) / 10.0f;
    float r = i % 2 ? 20.0f : 50.0f;
    cases[5].points.push_back({r * std::cos(t), r * std::sin(t)});
  }
  std::vector<int> work;
  for (const Case& c : cases) {
    Mesh m;
    EXPECT_TRUE(Tessellate::Polygon(m, c.points, kWhite, work)) << c.name;
    ExpectWellFormed(m);
    Areas a = MeshAreas(m);
    float expected = std::fabs(Tessellate::SignedArea(c.points));
    EXPECT_NEAR(a.sum, expected, expected * 1e-4f) << c.name;
    EXPECT_NEAR(a.positive, a.sum, 1e-3f) << c.name << ": every triangle counter-clockwise";
  }
}

TEST(Tessellate, BadPolygonsReportAndStayInBounds) {
  std::vector<int> work;
  Mesh m;
  std::vector<Vector2> bowtie{{0, 0}, {10, 10}, {10, 0}, {0, 10}};
  EXPECT_FALSE(Tessellate::Polygon(m, bowtie, kWhite, work));
  ExpectWellFormed(m);
  m.Clear();
  std::vector<Vector2> nan{{0, 0}, {NAN, 1}, {1, 1}};
  EXPECT_FALSE(Tessellate::Polygon(m, nan, kWhite, work));
  EXPECT_TRUE(m.Empty());
}

TEST(Tessellate, TwoPointPolylineIsAQuadOfTheLineWidth) {
  Mesh m;
  std::vector<int> work;
  std::vector<Vector2> pts{{10, 10}, {40, 50}};
  Tessellate::Polyline(m, pts, {}, kWhite, {.width = 6}, work);
  ExpectWellFormed(m);
  ASSERT_EQ(m.vertices.size(), 4u);
  ASSERT_EQ(m.indices.size(), 6u);
  EXPECT_NEAR(Vector2::Distance(m.vertices[0].position, m.vertices[1].position), 6.0f, 1e-4f);
  EXPECT_NEAR(Vector2::Distance(m.vertices[2].position, m.vertices[3].position), 6.0f, 1e-4f);
  EXPECT_NEAR(MeshAreas(m).sum, 50.0f * 6.0f, 1e-2f);
}

TEST(Tessellate, PolylineJoinsNeitherOverlapNorLeaveGaps) {
  // A right-angle turn: a miter strip's area is its centre length times the width; a round join
  // swaps the outer corner square for a quarter disc.
  std::vector<Vector2> pts{{0, 0}, {100, 0}, {100, 60}};
  float w = 10, h = w / 2;
  struct Case {
    LineJoin join;
    float area;
  } cases[] = {{LineJoin::Miter, 160 * w}, {LineJoin::Round, 160 * w - h * h + Mathf::PI * h * h / 4}};
  std::vector<int> work;
  for (const Case& c : cases) {
    Mesh m;
    Tessellate::Polyline(m, pts, {}, kWhite, {.width = w, .join = c.join}, work);
    ExpectWellFormed(m);
    EXPECT_NEAR(MeshAreas(m).sum, c.area, c.area * 0.002f) << static_cast<int>(c.join);
  }
  // A hairpin beyond the miter limit falls back to a bevel instead of a spike.
  Mesh m;
  std::vector<Vector2> hairpin{{0, 0}, {100, 0}, {0, 5}};
  Tessellate::Polyline(m, hairpin, {}, kWhite, {.width = w}, work);
  ExpectWellFormed(m);
  for (const Vertex& v : m.vertices) EXPECT_LT(v.position.x, 100 + w) << "miter spike";
}

TEST(Tessellate, PolylineCarriesPerPointColoursAndSkipsRepeats) {
  std::vector<Vector2> pts{{0, 0}, {0, 0}, {50, 0}, {50, 50}};
  std::vector<Rgba8> colors{{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}};
  Mesh m;
  std::vector<int> work;
  Tessellate::Polyline(m, pts, colors, kWhite, {.width = 4, .cap = LineCap::Round}, work);
  ExpectWellFormed(m);
  for (const Vertex& v : m.vertices) {
    float d0 = Vector2::Distance(v.position, pts[0]), d2 = Vector2::Distance(v.position, pts[2]),
          d3 = Vector2::Distance(v.position, pts[3]);
    const Rgba8& expected = d0 <= 3 ? colors[0] : d2 <= 3 ? colors[2] : colors[3];
    EXPECT_EQ(v.color, expected);
    EXPECT_TRUE(d0 <= 3 || d2 <= 3 || d3 <= 3);
  }
}

TEST(Tessellate, DegenerateInputAppendsNothing) {
  std::vector<int> work;
  std::vector<Vector2> one{{1, 1}}, same{{1, 1}, {1, 1}, {1, 1}};
  Mesh m;
  Tessellate::Circle(m, {0, 0}, 0, kWhite);
  Tessellate::Circle(m, {0, 0}, NAN, kWhite);
  Tessellate::Capsule(m, {0, 0}, {1, 1}, -1, kWhite);
  Tessellate::Box(m, {0, 0}, {0, 5}, 0, kWhite);
  Tessellate::Ring(m, {0, 0}, 5, 0, kWhite);
  Tessellate::ConvexPolygon(m, one, kWhite);
  Tessellate::Polyline(m, one, {}, kWhite, {}, work);
  Tessellate::Polyline(m, same, {}, kWhite, {.closed = true}, work);
  Tessellate::Polyline(m, same, {}, kWhite, {.width = 0}, work);
  Tessellate::Sprite(m, {.position = {}, .size = {10, 10}, .fillAmount = 0});
  EXPECT_TRUE(m.vertices.empty());
  EXPECT_TRUE(m.indices.empty());
}

TEST(Tessellate, SpriteFillKeepsTheLeftPartOfQuadAndUv) {
  Mesh m;
  Tessellate::Sprite(m, {.position = {100, 100}, .size = {40, 20}, .pivot = {0, 0}, .uv = {0.5f, 0, 0.5f, 1},
                         .fillAmount = 0.25f});
  ASSERT_EQ(m.vertices.size(), 4u);
  EXPECT_NEAR(m.vertices[1].position.x - m.vertices[0].position.x, 10.0f, 1e-4f);
  EXPECT_NEAR(m.vertices[1].uv.x, 0.5f + 0.125f, 1e-6f);
  // A quarter turn about the pivot puts the quad's width along +y.
  m.Clear();
  Tessellate::Sprite(m, {.position = {0, 0}, .size = {40, 20}, .pivot = {0, 0}, .rotation = 90});
  EXPECT_NEAR(m.vertices[1].position.x, 0.0f, 1e-4f);
  EXPECT_NEAR(m.vertices[1].position.y, 40.0f, 1e-4f);
}

TEST(Tessellate, RefillingAMeshDoesNotReallocate) {
  Mesh m;
  std::vector<int> work;
  std::vector<Vector2> pts{{0, 0}, {30, 10}, {60, 0}, {90, 20}};
  auto frame = [&] {
    m.Clear();
    Tessellate::Circle(m, {0, 0}, 80, kWhite);
    Tessellate::Polyline(m, pts, {}, kWhite, {.width = 8, .join = LineJoin::Round}, work);
  };
  frame();
  const Vertex* vertices = m.vertices.data();
  const int* indices = m.indices.data();
  const int* scratch = work.data();
  frame();
  EXPECT_EQ(vertices, m.vertices.data());
  EXPECT_EQ(indices, m.indices.data());
  EXPECT_EQ(scratch, work.data());
}

}  // namespace
}  // namespace engine
