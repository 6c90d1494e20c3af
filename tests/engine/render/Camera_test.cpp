/*
 * Checks a camera's conversions between world, screen and viewport space, first against values
 * worked out from the lens geometry and then by round trips, for a wide and a tall screen. Further
 * tests cover a turned camera and how the main camera is chosen. In converted points z is the
 * depth along the view axis, and y grows towards the top edge.
 */
#include "engine/render/Camera.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Input.hpp"
#include "support/TestWorld.hpp"

namespace engine {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tol, const char* what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

struct Lens {
  float fov;
  int width, height;
};

class CameraConversions : public ::testing::TestWithParam<Lens> {
 protected:
  void SetUp() override { Screen::SetSize(GetParam().width, GetParam().height); }
  // The screen size is static state, so without this reset later tests in the same process would
  // inherit the lens's size.
  void TearDown() override { Screen::SetSize(1280, 720); }
  testing_support::TestWorld world;
};

TEST_P(CameraConversions, RoundTripAndCentre) {
  SceneObject* obj = world.Create("Camera");
  obj->transform().SetPosition({1.5f, 2.0f, -10.0f});
  auto* cam = obj->AddComponent<Camera>();
  cam->fieldOfView = GetParam().fov;
  float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);

  // The point straight ahead lands in the middle, at its distance.
  ExpectNear(cam->WorldToScreenPoint({1.5f, 2.0f, 0.0f}), {w * 0.5f, h * 0.5f, 10.0f}, 1e-3f, "centre");
  ExpectNear(cam->WorldToViewportPoint({1.5f, 2.0f, 5.0f}), {0.5f, 0.5f, 15.0f}, 1e-5f, "viewport centre");

  // The top edge of the view at depth d is d * tan(fov / 2) above the axis.
  float top = 10.0f * std::tan(GetParam().fov * Mathf::Deg2Rad * 0.5f);
  EXPECT_NEAR(cam->WorldToScreenPoint({1.5f, 2.0f + top, 0.0f}).y, h, 1e-2f);
  // The field of view is the vertical angle, so the half width follows from the aspect ratio. At
  // 60 degrees and 1280 by 720, top is about 5.77 and right about 10.26.
  float right = top * w / h;
  EXPECT_NEAR(cam->WorldToViewportPoint({1.5f + right, 2.0f, 0.0f}).x, 1.0f, 1e-5f);

  for (Vector3 screen : {Vector3{0, 0, 10}, Vector3{w * 0.25f, h * 0.8f, 3.5f}, Vector3{w, h, 40.0f}}) {
    Vector3 world = cam->ScreenToWorldPoint(screen);
    // The tolerance grows with depth, to 0.08 at depth 40, and max keeps it from falling below
    // 2e-3 for near points.
    ExpectNear(cam->WorldToScreenPoint(world), screen, 2e-3f * std::max(1.0f, screen.z), "screen -> world -> screen");
  }
  for (Vector3 p : {Vector3{0, 0, 0}, Vector3{-4.0f, 7.5f, 0.0f}, Vector3{3.0f, -1.0f, 12.0f}}) {
    ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, 1e-4f * std::max(1.0f, p.magnitude()),
               "world -> viewport -> world");
  }
  // Screen point at the depth of the z = 0 plane lies on that plane.
  EXPECT_NEAR(cam->ScreenToWorldPoint({w * 0.1f, h * 0.9f, 10.0f}).z, 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(TwoLenses, CameraConversions,
                         ::testing::Values(Lens{60.0f, 1280, 720}, Lens{35.0f, 640, 960}));

TEST(Camera, TurnedCameraProjectsAlongItsForwardAxis) {
  testing_support::TestWorld world;
  SceneObject* obj = world.Create("Camera");
  obj->transform().SetPosition({0, 0, 0});
  obj->transform().SetRotation(Quaternion::Euler(0, 90, 0));  // looks along +x
  auto* cam = obj->AddComponent<Camera>();
  Vector3 s = cam->WorldToScreenPoint({5, 0, 0});
  EXPECT_NEAR(s.x, Screen::width() * 0.5f, 1e-3f);
  EXPECT_NEAR(s.z, 5.0f, 1e-4f);
  EXPECT_LT(cam->WorldToScreenPoint({-5, 0, 0}).z, 0.0f) << "behind the camera has negative depth";
  Ray ray = cam->ScreenPointToRay({Screen::width() * 0.5f, Screen::height() * 0.5f, 0});
  ExpectNear(ray.direction, {1, 0, 0}, 1e-4f, "centre ray");
}

TEST(Camera, MainPrefersTheTaggedCameraThenTheFirstEnabled) {
  testing_support::TestWorld world;
  EXPECT_EQ(Camera::main(), nullptr);
  auto* a = world.Create("A")->AddComponent<Camera>();
  auto* b = world.Create("B")->AddComponent<Camera>();
  // Neither camera is tagged yet, so the one created first is chosen.
  EXPECT_EQ(Camera::main(), a);
  b->gameObject().tag = "MainCamera";
  EXPECT_EQ(Camera::main(), b);
  // The tag does not help a disabled camera, so the choice falls back to a.
  b->SetEnabled(false);
  EXPECT_EQ(Camera::main(), a);
  a->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // With a still inactive, b is the one candidate again, so its destruction alone must bring main
  // back to null.
  b->SetEnabled(true);
  world.engine().Destroy(&b->gameObject());
  world.Frames(1);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace engine
