/*
 * Checks a camera that circles a target at a set distance and is turned by dragging. StartMove
 * fixes the starting point, and Move turns the camera by the distance dragged relative to the
 * screen size. That size is fixed at 800 by 600, so the drags amount to known fractions of it.
 */
#include "game/world/OrbitalCamera.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Input.hpp"
#include "engine/render/Camera.hpp"
#include "support/TestWorld.hpp"

using engine::Vector3;
using game::OrbitalCamera;

namespace {

struct OrbitWorld {
  testing_support::TestWorld w;
  engine::Camera* cam = nullptr;
  OrbitalCamera* orbit = nullptr;
  OrbitWorld() {
    engine::Screen::SetSize(800, 600);
    engine::SceneObject* o = w.Create("Camera");
    cam = o->AddComponent<engine::Camera>();
    orbit = o->AddComponent<OrbitalCamera>();
    orbit->cam = cam;
  }
  Vector3 Pos() const { return cam->transform().position(); }
};

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST(OrbitalCamera, DistanceFollowsTheLargestWorldDimension) {
  struct Case {
    int columns, rows, depths;
    float distance;
  };
  // With minDistance at 10, a largest dimension up to 5 gives 10, then 6, 7 and 9 give 11, 12 and
  // 13; the 9 shows that the growth isn't one unit per cell throughout.
  const Case cases[] = {{3, 4, 5, 10.0f}, {6, 1, 1, 11.0f}, {1, 7, 1, 12.0f}, {9, 1, 1, 13.0f}, {0, 0, 0, 10.0f}};
  OrbitWorld w;
  w.orbit->minDistance = 10.0f;
  for (const Case& c : cases) {
    w.orbit->CalculateDistanceBasedOnWorldDimensions(c.columns, c.rows, c.depths);
    EXPECT_NEAR(w.orbit->DistanceToTarget(), c.distance, 1e-5f) << c.columns << " " << c.rows << " " << c.depths;
  }
  // A small world uses the fixed 10, not minDistance.
  w.orbit->minDistance = 4.0f;
  w.orbit->CalculateDistanceBasedOnWorldDimensions(2, 2, 2);
  EXPECT_FLOAT_EQ(w.orbit->DistanceToTarget(), 10.0f);
}

TEST(OrbitalCamera, FullWidthDragTurnsHalfWayRoundAndNeverTipsOver) {
  OrbitWorld w;
  w.orbit->SetTarget({1, 2, 3});
  w.orbit->RefreshLocation();
  ExpectNear(w.Pos(), {1, 2, -7});

  w.orbit->StartMove({0, 300, 0});
  w.orbit->Move({800, 300, 0});
  // Half a turn about the target at z = 3 with radius 10 takes the camera from 3 - 10 = -7 to 3 +
  // 10 = 13.
  ExpectNear(w.Pos(), {1, 2, 13});
  ExpectNear(w.cam->transform().forward(), {0, 0, -1});

  // A vertical drag past the pole is dropped; the horizontal part still applies.
  w.orbit->StartMove({400, 0, 0});
  w.orbit->Move({400, 600 * 0.6f, 0});
  EXPECT_GE(w.cam->transform().up().y, 0.0f);
  ExpectNear(w.Pos(), {1, 2, 13});

  // A small vertical drag is kept: the camera stays on its orbit.
  w.orbit->StartMove({400, 0, 0});
  w.orbit->Move({400, 600 * 0.25f, 0});
  EXPECT_NEAR(Vector3::Distance(w.Pos(), {1, 2, 3}), 10.0f, 1e-3f);
  // On a radius of 10, more than 5 units off the target's height means a tilt above 30 degrees.
  EXPECT_GT(std::fabs(w.Pos().y - 2.0f), 5.0f);
}

}  // namespace
