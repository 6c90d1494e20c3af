/*
 * Runs the archer bot and its boss variant in a small level and judges them from outside: by the
 * arrow on the bow, the arms, the torso position, and the player's health. The bot tests place a
 * figure, call Init with the player as its target and then advance frame by frame. Shots are
 * counted by polling a ShotWatcher after a frame, since it only notices the change to a loosed
 * arrow. The last test leaves Init out and drives ArcherAim by hand.
 */
#include "game/bots/BotArcher.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "game/bots/ArcherAim.hpp"
#include "game/bots/BotArcherBoss.hpp"
#include "game/bots/BotWorld.hpp"

using engine::Vector2;
using engine::Vector3;
using game::AvatarArcher;
using game::BotArcher;
using game::BotArcherBoss;
using testing_support::BotWorld;
using testing_support::ShotWatcher;

namespace {

// The cast is unchecked: the bot's avatar must already be set and really be an AvatarArcher, as it
// is on the figures ArcherBot builds.
AvatarArcher& ArcherOf(game::Bot& bot) { return *static_cast<AvatarArcher*>(bot.avatar.get()); }

// True from the nock until the release. HasArrow alone would not do, because a loosed arrow can
// still be the archer's current one.
bool Aiming(const AvatarArcher& a) { return a.HasArrow() && !a.CurrentArrow()->HasBeenShot(); }

TEST(BotArcher, StrengthFactorIsExactlyOneAtFullAccuracyAndSpreadsBelowIt) {
  // Repeated because a factor that varied could still come out as 1 in a single draw; there is no
  // tolerance, so 1 must be exact.
  for (int i = 0; i < 200; ++i) ASSERT_EQ(game::ArcherAim::DrawForceFactor(0.0f), 1.0f);

  struct Case {
    float accuracy;
    float lo, hi;
    bool varies;
  };
  for (const Case& c : {Case{1.0f, 1.0f, 1.0f, false}, Case{0.8f, 0.8f, 1.2f, true}}) {
    SCOPED_TRACE(c.accuracy);
    BotWorld w;
    BotArcher* bot = w.ArcherBot<BotArcher>({10.0f, 0.0f}, c.accuracy);
    bot->Init(*w.player);
    ShotWatcher shots(ArcherOf(*bot));
    std::vector<float> factors;
    // Taking 60 frames as a second, the limit is 18 s. Shots come about 4 s apart, so four of them
    // need about 16 s.
    for (int frame = 0; frame < 60 * 18 && factors.size() < 4; ++frame) {
      w.cw.w.Frames(1);
      if (shots.Poll()) factors.push_back(shots.lastForceFactor);
    }
    ASSERT_EQ(factors.size(), 4u);
    const auto [mn, mx] = std::minmax_element(factors.begin(), factors.end());
    EXPECT_GE(*mn, c.lo - 1e-5f);
    EXPECT_LE(*mx, c.hi + 1e-5f);
    // Accuracy 0.8 must really spread: four factors that all lie within 0.01 of each other fail,
    // even if they keep inside 0.8 to 1.2.
    EXPECT_EQ(*mx - *mn > 0.01f, c.varies);
  }
}

TEST(BotArcher, FirstShotLeavesFourSecondsAfterInitThenEveryFourSeconds) {
  BotWorld w;
  BotArcher* bot = w.ArcherBot<BotArcher>({10.0f, 0.0f});
  AvatarArcher& archer = ArcherOf(*bot);
  const float start = w.Now();
  bot->Init(*w.player);
  EXPECT_TRUE(archer.RestingArms());
  ShotWatcher shots(archer);
  std::vector<float> times;
  // The time limit ends the loop for a bot that never shoots, so the size check fails instead of
  // the test hanging.
  while (times.size() < 2 && w.Now() - start < 12.0f) {
    w.cw.w.Frames(1);
    if (shots.Poll()) times.push_back(w.Now() - start);
  }
  ASSERT_EQ(times.size(), 2u);
  const float frame = w.cw.w.frameDt();
  EXPECT_GE(times[0], 4.0f - 1e-4f);
  // A shot is seen only after the frame it left in, hence the slack in frames: at 60 frames a
  // second, 2.5 of them are about 0.042 s.
  EXPECT_LE(times[0], 4.0f + 2.5f * frame);
  EXPECT_NEAR(times[1] - times[0], 4.0f, 3.5f * frame);
  EXPECT_TRUE(archer.RestingArms()) << "arms down after the shot";
}

TEST(BotArcher, BehindCoverItKeepsItsArmsDownAndAimsWithinAFifthOfASecondOfSight) {
  BotWorld w;
  // The wall covers x 4.75 to 5.25 and y 0 to 6, between the player at 0 and the archer at 10.
  engine::SceneObject* wall = w.Wall(5.0f);
  BotArcher* bot = w.ArcherBot<BotArcher>({10.0f, 0.0f});
  AvatarArcher& archer = ArcherOf(*bot);
  bot->Init(*w.player);
  ShotWatcher shots(archer);
  // Eight seconds are twice the usual wait for a shot, so an archer that ignored the wall would
  // have loosed an arrow by the end.
  for (int frame = 0; frame < 60 * 8; ++frame) {
    w.cw.w.Frames(1);
    shots.Poll();
  }
  EXPECT_EQ(shots.shots, 0) << "never shoots blind";
  EXPECT_TRUE(archer.RestingArms());
  EXPECT_FALSE(archer.HasArrow());

  engine::Engine::Get().Destroy(wall);
  w.cw.w.Frames(1);
  const float seen = w.Now();
  while (!Aiming(archer) && w.Now() - seen < 1.0f) w.cw.w.Frames(1);
  EXPECT_TRUE(Aiming(archer));
  EXPECT_FALSE(archer.RestingArms());
  EXPECT_LE(w.Now() - seen, 0.2f + 1.5f * w.cw.w.frameDt());
}

TEST(BotArcherBoss, ShootsBehindCoverAndTeleportsOnlyWhileItsLastArrowFlies) {
  struct Case {
    const char* name;
    bool cover;
  };
  for (const Case& c : {Case{"behind cover", true}, Case{"in the open", false}}) {
    SCOPED_TRACE(c.name);
    BotWorld w;
    if (c.cover) w.Wall(6.0f);
    BotArcherBoss* bot = w.ArcherBot<BotArcherBoss>({12.0f, 0.0f}, 1.0f, {.name = game::kBossFigureTemplate});
    AvatarArcher& boss = ArcherOf(*bot);
    bot->Init(*w.player);
    ShotWatcher shots(boss);
    int teleports = 0, teleportsWithoutFlight = 0;
    for (int frame = 0; frame < 60 * 15; ++frame) {
      // Flight and position are both read before the frame, because the arrow may land in the very
      // frame that moves the boss. Reading the flight afterwards would count such a teleport as
      // one without an arrow in the air.
      const bool flying = boss.HasArrow() && boss.CurrentArrow()->IsFlying();
      const Vector3 before = boss.Torso()->transform().position();
      w.cw.w.Frames(1);
      shots.Poll();
      // More than 1 unit in one frame would be over 60 units per second at 60 frames a second, so
      // it is taken for a teleport and not for a body swaying.
      if ((boss.Torso()->transform().position() - before).magnitude() > 1.0f) {
        ++teleports;
        if (!flying) ++teleportsWithoutFlight;
      }
    }
    // At the slowest pace of 1.3 s a round, 15 s hold about 11 shots; asking for 6 leaves room for
    // delays.
    EXPECT_GE(shots.shots, 6) << "0.3 s per shot plus 0.2 to 1.0 s of rest";
    EXPECT_EQ(teleportsWithoutFlight, 0);
    // The wall can cut flights short, so behind cover no teleport is demanded, though the rule
    // that one needs a flying arrow still applies.
    if (!c.cover) {
      EXPECT_GT(teleports, 0) << "long flights leave time to follow the arrow";
    }
  }
}

TEST(ArcherBots, DeathStopsTheBrainMidAimWithoutAShot) {
  struct Case {
    const char* name;
    bool boss;
    bool playerDies;  // else the bot itself
  };
  for (const Case& c : {Case{"archer, player dies", false, true}, Case{"archer, bot dies", false, false},
                        Case{"boss, player dies", true, true}, Case{"boss, bot dies", true, false}}) {
    SCOPED_TRACE(c.name);
    BotWorld w;
    game::Bot* bot = c.boss ? static_cast<game::Bot*>(w.ArcherBot<BotArcherBoss>({10.0f, 0.0f}))
                            : static_cast<game::Bot*>(w.ArcherBot<BotArcher>({10.0f, 0.0f}));
    AvatarArcher& archer = ArcherOf(*bot);
    bot->Init(*w.player);
    ShotWatcher shots(archer);
    while (!Aiming(archer) && w.Now() < 6.0f) {
      w.cw.w.Frames(1);
      shots.Poll();
    }
    ASSERT_TRUE(Aiming(archer));
    w.cw.w.Frames(2);  // into the sweep
    // Checked again because the two extra frames could have released the arrow, and the death
    // would then no longer fall in the middle of an aim.
    ASSERT_TRUE(Aiming(archer));
    const int before = shots.shots;
    const Vector2 aimAtDeath = archer.GetAimDir();
    w.Kill(c.playerDies ? static_cast<game::AvatarRagdoll&>(*w.player) : archer);
    const Vector3 torso = archer.Torso()->transform().position();
    // Six seconds are longer than the archer's 4 s between shots, so a brain still running would
    // show itself.
    for (int frame = 0; frame < 60 * 6; ++frame) {
      w.cw.w.Frames(1);
      shots.Poll();
    }
    EXPECT_EQ(shots.shots, before);
    ASSERT_TRUE(archer.HasArrow());
    EXPECT_FALSE(archer.CurrentArrow()->HasBeenShot()) << "the nocked arrow stays on the bow";
    // These two need a bot that is still alive: its own death may move the torso without any
    // teleport.
    if (c.playerDies) {
      EXPECT_GT((archer.GetAimDir() - aimAtDeath).magnitude(), 0.01f) << "the sweep under way runs on";
      EXPECT_LT((archer.Torso()->transform().position() - torso).magnitude(), 0.5f) << "no teleport";
    }
  }
}

TEST(BotArcher, AFullAccuracyArcherRightOfThePlayerHitsItsBody) {
  struct Case {
    const char* name;
    float distance;
    float ledge;  // height of the ledge the archer stands on, 0: the floor
  };
  for (const Case& c : {Case{"near", 7.0f, 0.0f}, Case{"far", 18.0f, 0.0f}, Case{"on a ledge", 12.0f, 3.0f}}) {
    SCOPED_TRACE(c.name);
    BotWorld w;
    // The box is 0.5 thick and centred 0.25 below the ledge height, so its top is exactly there.
    // For distance 12 and ledge 3 it spans x 11.5 to 16.5 with the top at y 3, and the archer
    // stands 0.5 from its near edge.
    if (c.ledge > 0.0f) w.cw.Box("ledge", {c.distance + 2.0f, c.ledge - 0.25f}, {5.0f, 0.5f});
    BotArcher* bot = w.ArcherBot<BotArcher>({c.distance, c.ledge});
    AvatarArcher& archer = ArcherOf(*bot);
    std::vector<int> healths;
    w.player->OnHealthChanged.Add([&](game::Avatar&, int h) { healths.push_back(h); });
    int combo = 0;
    archer.OnHitComboChanged.Add([&](game::Avatar&, int n) { combo = n; });
    bot->Init(*w.player);
    const int full = w.player->Health();
    while (healths.empty() && w.Now() < 8.0f) w.cw.w.Frames(1);
    // The loop stops after the first frame that changes the health. A size of 0 means time ran
    // out, and 2 means two changes within one frame.
    ASSERT_EQ(healths.size(), 1u) << "the first arrow lands on the player";
    const int damage = full - healths[0];
    EXPECT_TRUE(damage == 10 || damage == 15) << damage << ": one arrow, on the body or the head";
    EXPECT_EQ(combo, 1) << "scored as a hit on a living avatar";
  }
}

TEST(ArcherAim, ReleaseNeverShootsALoosedArrowAgainButStillLowersTheArms) {
  // The nock failed (a broken arrow template keeps the last arrow on the archer): the release
  // finds that arrow already in flight.
  BotWorld w;
  BotArcher* bot = w.ArcherBot<BotArcher>({10.0f, 0.0f});
  AvatarArcher& archer = ArcherOf(*bot);
  archer.RestArms(false);
  std::shared_ptr<game::ArcherAim> aim = game::ArcherAim::Begin(archer, *w.player, 0.0f, 0.1f);
  // Loosing the arrow directly, past the aim object, leaves the aim unreleased while the archer's
  // current arrow is already shot.
  archer.AimAt(aim->dir, aim->forceT);
  archer.ShootArrow();
  w.cw.w.Frames(1);
  ASSERT_TRUE(archer.HasArrow() && archer.CurrentArrow()->HasBeenShot());
  // Taken after the shot above, so a later difference can only come from Release.
  const int arrows = archer.ArrowCount();
  // The arms are raised once more so that finding them at rest at the end is the work of Release
  // and not left over from the shot.
  archer.RestArms(false);
  aim->Release();
  EXPECT_EQ(archer.ArrowCount(), arrows) << "the flying arrow is not loosed a second time";
  EXPECT_TRUE(archer.RestingArms());
}

}  // namespace
