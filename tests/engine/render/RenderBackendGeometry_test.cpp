// What reaches a backend: counted geometry, the cheaper of ring and layers for an outlined shape,
// and nothing at all for a backend that draws nothing.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/render/NullBackend.hpp"
#include "engine/render/SdlOffscreenBackend.hpp"

namespace engine {
namespace {

std::array<Vector2, 4> Square(float side, float grow = 0.0f) {
  return {{{-grow, -grow}, {side + grow, -grow}, {side + grow, side + grow}, {-grow, side + grow}}};
}

TEST(RenderBackendGeometry, TheNullBackendGetsNoGeometry) {
  NullBackend null;
  EXPECT_FALSE(null.Draws());
  null.FillCircle({50, 50}, 20, Color::white());
  null.FillCapsuleOutlined({10, 10}, {40, 10}, 5, Color::white(), 2, Color::black());
  null.FillConvexPolygonOutlined(Square(10), Square(10, 1), Color::white(), Color::black());
  null.DrawText("hello", Vector2{20, 20}, TextFormat{});
  EXPECT_EQ(null.Geometry().meshes, 0);
  EXPECT_EQ(null.Geometry().triangles, 0);
  EXPECT_GT(null.MeasureText("hello", TextFormat{}).x, 0.0f);  // it still measures for layout
}

class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    backend = SdlOffscreenBackend::Create(64, 64);
    ASSERT_TRUE(backend);
    backend->BeginFrame(Color::black());
  }
  void TearDown() override {
    if (backend) backend->EndFrame();
  }
  /// Triangles the call submits, and that it submits one mesh.
  template <class F>
  std::int64_t Triangles(F&& draw) {
    const RenderBackend::GeometryCount before = backend->Geometry();
    draw(*backend);
    EXPECT_EQ(backend->Geometry().meshes, before.meshes + 1);
    return backend->Geometry().triangles - before.triangles;
  }
  std::unique_ptr<SdlOffscreenBackend> backend;
};

TEST_F(Drawing, CountsWhatItIsGiven) {
  EXPECT_EQ(Triangles([](RenderBackend& b) { b.FillCircle({50, 50}, 20, Color::white()); }),
            Tessellate::CircleSegments(20) - 2);
}

TEST_F(Drawing, AnOutlinedShapeIsARingWhenItsFillIsLargeAndTwoLayersWhenSmall) {
  // Square: a ring of four quads and a fill of two against two quads.
  EXPECT_EQ(Triangles([](RenderBackend& b) {
              b.FillConvexPolygonOutlined(Square(100), Square(100, 3), Color::white(), Color::black());
            }),
            8 + 2);
  EXPECT_EQ(Triangles([](RenderBackend& b) {
              b.FillConvexPolygonOutlined(Square(4), Square(4, 1), Color::white(), Color::black());
            }),
            2 + 2);
  const std::array<Vector2, 4> big = Square(100), small = Square(4);
  EXPECT_EQ(Triangles([&](RenderBackend& b) { b.FillPolygonOutlined(big, Color::white(), 3, Color::black()); }), 8 + 2);
  EXPECT_EQ(Triangles([&](RenderBackend& b) { b.FillPolygonOutlined(small, Color::white(), 1, Color::black()); }),
            2 + 2);
  // A translucent fill keeps the layers whatever its size: the outline shows through it.
  EXPECT_EQ(Triangles([](RenderBackend& b) {
              b.FillConvexPolygonOutlined(Square(100), Square(100, 3), Color(1, 1, 1, 0.5f), Color::black());
            }),
            2 + 2);
  // Capsules: the ring has two vertices per fill vertex.
  const int n = 2 * (Tessellate::CapSteps(22) + 1);
  EXPECT_EQ(Triangles([](RenderBackend& b) {
              b.FillCapsuleOutlined({0, 0}, {200, 0}, 20, Color::white(), 2, Color::black());
            }),
            2 * n + n - 2);
  const int m = 2 * (Tessellate::CapSteps(3) + 1);
  EXPECT_EQ(Triangles([](RenderBackend& b) {
              b.FillCapsuleOutlined({0, 0}, {6, 0}, 2, Color::white(), 1, Color::black());
            }),
            (m - 2) + (2 * (Tessellate::CapSteps(2) + 1) - 2));
}

}  // namespace
}  // namespace engine
