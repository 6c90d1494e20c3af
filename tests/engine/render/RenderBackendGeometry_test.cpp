// What reaches a backend: counted geometry, nothing at all for a backend that draws nothing.
#include <gtest/gtest.h>

#include <array>

#include "engine/render/NullBackend.hpp"
#include "engine/render/SdlOffscreenBackend.hpp"

namespace engine {
namespace {

void DrawSome(RenderBackend& b) {
  b.FillCircle({50, 50}, 20, Color::white());
  b.FillCapsuleOutlined({10, 10}, {40, 10}, 5, Color::white(), 2, Color::black());
  const std::array<Vector2, 4> box{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}, rim{{{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}};
  b.FillConvexPolygonOutlined(box, rim, Color::white(), Color::black());
  b.DrawText("hello", Vector2{20, 20}, TextFormat{});
}

TEST(RenderBackendGeometry, TheNullBackendGetsNoGeometry) {
  NullBackend null;
  EXPECT_FALSE(null.Draws());
  DrawSome(null);
  EXPECT_EQ(null.Geometry().meshes, 0);
  EXPECT_EQ(null.Geometry().triangles, 0);
  EXPECT_GT(null.MeasureText("hello", TextFormat{}).x, 0.0f);  // it still measures for layout
}

TEST(RenderBackendGeometry, ADrawingBackendCountsWhatItIsGiven) {
  auto sdl = SdlOffscreenBackend::Create(64, 64);
  ASSERT_TRUE(sdl);
  sdl->BeginFrame(Color::black());
  DrawSome(*sdl);
  const auto& g = sdl->Geometry();
  EXPECT_EQ(g.meshes, 3);
  const int circle = Tessellate::CircleSegments(20) - 2;
  const int box = 2 + 8;  // fill, and a ring of four quads
  EXPECT_GT(g.triangles, circle + box);
  Mesh capsule;
  Tessellate::OutlinedCapsule(capsule, {10, 10}, {40, 10}, 5, 2, 1, {}, {255, 0, 0, 255});
  EXPECT_EQ(g.triangles, circle + box + static_cast<std::int64_t>(capsule.indices.size() / 3));
  sdl->EndFrame();
}

}  // namespace
}  // namespace engine
