/*
 * Checks the triangle meshes that Tessellate appends, mostly by measuring them instead of
 * comparing vertex lists. A typical test builds a Mesh, checks its indices and positions with
 * ExpectWellFormed, then sums triangle areas: the expected total together with a single winding
 * speaks against both gaps and overlaps. SplitParts does the same for outlined shapes, telling
 * fill from ring by vertex colour. The remaining tests look at segment counts, single vertices,
 * degenerate input and the reuse of buffers between frames.
 */
#include "engine/render/Tessellate.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace engine {
namespace {

constexpr Rgba8 kWhite{255, 255, 255, 255};

// Half the cross product of the two sides leaving a, so the sign gives the winding: (0,0), (10,0),
// (0,10) yields +50, and swapping the last two yields -50.
float TriangleArea(Vector2 a, Vector2 b, Vector2 c) { return 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)); }

// All three are magnitudes, so sum is positive plus negative, and a mesh of one winding leaves one
// of those two at exactly zero.
struct Areas {
  float sum = 0;       // of |area|
  float positive = 0;  // of counter-clockwise triangles
  float negative = 0;
};

Areas MeshAreas(const Mesh& m) {
  Areas r;
  // Adding 2 to i, not subtracting it from the unsigned size, keeps an empty mesh from wrapping
  // round to a huge bound.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    float a = TriangleArea(m.vertices[m.indices[i]].position, m.vertices[m.indices[i + 1]].position,
                           m.vertices[m.indices[i + 2]].position);
    // A triangle of zero area counts as positive below, so degenerate triangles never disturb a
    // check that negative is zero.
    r.sum += std::fabs(a);
    (a >= 0 ? r.positive : r.negative) += std::fabs(a);
  }
  return r;
}

// A failing ASSERT returns from this helper only; the calling test carries on.
void ExpectWellFormed(const Mesh& m) {
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (int i : m.indices) {
    ASSERT_GE(i, 0);
    ASSERT_LT(i, static_cast<int>(m.vertices.size()));
  }
  for (const Vertex& v : m.vertices) ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
}

// Largest distance between a circle and the chord of one of n equal segments. For radius 10, 9
// segments give 0.60 and 10 give 0.49, so 10 is the fewest that stay within half a pixel.
float Sagitta(float r, int n) { return r * (1.0f - std::cos(Mathf::PI / static_cast<float>(n))); }

TEST(Tessellate, CircleSegmentsFollowTheRadiusOnScreenWithinBounds) {
  struct Case {
    float radius;  // pixels
    // Inclusive bounds on the count; equal ones pin the floor of 8 or the ceiling of 256.
    int lo, hi;
  } cases[] = {
      {0.0f, 8, 8},     {-3.0f, 8, 8},    {1.0f, 8, 8},     {4.0f, 8, 8},       {10.0f, 9, 12},
      {40.0f, 18, 22},  {200.0f, 40, 50}, {1000.0f, 90, 110}, {1e6f, 256, 256}, {Mathf::Infinity, 8, 256},
      {std::nanf(""), 8, 8},
  };
  int previous = 0;
  for (const Case& c : cases) {
    const int n = Tessellate::CircleSegments(c.radius);
    EXPECT_GE(n, c.lo) << c.radius;
    EXPECT_LE(n, c.hi) << c.radius;
    // The negated comparison also catches NaN, which r <= 0 would let through. These radii have no
    // meaningful sagitta and must not feed the growth check on previous.
    if (!(c.radius > 0.0f) || !std::isfinite(c.radius)) continue;
    EXPECT_GE(n, previous) << c.radius;
    previous = n;
    // At the ceiling the half-pixel promise no longer holds: radius 1e6 with 256 segments strays
    // about 75 pixels.
    if (n < 256) {
      EXPECT_LE(Sagitta(c.radius, n), 0.5001f) << c.radius;  // no chord strays half a pixel
    }
    // One segment fewer must break the limit. The floor is exempt, as small circles get 8 segments
    // even where fewer would do.
    if (n > 8 && n < 256) {
      EXPECT_GT(Sagitta(c.radius, n - 1), 0.5f) << c.radius << ": more segments than needed";
    }
    Mesh m;
    Tessellate::Circle(m, {10, 20}, c.radius, kWhite);
    ExpectWellFormed(m);
    // One vertex per segment means the circle is built from its rim alone, with no centre vertex.
    EXPECT_EQ(m.vertices.size(), static_cast<size_t>(n)) << c.radius;
  }
}

// The outlined shapes, with fill and ring told apart by colour.
constexpr Rgba8 kFill{200, 0, 0, 255}, kRing{0, 0, 200, 255};

// An outlined mesh taken apart by colour. The two indices are offsets into the index list, not
// triangle numbers, and show which part is drawn first.
struct Parts {
  Areas fill, ring;
  std::vector<Vector2> fillPoints, ringPoints;
  // The largest size_t lets std::min take the first fill triangle found; it stays there if the
  // mesh has no fill.
  size_t lastRingIndex = 0, firstFillIndex = ~size_t{0};
};

Parts SplitParts(const Mesh& m) {
  Parts p;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    // The first vertex decides for the whole triangle, which relies on fill and ring sharing no
    // vertices of mixed colour.
    const Vertex& a = m.vertices[m.indices[i]];
    float area = TriangleArea(a.position, m.vertices[m.indices[i + 1]].position, m.vertices[m.indices[i + 2]].position);
    bool fill = a.color == kFill;
    Areas& to = fill ? p.fill : p.ring;
    to.sum += std::fabs(area);
    (area >= 0 ? to.positive : to.negative) += std::fabs(area);
    if (fill) p.firstFillIndex = std::min(p.firstFillIndex, i);
    else p.lastRingIndex = i;
  }
  for (const Vertex& v : m.vertices) (v.color == kFill ? p.fillPoints : p.ringPoints).push_back(v.position);
  return p;
}

// Matches within a thousandth of a unit, since the points come out of float arithmetic.
bool Contains(const std::vector<Vector2>& points, Vector2 p) {
  for (Vector2 q : points)
    if (Vector2::Distance(p, q) < 1e-3f) return true;
  return false;
}

// Measured on a mesh, not taken from the ideal formula, so the error of approximating arcs by
// segments cancels out and callers can compare tightly. A len of 0 gives a circle.
float capsuleOuterArea(float r, float len) {
  Mesh m;  // the outline a capsule ring of outer radius r has: same radius, same segments
  Tessellate::Capsule(m, {0, 0}, {len, 0}, r, kWhite);
  return MeshAreas(m).sum;
}

TEST(Tessellate, AnOutlineRingAndItsFillPartitionTheOutlinedShape) {
  const std::vector<Vector2> rect = {{-10, -5}, {10, -5}, {10, 5}, {-10, 5}};
  const std::vector<Vector2> grown = {{-13, -8}, {13, -8}, {13, 8}, {-13, 8}};
  const std::vector<Vector2> rectCw(rect.rbegin(), rect.rend()), grownCw(grown.rbegin(), grown.rend());
  // An L: concave, every corner a right angle, so the outline's outer edge is the L grown by 2.
  const std::vector<Vector2> ell = {{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}};
  auto capsuleArea = capsuleOuterArea;
  struct Case {
    const char* name;
    std::function<void(Mesh&)> build;
    // The L is 30 * 10 + 10 * 20 = 500. Grown by 2 on every side it becomes a 34 by 14 bar plus a
    // 14 by 20 one, 756.
    float fillArea, outlinedArea;
  } cases[] = {
      {"circle", [](Mesh& m) { Tessellate::OutlinedCapsule(m, {5, 5}, {5, 5}, 20, 3, 0, kFill, kRing); },
       Mathf::PI * 400.0f, capsuleArea(23, 0)},
      {"capsule", [](Mesh& m) { Tessellate::OutlinedCapsule(m, {0, 0}, {40, 0}, 6, 2, 0, kFill, kRing); },
       2 * 6 * 40 + Mathf::PI * 36.0f, capsuleArea(8, 40)},
      {"box", [&](Mesh& m) { Tessellate::OutlinedConvex(m, rect, grown, 0, kFill, kRing); }, 200, 26 * 16},
      {"box clockwise", [&](Mesh& m) { Tessellate::OutlinedConvex(m, rectCw, grownCw, 0, kFill, kRing); }, 200,
       26 * 16},
      {"concave polygon",
       [&](Mesh& m) {
         std::vector<int> work;
         EXPECT_TRUE(Tessellate::OutlinedPolygon(m, ell, 2, 0, 4, kFill, kRing, work));
       },
       500, 34 * 14 + 14 * 20},
  };
  for (const Case& c : cases) {
    Mesh m;
    c.build(m);
    ExpectWellFormed(m);
    Parts p = SplitParts(m);
    // Round fills are held against the ideal area with pi, hence a wider tolerance than the total
    // below, which is compared with a tessellated shape.
    EXPECT_NEAR(p.fill.sum, c.fillArea, c.fillArea * 0.015f) << c.name;
    // Nothing covered twice: the two parts add up to the outlined shape, each in one winding.
    EXPECT_NEAR(p.fill.sum + p.ring.sum, c.outlinedArea, c.outlinedArea * 1e-3f) << c.name;
    // An exact zero is fair because negative grows only when a clockwise triangle is met. The
    // clockwise box must therefore come out counter-clockwise too.
    EXPECT_TRUE(p.fill.negative == 0 && p.ring.negative == 0) << c.name;
    // The ring's inner edge runs through the fill's outline points: no gap between them.
    for (Vector2 f : p.fillPoints) EXPECT_TRUE(Contains(p.ringPoints, f)) << c.name << " " << f.x << "," << f.y;
  }
}

TEST(Tessellate, AnOutlineRingReachingUnderItsFillIsDrawnFirst) {
  Mesh m;
  // The 1 before the colours is how far the ring reaches under the fill; the partition cases above
  // pass 0.
  Tessellate::OutlinedCapsule(m, {0, 0}, {40, 0}, 6, 2, 1, kFill, kRing);
  Parts p = SplitParts(m);
  // Triangles later in the index list paint over earlier ones, so the fill hides the band beneath
  // it.
  EXPECT_LT(p.lastRingIndex, p.firstFillIndex);
  // The ring now also covers a band one pixel wide under the fill's edge.
  const float band = capsuleOuterArea(6, 40) - capsuleOuterArea(5, 40);
  // The band is counted twice, once in each part. Ideally it is 2 * 40 + 11 * pi, about 115.
  EXPECT_NEAR(p.fill.sum + p.ring.sum, capsuleOuterArea(8, 40) + band, 2.0f);

  // A box one pixel thick: the hidden band stops at the middle instead of turning inside out.
  Mesh thin;
  const std::vector<Vector2> sliver = {{0, 0}, {30, 0}, {30, 1}, {0, 1}}, rim = {{-2, -2}, {32, -2}, {32, 3}, {-2, 3}};
  Tessellate::OutlinedConvex(thin, sliver, rim, 1, kFill, kRing);
  Parts t = SplitParts(thin);
  EXPECT_EQ(t.ring.negative, 0.0f);
  // The rim is 34 by 5, or 170. A ring filling all of it is the upper limit; one stopping at the
  // box's edge, 170 - 30 = 140, is the lower.
  EXPECT_LE(t.ring.sum, 34 * 5 + 1e-3f);
  EXPECT_GE(t.ring.sum, 34 * 5 - 30);
  EXPECT_NEAR(t.fill.sum, 30, 1e-3f);
}

TEST(Tessellate, TheOutlinesOuterEdgeIsThePolygonGrown) {
  const std::vector<Vector2> ell = {{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}};
  const std::vector<Vector2> grown = {{-2, -2}, {32, -2}, {32, 12}, {12, 12}, {12, 32}, {-2, 32}};
  std::vector<Vector2> outer;
  std::vector<int> work;
  for (bool reversed : {false, true}) {
    std::vector<Vector2> in = ell;
    if (reversed) std::reverse(in.begin(), in.end());
    Tessellate::OutlineOuterEdge(in, 2, 4, outer, work);
    ASSERT_EQ(outer.size(), grown.size());
    // With equal sizes and distinct expected points, finding each one proves the same set, leaving
    // the starting point and order open.
    for (Vector2 g : grown) EXPECT_TRUE(Contains(outer, g)) << g.x << "," << g.y;
    EXPECT_GT(Tessellate::SignedArea(outer), 0.0f);  // counter-clockwise either way
  }
  // A bevelled corner gives two points; bad input gives none.
  Tessellate::OutlineOuterEdge(std::vector<Vector2>{{0, 0}, {100, 10}, {0, 20}}, 2, 4, outer, work);
  // Two corners keep their mitre at one point each and the sharp one gets two: 1 + 1 + 2 = 4.
  EXPECT_EQ(outer.size(), 4u);
  Tessellate::OutlineOuterEdge(std::vector<Vector2>{{0, 0}, {1, Mathf::Infinity}, {0, 20}}, 2, 4, outer, work);
  // The output vector still held four points from the call above, so bad input has to clear it.
  EXPECT_TRUE(outer.empty());
}

TEST(Tessellate, AnOutlinedPolygonBevelsASharpCorner) {
  // A spike of about 11 degrees: its mitre would reach 10 outline widths out.
  const std::vector<Vector2> spike = {{0, 0}, {100, 10}, {0, 20}};
  Mesh mitred, bevelled;
  std::vector<int> work;
  Tessellate::OutlinedPolygon(mitred, spike, 2, 0, 100, kFill, kRing, work);
  Tessellate::OutlinedPolygon(bevelled, spike, 2, 0, 4, kFill, kRing, work);
  float reach = 0, bevelReach = 0;
  for (const Vertex& v : mitred.vertices) reach = std::max(reach, v.position.x);
  for (const Vertex& v : bevelled.vertices) bevelReach = std::max(bevelReach, v.position.x);
  // The mitre tip lies 2 / sin(5.7 degrees), about 20, beyond the corner at x = 100. A bevel may
  // pass that corner by no more than the outline width of 2.
  EXPECT_GT(reach, 115.0f);
  EXPECT_LT(bevelReach, 102.1f);
  Parts p = SplitParts(bevelled);
  EXPECT_EQ(p.ring.negative, 0.0f);
  EXPECT_NEAR(p.fill.sum, 1000, 1);
}

TEST(Tessellate, FilledShapesCoverTheirArea) {
  struct Case {
    const char* name;
    void (*build)(Mesh&);
    // Ideal areas. The capsule's axis is 50 long (30, 40, 50), and a ring of radius 40 and width 6
    // spans radii 37 to 43.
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
    // Either winding is accepted here, but not both in one mesh.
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
  // Radii alternating between 50 and 20 over ten points make a five-pointed star, with a concave
  // corner at each inner point.
  for (int i = 0; i < 10; ++i) {
    float t = Mathf::PI * 2.0f * static_cast<float>(i) / 10.0f;
    float r = i % 2 ? 20.0f : 50.0f;
    // Index 5 is the empty star row, so a row added before it means changing this number.
    cases[5].points.push_back({r * std::cos(t), r * std::sin(t)});
  }
  std::vector<int> work;
  for (const Case& c : cases) {
    Mesh m;
    // The scratch vector is shared by all cases, so contents left from a larger polygon must not
    // affect the next one.
    EXPECT_TRUE(Tessellate::Polygon(m, c.points, kWhite, work)) << c.name;
    ExpectWellFormed(m);
    Areas a = MeshAreas(m);
    // The clockwise L has a negative signed area, though its triangles must still come out
    // counter-clockwise.
    float expected = std::fabs(Tessellate::SignedArea(c.points));
    EXPECT_NEAR(a.sum, expected, expected * 1e-4f) << c.name;
    EXPECT_NEAR(a.positive, a.sum, 1e-3f) << c.name << ": every triangle counter-clockwise";
  }
}

TEST(Tessellate, BadPolygonsReportAndStayInBounds) {
  std::vector<int> work;
  Mesh m;
  // The sides cross at (5, 5), and the two halves cancel to a signed area of zero.
  std::vector<Vector2> bowtie{{0, 0}, {10, 10}, {10, 0}, {0, 10}};
  EXPECT_FALSE(Tessellate::Polygon(m, bowtie, kWhite, work));
  // A failed call may leave triangles behind, but their indices must be valid. Hence the Clear
  // before the next case, which has to append nothing.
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
  // Vertices come in pairs across the line, one pair per end, 6 apart. The ends are 50 apart (30,
  // 40, 50), giving an area of 300.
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
    // The mitred strip covers 1600 and the round one 1600 - 25 + 19.6, about 1594.6. The tolerance
    // of roughly 3.2 is small enough to tell them apart.
    EXPECT_NEAR(MeshAreas(m).sum, c.area, c.area * 0.002f) << static_cast<int>(c.join);
  }
  // A hairpin beyond the miter limit falls back to a bevel instead of a spike.
  Mesh m;
  // The line turns back at under 3 degrees, where a mitre would run about 200 past x = 100, far
  // over the bound of 110.
  std::vector<Vector2> hairpin{{0, 0}, {100, 0}, {0, 5}};
  Tessellate::Polyline(m, hairpin, {}, kWhite, {.width = w}, work);
  ExpectWellFormed(m);
  for (const Vertex& v : m.vertices) EXPECT_LT(v.position.x, 100 + w) << "miter spike";
}

TEST(Tessellate, PolylineCarriesPerPointColoursAndSkipsRepeats) {
  std::vector<Vector2> pts{{0, 0}, {0, 0}, {50, 0}, {50, 50}};
  // The repeated points share a colour, so it does not matter which of them is kept.
  std::vector<Rgba8> colors{{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}};
  Mesh m;
  std::vector<int> work;
  Tessellate::Polyline(m, pts, colors, kWhite, {.width = 4, .cap = LineCap::Round}, work);
  ExpectWellFormed(m);
  for (const Vertex& v : m.vertices) {
    float d0 = Vector2::Distance(v.position, pts[0]), d2 = Vector2::Distance(v.position, pts[2]),
          d3 = Vector2::Distance(v.position, pts[3]);
    // With a half width of 2, a mitred right-angle corner lies 2 * sqrt(2), about 2.83, from its
    // point, so a radius of 3 catches it. The points are 50 apart, so the radii cannot overlap.
    const Rgba8& expected = d0 <= 3 ? colors[0] : d2 <= 3 ? colors[2] : colors[3];
    EXPECT_EQ(v.color, expected);
    EXPECT_TRUE(d0 <= 3 || d2 <= 3 || d3 <= 3);
  }
}

TEST(Tessellate, DegenerateInputAppendsNothing) {
  std::vector<int> work;
  std::vector<Vector2> one{{1, 1}}, same{{1, 1}, {1, 1}, {1, 1}};
  // One mesh collects every call, so anything appended by any of them shows in the final checks.
  Mesh m;
  Tessellate::Circle(m, {0, 0}, 0, kWhite);
  Tessellate::Circle(m, {0, 0}, NAN, kWhite);
  Tessellate::Capsule(m, {0, 0}, {1, 1}, -1, kWhite);
  Tessellate::Box(m, {0, 0}, {0, 5}, 0, kWhite);
  Tessellate::Ring(m, {0, 0}, 5, 0, kWhite);
  Tessellate::ConvexPolygon(m, one, kWhite);
  Tessellate::Polyline(m, one, {}, kWhite, {}, work);
  // Repeats collapse to a single point, which gives no line even when closed.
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
  // The uv rectangle starts at 0.5 and is 0.5 wide, so a quarter fill ends at 0.5 + 0.25 * 0.5 =
  // 0.625, as the quad shrinks from 40 to 10.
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
    // Clearing has to keep the capacity of both vectors, or the second frame would allocate again.
    m.Clear();
    Tessellate::Circle(m, {0, 0}, 80, kWhite);
    Tessellate::Polyline(m, pts, {}, kWhite, {.width = 8, .join = LineJoin::Round}, work);
  };
  frame();
  // Taken after the first frame, which may grow the buffers; the second needs exactly the same
  // sizes. A vector that reallocates moves its data, so equal pointers show that none did.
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
