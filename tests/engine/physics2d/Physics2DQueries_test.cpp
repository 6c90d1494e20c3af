// Ray and circle casts: the first collider along the way, layer masks, triggers, casts that
// start inside, concave polygons and two-sided edges.
#include <gtest/gtest.h>

#include "engine/physics2d/Physics2DTestWorld.hpp"

using namespace engine;

namespace {

// Checks that rays, circle casts and overlap queries find the right collider in a 2D physics world
// and report the right geometry. The Level fixture builds one fixed scene; its tests run a table
// of casts, probe it with overlaps, or change an object and ask again. Expected values follow by
// hand from the sizes and positions set up there, so moving or resizing an object in the fixture
// means recomputing them. The remaining tests build their own world, for scaled and turned shapes,
// bad input and an engine without physics.
constexpr float kTol = 1e-3f;

enum class Cast { Ray, Circle };

// One row of the cast table. The radius is read for Circle rows only, and point, normal and
// hitDistance are not compared when a miss is expected.
struct CastCase {
  const char* name;
  Cast kind;
  Vector2 origin;
  Vector2 dir;
  float distance;
  float radius;
  LayerMask mask;
  const char* expect;  // object name, or nullptr for no hit
  Vector2 point;
  Vector2 normal;
  // For a circle this is how far its centre travels, not the distance to the contact: radius 0.5
  // against a face at x = 2.5 gives 2.0.
  float hitDistance;
};

class Level : public ::testing::Test {
 protected:
  // Faces lie half a size from each centre, so along +x the near sides are at 2.5 (trigger), 4.5
  // (wall) and 7.5 (crate). The ball, the L and the line stay off that axis, which leaves the wall
  // as the only layer 0 collider a ray along it can meet.
  void SetUp() override {
    // Along +x from the origin: a trigger (layer 1), a wall (layer 0), a box with a body (layer 2).
    w.StaticBox("trigger", {3, 0}, {1, 4}, 1)->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    w.StaticBox("wall", {5, 0}, {1, 4}, 0);
    SceneObject* crate = w.StaticBox("crate", {8, 0}, {1, 1}, 2);
    crate->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    w.At("ball", {0, 5})->AddComponent<CircleCollider2D>()->SetRadius(1.0f);
    // An L whose notch (local x 1..2, y 1..2) is empty, at (-10, 0).
    w.At("ell", {-10, 0})->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    w.At("line", {0, -20})->AddComponent<EdgeCollider2D>()->SetPoints({{-2, 0}, {0, 0.5f}, {2, 0}});
  }
  // GoogleTest builds a new fixture for each test, so objects destroyed, moved or disabled in one
  // test are back in the next.
  testing_support::PhysicsTestWorld w;
};

TEST_F(Level, CastsReportTheFirstColliderAlongTheWay) {
  const LayerMask noTrigger = kAllLayers & ~(1u << 1);
  // The less obvious rows: the ray into the notch stops at x = -9, where a convex hull of the L
  // would stop it at -8.5. The grazing circle passes 0.3 above the corner (2.5, 2), so it touches
  // when its centre is sqrt(0.5² - 0.3²) = 0.4 short of it, at x = 2.1, with normal (-0.4, 0.3) /
  // 0.5. A cast that starts inside reports its own origin as the point. The unbounded ray has a
  // direction of length 5 yet expects distance 7.5, so distances are in world units.
  const CastCase cases[] = {
      {"trigger nearer than the wall is reported", Cast::Ray, {0, 0}, {1, 0}, 20, 0, kAllLayers, "trigger", {2.5f, 0}, {-1, 0}, 2.5f},
      {"mask without the trigger's layer reaches the wall", Cast::Ray, {0, 0}, {1, 0}, 20, 0, noTrigger, "wall", {4.5f, 0}, {-1, 0}, 4.5f},
      {"mask of layer 2 only", Cast::Ray, {0, 0}, {1, 0}, 20, 0, 1u << 2, "crate", {7.5f, 0}, {-1, 0}, 7.5f},
      {"unbounded ray", Cast::Ray, {0, 0}, {5, 0}, Mathf::Infinity, 0, 1u << 2, "crate", {7.5f, 0}, {-1, 0}, 7.5f},
      {"nothing that way", Cast::Ray, {0, 0}, {0, -1}, 10, 0, kAllLayers, nullptr, {}, {}, 0},
      {"too short", Cast::Ray, {0, 0}, {1, 0}, 2.4f, 0, kAllLayers, nullptr, {}, {}, 0},
      {"starting inside: fraction 0, normal back along the ray", Cast::Ray, {5, 0.5f}, {1, 0}, 5, 0, kAllLayers, "wall", {5, 0.5f}, {-1, 0}, 0},
      {"circle collider from below", Cast::Ray, {0, 0}, {0, 1}, 10, 0, kAllLayers, "ball", {0, 4}, {0, -1}, 4},
      {"into the notch of a concave polygon", Cast::Ray, {-5, 1.5f}, {-1, 0}, 10, 0, kAllLayers, "ell", {-9, 1.5f}, {1, 0}, 4},
      {"past the notch", Cast::Ray, {-5, 0.5f}, {-1, 0}, 10, 0, kAllLayers, "ell", {-8, 0.5f}, {1, 0}, 3},
      {"edge from above", Cast::Ray, {-1, -15}, {0, -1}, 10, 0, kAllLayers, "line", {-1, -19.75f}, {-0.2425f, 0.9701f}, 4.75f},
      {"edge from below", Cast::Ray, {1, -25}, {0, 1}, 10, 0, kAllLayers, "line", {1, -19.75f}, {-0.2425f, -0.9701f}, 5.25f},
      {"circle: trigger first", Cast::Circle, {0, 0}, {1, 0}, 20, 0.5f, kAllLayers, "trigger", {2.5f, 0}, {-1, 0}, 2.0f},
      {"circle: mask skips the trigger", Cast::Circle, {0, 0}, {1, 0}, 20, 0.5f, noTrigger, "wall", {4.5f, 0}, {-1, 0}, 4.0f},
      {"circle onto a circle", Cast::Circle, {0, 0}, {0, 1}, 10, 0.5f, kAllLayers, "ball", {0, 4}, {0, -1}, 3.5f},
      {"circle grazing a corner", Cast::Circle, {0, 2.3f}, {1, 0}, 20, 0.5f, kAllLayers, "trigger", {2.5f, 2}, {-0.8f, 0.6f}, 2.1f},
      {"circle starting overlapped", Cast::Circle, {2.2f, 0}, {1, 0}, 5, 0.5f, kAllLayers, "trigger", {2.2f, 0}, {-1, 0}, 0},
      {"circle missing everything", Cast::Circle, {0, 0}, {0, -1}, 10, 0.5f, kAllLayers, nullptr, {}, {}, 0},
  };
  for (const CastCase& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit2D h = c.kind == Cast::Ray ? Physics2D::Raycast(c.origin, c.dir, c.distance, c.mask)
                                         : Physics2D::CircleCast(c.origin, c.radius, c.dir, c.distance, c.mask);
    if (!c.expect) {
      EXPECT_FALSE(h);
      continue;
    }
    // Must stop here on a miss, since the next line goes through the hit's collider. It also ends
    // the whole test, so later rows do not run.
    ASSERT_TRUE(h);
    EXPECT_EQ(h.collider->gameObject().name, c.expect);
    EXPECT_NEAR(h.point.x, c.point.x, kTol);
    EXPECT_NEAR(h.point.y, c.point.y, kTol);
    EXPECT_NEAR(h.normal.x, c.normal.x, kTol);
    EXPECT_NEAR(h.normal.y, c.normal.y, kTol);
    EXPECT_NEAR(h.distance, c.hitDistance, kTol);
    // An infinite ray has no length to take a fraction of, so the expected fraction counts against
    // 1000 units: 7.5 / 1000 = 0.0075.
    float length = std::isinf(c.distance) ? 1000.0f : c.distance;
    EXPECT_NEAR(h.fraction, c.hitDistance / length, kTol);
    if (c.kind == Cast::Circle) {
      // The direction is normalized because hitDistance is a length; for the grazing circle this
      // gives (2.1, 2.3).
      Vector2 centre = c.origin + c.dir.normalized() * c.hitDistance;
      EXPECT_NEAR(h.centroid.x, centre.x, kTol);
      EXPECT_NEAR(h.centroid.y, centre.y, kTol);
    }
  }
}

TEST_F(Level, HitCarriesTheBodyAndReadsEmptyOnceTheColliderIsGone) {
  RaycastHit2D crate = Physics2D::Raycast({0, 0}, {1, 0}, 20, 1u << 2);
  ASSERT_TRUE(crate);
  EXPECT_EQ(crate.rigidbody.get(), crate.collider->GetComponent<Rigidbody2D>());
  RaycastHit2D wall = Physics2D::Raycast({0, 0}, {1, 0}, 20, 1u << 0);
  ASSERT_TRUE(wall);
  EXPECT_FALSE(wall.rigidbody);  // stands on its own static body

  // No frame runs after this, so both the hit already held and a new ray have to notice the loss
  // at once.
  w.engine().Destroy(&crate.collider->gameObject());
  EXPECT_FALSE(crate);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 20, 1u << 2));
}

// The switches are made without running a frame in between, so each query has to see the new state
// immediately.
TEST_F(Level, DisabledAndInactiveCollidersAreNotFound) {
  SceneObject* wall = w.scene().Find("wall");
  wall->GetComponent<BoxCollider2D>()->SetEnabled(false);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 20, 1u << 0).collider.get(), nullptr);
  wall->GetComponent<BoxCollider2D>()->SetEnabled(true);
  EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}, 20, 1u << 0));
  wall->SetActive(false);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 20, 1u << 0));
}

TEST_F(Level, MovedStaticColliderIsFoundWhereItNowStands) {
  w.scene().Find("wall")->transform().SetPosition({6, 0, 0});
  w.Frames(1);  // the move reaches the physics world with the next step
  // The near face moves with the centre: 6 - 0.5 = 5.5, where it was 4.5 before.
  EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}, 20, 1u << 0).point.x, 5.5f, kTol);
}

TEST_F(Level, OverlapTests) {
  EXPECT_EQ(Physics2D::OverlapPoint({5, 1})->gameObject().name, "wall");
  EXPECT_EQ(Physics2D::OverlapPoint({6, 1}), nullptr);
  // The point (6, 1) is 0.5 from the wall's right face at x = 5.5, so radius 0.6 reaches it and
  // 0.4 does not.
  EXPECT_EQ(Physics2D::OverlapCircle({6, 1}, 0.6f)->gameObject().name, "wall");
  EXPECT_EQ(Physics2D::OverlapCircle({6, 1}, 0.4f), nullptr);
  EXPECT_EQ(Physics2D::OverlapCircle({6, 1}, 0.6f, 1u << 2), nullptr);
}

TEST(Physics2DQueries, ShapesFollowScaleRotationAndParent) {
  testing_support::PhysicsTestWorld w;
  SceneObject* parent = w.At("parent", {10, 0});
  parent->transform().SetLocalScale({2, 1, 1});
  SceneObject* child = w.Create("child", &parent->transform());
  child->transform().SetLocalPosition({1, 0, 0});                     // world (12, 0)
  child->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
  auto* box = child->AddComponent<BoxCollider2D>();
  box->SetSize({1, 1});
  box->SetOffset({0, 0.5f});
  Bounds2D b = box->bounds();
  // Taken from the transform, so the collider's offset is held to the same maths as any child
  // point.
  Vector3 centre = child->transform().TransformPoint({0, 0.5f, 0});
  EXPECT_NEAR(b.center().x, centre.x, 1e-4f);
  EXPECT_NEAR(b.center().y, centre.y, 1e-4f);
  // The lossy scale (2, 1) is applied in the child's own axes, then turned: 1 wide, 2 tall.
  EXPECT_NEAR(b.size().x, 1.0f, 1e-4f);
  EXPECT_NEAR(b.size().y, 2.0f, 1e-4f);
  // Falls through the middle of the box from above; half of its height of 2 puts the top 1 above
  // the centre.
  RaycastHit2D h = Physics2D::Raycast({centre.x, 5}, {0, -1}, 10);
  ASSERT_TRUE(h);
  EXPECT_NEAR(h.point.y, centre.y + 1.0f, 1e-3f);
}

TEST(Physics2DQueries, BadInputFindsNothing) {
  testing_support::PhysicsTestWorld w;
  // Stands in the path of the casts along +x, so a bad length or radius treated as usable could
  // show up as a hit.
  w.StaticBox("wall", {5, 0}, {1, 4});
  EXPECT_FALSE(Physics2D::Raycast({NAN, 0}, {1, 0}, 10));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, NAN));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 10));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, -3));
  EXPECT_FALSE(Physics2D::CircleCast({0, 0}, NAN, {1, 0}, 10));
  EXPECT_FALSE(Physics2D::CircleCast({0, 0}, -1, {1, 0}, 10));
  EXPECT_FALSE(Physics2D::OverlapCircle({0, 0}, NAN));
}

TEST(Physics2DQueries, NoWorldMeansNoHitsAndDefaultGravity) {
  // The plain TestWorld, not PhysicsTestWorld, so this test creates no physics world for the
  // static calls to use.
  testing_support::TestWorld w;
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10));
  EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f));
}

}  // namespace
