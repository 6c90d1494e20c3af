/*
 * Tests a bot that walks by pushing its body along the current one of its direction groups. In a
 * step the group's nodes probe for walls and, if asked, for missing floor; a blocked group moves
 * directionIndex on and costs that step its push, and otherwise the body is pushed while it is
 * slower than walkSpeed. Init and the move permission both have to be in place before it walks,
 * and its death turns the body static. Most tests set the groups by hand before Init and then
 * count single steps.
 */
#include "game/bots/BotWalker.hpp"

#include <gtest/gtest.h>

#include "game/bots/MoverWorld.hpp"

using engine::Vector2;
using engine::Vector3;
using game::BotWalker;
using testing_support::MoverWorld;

namespace {

using Group = BotWalker::DirectionGroup;
using Node = BotWalker::DirectionGroup::Node;

// With the nodes left out the group can never be blocked, and a walker that has no other group
// keeps its direction.
Group Towards(Vector2 dir, std::vector<Node> nodes = {}) { return Group{.nodes = std::move(nodes), .direction = dir}; }

TEST(BotWalker, PushesOnlyWhileSlowerThanItsWalkSpeed) {
  struct Case {
    float startSpeed;
    bool pushed;
  };
  // The limit itself already counts as fast enough: 4.9 still gets a push, 5.0 does not.
  for (const Case& c : {Case{0.0f, true}, Case{4.9f, true}, Case{5.0f, false}, Case{7.0f, false}}) {
    SCOPED_TRACE(c.startSpeed);
    MoverWorld w;
    BotWalker* walker = w.BoxBot<BotWalker>({0.0f, 5.0f});
    walker->directions = {Towards({1.0f, 0.0f})};
    walker->Init(*w.player);
    walker->body->SetVelocity({c.startSpeed, 0.0f});
    w.Step();
    // One step of full push: mass x 1000 x 0.02 of force for 0.02 s on a body of mass 1.
    const float expected = c.startSpeed + (c.pushed ? 1000.0f * 0.02f * 0.02f : 0.0f);
    EXPECT_NEAR(walker->body->velocity().x, expected, 1e-3f);
  }
}

TEST(BotWalker, AProbeTouchingAWallTurnsItInThatStepWithoutAPush) {
  MoverWorld w;
  BotWalker* walker = w.BoxBot<BotWalker>({10.0f, 5.0f});
  engine::SceneObject* look = w.cw.w.Create("look", &walker->transform());
  walker->lookTransform = &look->transform();
  // From x 10 the right probe ends at 11.5 and the left one at 8.5, so a wall near 11 blocks the
  // first group and leaves the second free.
  walker->directions = {Towards({1.0f, 0.0f}, {Node{.direction = {1.5f, 0.0f}}}),
                        Towards({-1.0f, 0.0f}, {Node{.direction = {-1.5f, 0.0f}}})};
  walker->Init(*w.player);
  w.Wall(11.4f);  // its face at 11.15: inside the right probe
  w.Step();
  EXPECT_EQ(walker->directionIndex, 1);
  EXPECT_FLOAT_EQ(walker->body->velocity().x, 0.0f) << "no push in the step that turned it";
  w.Step();
  EXPECT_LT(walker->body->velocity().x, 0.0f) << "off the other way";
  // The look turns over time and not in the step that changes direction, so it gets 0.3 s to
  // finish.
  w.cw.w.Seconds(0.3f);
  // Walking left, the look's forward points along -(-1, 0, -1).
  const Vector3 forward = look->transform().forward();
  EXPECT_NEAR(forward.x, 0.7071f, 1e-3f);
  EXPECT_NEAR(forward.z, 0.7071f, 1e-3f);
}

TEST(BotWalker, AnEdgeNodeReportsABlockOnceNoFloorLiesBelowItsProbeEnd) {
  struct Case {
    float originX;
    float groundDistance;
    bool blocked;
  };
  MoverWorld w;
  w.cw.Box("platform", {2.0f, 1.5f}, {4.0f, 1.0f});  // top at y 2, from x 0 to 4
  w.cw.w.Frames(1);
  const int level = 1 << game::figure_layers::kLevel;
  // The platform's top is 1 below the origin, so a ground distance of 1.5 finds it and 0.5 does
  // not, even above the middle. Near the edge at x 4, a probe ending at 4.1 (from 3.6) still
  // passes and one ending at 4.3 (from 3.8) is blocked; the change lies between the two.
  for (const Case& c : {Case{2.0f, 1.5f, false}, Case{3.6f, 1.5f, false}, Case{3.8f, 1.5f, true},
                        Case{2.0f, 0.5f, true}, Case{-1.0f, 1.5f, true}}) {
    SCOPED_TRACE(testing::Message() << "x " << c.originX << ", ground distance " << c.groundDistance);
    const Group g = Towards({1.0f, 0.0f}, {Node{.direction = {0.5f, 0.0f}, .checkForEdge = true,
                                                .groundDistance = c.groundDistance}});
    EXPECT_EQ(g.CheckCollision({c.originX, 3.0f}, level), c.blocked);
  }
  const Group noEdgeCheck = Towards({1.0f, 0.0f}, {Node{.direction = {0.5f, 0.0f}}});
  EXPECT_FALSE(noEdgeCheck.CheckCollision({-1.0f, 3.0f}, level)) << "only edge nodes look down";
  EXPECT_FALSE(Towards({1.0f, 0.0f}).CheckCollision({-1.0f, 3.0f}, level)) << "no nodes, never blocked";
}

TEST(BotWalker, TakesItsGroupsInTurnAndWalksThemOnAPlatform) {
  MoverWorld w;
  BotWalker* walker = w.BoxBot<BotWalker>({0.0f, 5.0f});
  // From y 5 the probe ends at -5, so every step finds its group blocked and moves on to the next.
  const Node intoTheFloor{.direction = {0.0f, -10.0f}};  // every probe meets the floor
  walker->directions = {Towards({1.0f, 0.0f}, {intoTheFloor}), Towards({0.0f, 1.0f}, {intoTheFloor}),
                        Towards({-1.0f, 0.0f}, {intoTheFloor})};
  walker->Init(*w.player);
  std::vector<long> order;
  for (int i = 0; i < 5; ++i) {
    // The difference is an index only while CurrentGroup points into this same vector, so
    // directions must not be changed during the loop.
    order.push_back(walker->CurrentGroup() - walker->directions.data());
    w.Step();
  }
  EXPECT_EQ(order, (std::vector<long>{0, 1, 2, 0, 1}));
  // The group is the index modulo the number of groups: index 3 gave group 0 again, and 5 would
  // give 5 % 3 = 2.
  EXPECT_EQ(walker->directionIndex, 5) << "the index keeps counting";
}

TEST(BotWalker, PacesAPlatformBetweenItsEdges) {
  MoverWorld w;
  w.cw.Box("platform", {20.0f, 0.5f}, {6.0f, 1.0f});  // from x 17 to 23, top at y 1
  // Half of 1.8 below the centre at 1.91 puts the feet at 1.01, a hair above the platform's top.
  BotWalker* walker = w.BoxBot<BotWalker>({20.0f, 1.91f}, {0.6f, 1.8f}, 1.0f);
  walker->walkSpeed = 2.0f;
  // Friction slows it once it turns: at or above its speed it gets no push to brake with.
  walker->body->attachedColliders().front()->SetFriction(0.5f);
  // From a centre near 1.9, 1.3 down ends near 0.6: deep enough to meet the top at y 1, but short
  // of the platform's foot at y 0, so lower ground does not pass for floor.
  const Node probe{.direction = {0.5f, 0.0f}, .checkForEdge = true, .groundDistance = 1.3f};
  walker->directions = {Towards({1.0f, 0.0f}, {probe}),
                        Towards({-1.0f, 0.0f}, {Node{.direction = {-0.5f, 0.0f}, .checkForEdge = true,
                                                     .groundDistance = 1.3f}})};
  walker->Init(*w.player);
  float minX = 20.0f, maxX = 20.0f;
  // 600 steps are 12 s, about 24 units of walking at speed 2, which is several crossings of a
  // platform 6 wide.
  for (int i = 0; i < 600; ++i) {
    w.Step();
    const float x = walker->body->position().x;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
  }
  // It starts to the right, so the turns alternate between the right edge and the left one; the
  // third is already its second at the right.
  EXPECT_GE(walker->directionIndex, 3) << "turned at both ends";
  EXPECT_GT(maxX, 22.0f);
  EXPECT_LT(minX, 18.0f);
  EXPECT_GT(walker->body->position().y, 1.5f) << "never walked off";
}

TEST(BotWalker, StandsBeforeInitWithoutPermissionAndFreezesWhenKilled) {
  MoverWorld w;
  BotWalker* walker = w.BoxBot<BotWalker>({0.0f, 5.0f});
  walker->directions = {Towards({1.0f, 0.0f})};
  // The direction is set already, so standing still here shows that Init is what starts the walk.
  w.Step(5);
  EXPECT_FLOAT_EQ(walker->body->velocity().x, 0.0f) << "before Init";
  walker->Init(*w.player);
  walker->SetAllowMove(false);
  w.Step(5);
  EXPECT_FLOAT_EQ(walker->body->velocity().x, 0.0f) << "AllowMove false";
  walker->SetAllowMove(true);
  w.Step(5);
  // Proves that the zero speeds above came from the missing Init and permission, not from a walker
  // unable to move at all.
  EXPECT_GT(walker->body->velocity().x, 0.0f);
  w.Kill(*walker);
  EXPECT_EQ(walker->body->bodyType(), engine::RigidbodyType2D::Static) << "no ragdoll: it stops where it is";
}

}  // namespace
