// Draws a standing figure offscreen and checks its silhouette. Set BLINKBOW_FIGURE_SHOT to a
// file name to keep the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Input.hpp"
#include "engine/physics2d/Physics2DTestWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/PixelBuffer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SdlOffscreenBackend.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "game/combat/FigureBuilder.hpp"
#include "game/combat/FigureLayers.hpp"

using namespace engine;

namespace {

// Lets the figure stand for a second, renders one frame, then reads single pixels back at
// projected world points and compares them with the tint.
TEST(FigureRender, StandingFigureDrawsAsAStickFigure) {
  testing_support::PhysicsTestWorld w;
  std::string error;
  auto backend = SdlOffscreenBackend::Create(640, 400, &error);
  ASSERT_TRUE(backend) << error;
  // Must match the backend's size, because the points projected below are used directly as pixel
  // coordinates in its buffer.
  Screen::SetSize(640, 400);
  RenderSystem system(backend.get());
  w.engine().AddSystem(&system);
  game::figure_layers::SetupFigureLayerCollisions();

  SceneObject* camObj = w.Create("Camera");
  camObj->tag = "MainCamera";
  camObj->transform().SetPosition({0.3f, 1.4f, -3.6f});
  auto* cam = camObj->AddComponent<Camera>();
  cam->clearFlags = CameraClear::SkyGradient;

  SceneObject* floor = w.StaticBox("floor", {0, -0.5f}, {40, 1});
  // Drawn at the same 40 by 1 as the collision box, so the visible floor and the physical one
  // coincide.
  auto* slab = floor->AddComponent<ShapeRenderer>();
  slab->shape = ShapeKind::Box;
  slab->size = {40, 1};
  slab->color = Color::FromHex(0x8FB98B);

  const Color tint = Color::FromHex(0x23395D);
  game::Figure f = game::SpawnFigure({0, 0}, {.tint = tint});
  f.aimPivot->SetLocalEulerAngles({0, 0, 10});
  w.Seconds(1.0f);

  testing_support::TempFolder tmp;
  const char* keep = std::getenv("BLINKBOW_FIGURE_SHOT");
  // A variable that is set but empty counts as unset, and the picture then goes to the temporary
  // folder.
  std::string path = keep && *keep ? std::string(keep) : (tmp.path() / "figure.png").string();
  bool saved = false;
  // The request is served while the next frame renders, so saved stays false until Frames(1) has
  // run.
  system.RequestScreenshot(path, [&](bool ok, const std::string&) { saved = ok; });
  w.Frames(1);
  EXPECT_TRUE(saved);
  EXPECT_TRUE(std::filesystem::exists(path));

  PixelBuffer px;
  ASSERT_TRUE(backend->ReadPixels(px, &error)) << error;
  auto colorAt = [&](Vector3 world) {
    Vector3 s = cam->WorldToScreenPoint(world);
    return px.At(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  // Allows 6 steps per channel: the tint's red is 0x23 = 35, so anything from 29 to 41 passes.
  auto is = [](Rgba8 got, Color want) {
    Rgba8 w8 = ToRgba8(want);
    return std::abs(got.r - w8.r) <= 6 && std::abs(got.g - w8.g) <= 6 && std::abs(got.b - w8.b) <= 6;
  };
  EXPECT_TRUE(is(colorAt(f.torso->transform().position() + Vector3{0, 0.4f, 0}), tint)) << "torso";
  EXPECT_TRUE(is(colorAt(f.head->transform().position() + Vector3{0, 0.25f, 0}), tint)) << "head";
  EXPECT_FALSE(is(colorAt({0.9f, 0.6f, 0}), tint)) << "sky beside the legs";
  // The engine was given a pointer to this local system, so it is taken out before the system goes
  // out of scope.
  w.engine().RemoveSystem(&system);
  Screen::SetSize(1280, 720);
}

}  // namespace
