/*
 * Checks that Rotator reads its rotation as degrees per second of game time and applies it about
 * the object's own axes.
 */
#include "game/decor/Rotator.hpp"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "support/TestWorld.hpp"

using engine::Vector3;

TEST(Rotator, TurnsAboutItsOwnAxesInGameTime) {
  testing_support::TestWorld w(1, 0.05f);
  engine::SceneObject* parent = w.Create("Parent");
  // A turned parent makes local and world axes differ, so mixing them up would show.
  parent->transform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
  engine::SceneObject* o = w.Create("Spinner", &parent->transform());
  auto* r = o->AddComponent<game::Rotator>();
  r->rotation = Vector3(0.0f, 0.0f, 30.0f);
  w.Frames(20);  // 1 s
  EXPECT_NEAR(o->transform().localEulerAngles().z, 30.0f, 0.05f);

  // About the object's own x axis, not the parent's: its right stays, its up turns by 45 degrees.
  o->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
  const Vector3 right = o->transform().right(), up = o->transform().up();
  r->rotation = Vector3(90.0f, 0.0f, 0.0f);
  // 90 degrees per second for 0.5 s is 45 degrees, and the cosine of 45 degrees is the 0.7071
  // expected between the old and new up.
  engine::Time::SetTimeScale(0.5f);
  w.Frames(20);  // 0.5 s of game time
  engine::Time::SetTimeScale(1.0f);
  EXPECT_LT(Vector3::Distance(o->transform().right(), right), 1e-4f);
  EXPECT_NEAR(Vector3::Dot(o->transform().up(), up), 0.70710678f, 1e-3f);
}
