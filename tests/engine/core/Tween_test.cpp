/*
 * Tests single tweens: value kinds, delays, loops, ending, handles, rotations, allocation, and
 * callbacks that change tweens during an update. Tweens go into the manager bound by the fixture
 * and advance through Run or through tm.Update, whose two arguments are the scaled and the real
 * time step. A Tween is a handle that may outlive what it refers to and then does nothing. The
 * animated values are locals captured by reference, so they must live as long as tweens still
 * write to them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/BlockPool.hpp"
#include "engine/core/TweenManager.hpp"
#include "engine/core/Tweens.hpp"

using namespace engine;

#include "support/CountingNew.hpp"

namespace {

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { TweenManager::Bind(&tm); }
  void TearDown() override { TweenManager::Bind(nullptr); }
  // Steps of 1/8 s keep every sum exact in binary floating point.
  void Run(float seconds, float dt = 0.125f) {
    // Each call counts from zero, so Run(0.5f) twice advances by 1. A length that is no multiple
    // of dt is rounded up to the next step.
    for (float t = 0; t < seconds; t += dt) tm.Update(dt, dt);
  }
  Tween Float(float& x, float end, float duration) {
    return Tweens::To([&x] { return x; }, [&x](float v) { x = v; }, end, duration).SetEase(EaseType::Linear);
  }
  TweenManager tm;
};

// Maps 0 .. 360 to -180 .. 180, so 355 reads as -5 and a turn through zero shows no jump.
float ZAngle(const Quaternion& q) {
  float z = q.eulerAngles().z;
  return z > 180.0f ? z - 360.0f : z;
}

TEST_F(TweenTest, EveryValueKindReachesItsEndAndPassesHalfway) {
  float f = 0, fill = 1, valueSeen = -1;
  Vector2 v2{0, 0};
  Vector3 v3{1, 1, 1};
  Color col{0, 0, 0, 1}, faded{0.2f, 0.4f, 0.6f, 1.0f};
  Float(f, 10, 1);
  Float(fill, 0, 1);
  Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{2, -4}, 1).SetEase(EaseType::Linear);
  Tweens::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{3, 5, -1}, 1).SetEase(EaseType::Linear);
  Tweens::To([&] { return col; }, [&](Color c) { col = c; }, Color{1, 0.5f, 0.25f, 0}, 1).SetEase(EaseType::Linear);
  Tweens::ToAlpha([&] { return faded; }, [&](Color c) { faded = c; }, 0.0f, 1).SetEase(EaseType::Linear);
  // Value has no getter: its start of 100 is given, which makes half-way 150.
  Tweens::Value(100, 200, 1, [&](float v) { valueSeen = v; }).SetEase(EaseType::Linear);

  Run(0.5f);
  EXPECT_FLOAT_EQ(f, 5);
  EXPECT_FLOAT_EQ(fill, 0.5f);
  EXPECT_EQ(v2, (Vector2{1, -2}));
  EXPECT_EQ(v3, (Vector3{2, 3, 0}));
  EXPECT_EQ(col, (Color{0.5f, 0.25f, 0.125f, 0.5f}));
  EXPECT_EQ(faded, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
  EXPECT_FLOAT_EQ(valueSeen, 150);

  Run(0.5f);
  // Compared exactly: a finished tween must land on its end value with no rounding left over.
  EXPECT_EQ(f, 10);
  EXPECT_EQ(fill, 0);
  EXPECT_EQ(v2, (Vector2{2, -4}));
  EXPECT_EQ(v3, (Vector3{3, 5, -1}));
  EXPECT_EQ(col, (Color{1, 0.5f, 0.25f, 0}));
  EXPECT_EQ(faded, (Color{0.2f, 0.4f, 0.6f, 0}));
  EXPECT_EQ(valueSeen, 200);
  EXPECT_EQ(tm.ActiveCount(), 0);
}

TEST_F(TweenTest, AlphaTweenKeepsTheChannelsAnotherTweenMoves) {
  Color c{0, 0, 0, 1};
  Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color{1, 1, 1, 1}, 1).SetEase(EaseType::Linear);
  // The colour tween writes alpha 1 at every step, and this one then replaces only the alpha of
  // the colour it reads back. If it wrote the colour it saw at its start, the other channels would
  // fall back to 0.
  Tweens::ToAlpha([&] { return c; }, [&](Color v) { c = v; }, 0.0f, 1).SetEase(EaseType::Linear);
  Run(0.5f);
  EXPECT_EQ(c, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndRelativeAddsToTheStart) {
  float a = 0, b = 3;
  // Without SetEase the default applies: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75.
  Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1, 1);
  // The end of 2 is added to the start of 3, so the tween runs to 5 and passes 4 half-way.
  Float(b, 2, 1).SetRelative();
  Run(0.5f);
  EXPECT_FLOAT_EQ(a, 0.75f);
  EXPECT_FLOAT_EQ(b, 4);
  Run(0.5f);
  EXPECT_EQ(b, 5);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  float x = 0;
  int starts = 0;
  Float(x, 10, 1).SetDelay(0.5f).OnStart([&] { ++starts; });
  Run(0.25f);
  EXPECT_EQ(starts, 0);
  x = 4;  // changed by someone else while the tween waits
  Run(0.25f);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(x, 4);
  Run(0.5f);
  // Half-way from the 4 found when the delay ended to 10; a start read at creation would give 5.
  EXPECT_FLOAT_EQ(x, 7);
  Run(0.5f);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, DelayRemainderOfAFrameIsPlayed) {
  float x = 0;
  Float(x, 1, 1).SetDelay(0.25f);
  // The first 0.25 of this step uses up the delay and the other 0.25 moves the tween.
  tm.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(x, 0.25f);
}

// One row: a linear tween from 0 to 1 lasting one second is run up to the time at and must then
// show the value expected.
struct LoopCase {
  int loops;
  LoopType type;
  float at;
  float expected;
  bool activeAfter;
};

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
  // Yoyo at 1.25 is a quarter into a backward loop, hence 0.75; at 11.25 eleven loops are done, so
  // the twelfth runs backward too. Two yoyo loops end at 0, three at 1. Incremental builds on the
  // loops already done, so 1.5 gives 1 + 0.5.
  const LoopCase cases[] = {
      {3, LoopType::Restart, 1.25f, 0.25f, true},   {3, LoopType::Restart, 3.0f, 1.0f, false},
      {2, LoopType::Yoyo, 1.25f, 0.75f, true},      {2, LoopType::Yoyo, 2.0f, 0.0f, false},
      {3, LoopType::Yoyo, 3.0f, 1.0f, false},       {3, LoopType::Incremental, 1.5f, 1.5f, true},
      {3, LoopType::Incremental, 3.0f, 3.0f, false}, {-1, LoopType::Restart, 10.25f, 0.25f, true},
      {-1, LoopType::Yoyo, 11.25f, 0.75f, true},    {-1, LoopType::Incremental, 4.5f, 4.5f, true},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.loops) + " loops, type " + std::to_string(int(c.type)) + ", at " + std::to_string(c.at));
    float x = 0;
    Tween t = Float(x, 1, 1).SetLoops(c.loops, c.type);
    Run(c.at);
    EXPECT_FLOAT_EQ(x, c.expected);
    EXPECT_EQ(t.IsActive(), c.activeAfter);
    // The endless cases would otherwise go on writing to x after it has left its scope.
    tm.KillAll();
  }
}

TEST_F(TweenTest, OneBigStepAcrossManyLoopsLandsInTheRightLoop) {
  float x = 0;
  Tween t = Float(x, 1, 0.5f).SetLoops(-1, LoopType::Yoyo);
  tm.Update(10.125f, 0);  // 20 loops done, the 21st (forward) a quarter through
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_EQ(t.CompletedLoops(), 20);
}

TEST_F(TweenTest, UnscaledTweensFollowOnlyRealTime) {
  float scaled = 0, unscaled = 0;
  Float(scaled, 1, 1);
  // SetUpdate(true) makes the tween follow the second argument of Update, the real time, and
  // ignore the first.
  Float(unscaled, 1, 1).SetUpdate(true);
  tm.Update(0.0f, 0.5f);  // time scale 0: the game is paused
  EXPECT_EQ(scaled, 0);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
  tm.Update(0.25f, 0.0f);
  EXPECT_FLOAT_EQ(scaled, 0.25f);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
}

TEST_F(TweenTest, KillStopsInPlaceWhileCompleteJumpsToTheEnd) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "complete" : "kill");
    float x = 0;
    int completes = 0, kills = 0;
    Tween t = Float(x, 8, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Run(0.25f);
    // Kill(true) also moves x to its end and fires OnComplete, while a plain kill leaves it at 8 *
    // 0.25 = 2. OnKill fires once in both cases.
    t.Kill(complete);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(x, complete ? 8.0f : 2.0f);
    EXPECT_EQ(completes, complete ? 1 : 0);
    EXPECT_EQ(kills, 1);
    Run(1);
    EXPECT_FLOAT_EQ(x, complete ? 8.0f : 2.0f);
    t.Complete();  // a spent handle does nothing
    EXPECT_EQ(completes, complete ? 1 : 0);
  }
}

TEST_F(TweenTest, CompletingAWaitingTweenReadsItsStartAndEnds) {
  float count = 0;
  float shown = -1;
  Tween t = Tweens::Value(10, 50, 0.5f, [&](float v) { shown = v; }).SetDelay(1.15f);
  // This one is completed before any update, with its whole delay ahead; t below has already
  // waited 0.25 of its 1.15.
  Float(count, 1, 1).SetDelay(3).Complete();
  Run(0.25f);
  t.Complete();
  EXPECT_EQ(shown, 50);
  EXPECT_EQ(count, 1);
}

TEST_F(TweenTest, KillAndCompleteByTarget) {
  // The ints only lend their addresses: targets are matched by pointer, and the values are not
  // used.
  int a = 0, b = 0;
  float x = 0, y = 0, z = 0;
  int completes = 0;
  Float(x, 1, 1).SetTarget(&a).OnComplete([&] { ++completes; });
  Float(y, 1, 1).SetTarget(&a).OnComplete([&] { ++completes; });
  Float(z, 1, 1).SetTarget(&b);
  EXPECT_TRUE(tm.IsTweening(&a));
  Run(0.5f);
  EXPECT_EQ(tm.Complete(&a), 2);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(completes, 2);
  EXPECT_FALSE(tm.IsTweening(&a));
  EXPECT_EQ(tm.Kill(&a), 0);
  // Null matches nothing, even though the tween on z is still running.
  EXPECT_EQ(tm.Kill(nullptr), 0);
  Run(0.25f);
  EXPECT_FLOAT_EQ(z, 0.75f);  // other targets keep running

  // A tween created this frame, not yet updated, is found too.
  float w = 0;
  Float(w, 1, 1).SetTarget(&b);
  EXPECT_EQ(tm.Kill(&b), 2);
  Run(0.5f);
  EXPECT_FLOAT_EQ(z, 0.75f);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(tm.ActiveCount(), 0);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstUpdate) {
  float x = 0;
  bool done = false;
  Float(x, 3, 0).OnComplete([&] { done = true; });
  // A negative duration counts as zero.
  Float(x, 3, -1);
  // Even a tween of no length waits for an update, which leaves time to attach callbacks after
  // creating it. An update with a step of 0 is enough to end it.
  EXPECT_FALSE(done);
  tm.Update(0, 0);
  EXPECT_TRUE(done);
  EXPECT_EQ(x, 3);
}

TEST_F(TweenTest, UnusableInputGivesSafeDefaults) {
  const float inf = INFINITY, nan = NAN;
  float x = 0, y = 0;
  // Durations that are NaN or infinite and delays that are negative or NaN count as zero, so both
  // tweens end on the first update.
  Float(x, 1, nan).SetDelay(-3);
  Float(y, 1, inf).SetDelay(nan);
  EXPECT_FALSE(Tweens::To(nullptr, [](float) {}, 1, 1).IsActive());
  EXPECT_FALSE(Tweens::Value(0, 1, 1, nullptr).IsActive());
  // The infinite position becomes 0 and the two bad intervals add nothing, which leaves the item's
  // own length of 1.
  Sequence seq = Tweens::NewSequence().Insert(inf, Float(x, 2, 1)).AppendInterval(nan).PrependInterval(-1);
  EXPECT_EQ(seq.Duration(), 1);
  // NaN and negative steps advance nothing, yet the update still runs, so the two tweens without
  // length end while the sequence stays at its start.
  tm.Update(nan, inf);
  tm.Update(-1, -1);
  EXPECT_EQ(x, 1);  // both plain tweens ended on the first update; the sequence has not moved
  EXPECT_EQ(y, 1);
  tm.Update(1, 1);
  EXPECT_EQ(x, 2);
}

TEST_F(TweenTest, DelayedCallAndPause) {
  int calls = 0;
  Tween d = Tweens::Delay(1, [&] { ++calls; });
  Run(0.5f);
  d.Pause();
  EXPECT_FALSE(d.IsPlaying());
  Run(2);
  EXPECT_EQ(calls, 0);
  d.Play();
  // The half second played before the pause still counts, so another half is enough.
  Run(0.5f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(d.IsActive());
}

TEST_F(TweenTest, RestartReplaysFromTheCapturedStart) {
  float x = 2;
  Tween t = Float(x, 4, 1).SetDelay(0.5f);
  Run(1);
  EXPECT_FLOAT_EQ(x, 3);
  // Restart puts x back to 2 at once and runs the delay again, so x holds still for 0.5 before it
  // moves.
  t.Restart();
  EXPECT_EQ(x, 2);
  Run(0.5f);
  EXPECT_EQ(x, 2);
  Run(1);
  EXPECT_EQ(x, 4);
}

TEST_F(TweenTest, StaleHandleNeverReachesTheTweenReusingItsSlot) {
  float x = 0, y = 0;
  Tween old = Float(x, 1, 0.125f);
  Run(0.25f);  // finished and reclaimed
  Tween fresh = Float(y, 1, 1);
  // If a handle knew only its slot, these calls could kill or pause the fresh tween.
  old.Kill();
  old.SetLoops(5).Pause();
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_NE(old, fresh);
  Run(0.5f);
  EXPECT_FLOAT_EQ(y, 0.5f);
  // A default handle refers to no tween, and even Kill(true) on it does nothing.
  EXPECT_FALSE(Tween().IsActive());
  Tween().Kill(true);
}

TEST_F(TweenTest, HandlesOfAnotherManagerReadInactive) {
  float x = 0;
  Tween t = Float(x, 1, 1);
  TweenManager other;
  TweenManager::Bind(&other);
  // A handle is judged against the manager bound at that moment, so binding tm again makes it
  // active without any other change.
  EXPECT_FALSE(t.IsActive());
  TweenManager::Bind(&tm);
  EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
  float a = 0, b = 0, c = 0, spawned = 0;
  // Declared ahead of the callback that captures it and assigned further down, before the first
  // update can run that callback.
  Tween tb;
  Tween ta = Float(a, 1, 1).OnUpdate([&] {
    if (a >= 0.25f) {
      tb.Kill();
      // The callback keeps running after its own tween is killed. Its captures must stay alive
      // until it returns, because the next line still uses them.
      tm.KillAll();  // includes itself
      Float(spawned, 1, 1);
    }
  });
  tb = Float(b, 1, 1);
  Float(c, 1, 0.125f).OnComplete([&] { Float(c, 5, 1).SetRelative(); });
  tm.Update(0.125f, 0.125f);
  EXPECT_FLOAT_EQ(b, 0.125f);
  EXPECT_EQ(c, 1);
  tm.Update(0.125f, 0.125f);  // a reaches 0.25 and kills everything, b before its step
  EXPECT_FALSE(ta.IsActive());
  EXPECT_FALSE(tb.IsActive());
  EXPECT_FLOAT_EQ(b, 0.125f);
  EXPECT_EQ(spawned, 0);
  EXPECT_EQ(tm.ActiveCount(), 1);  // the tween spawned by the kill; c's follow-up was killed too
  tm.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(spawned, 0.5f);
}

TEST_F(TweenTest, CallbackReplacingItselfIsSafe) {
  float x = 0;
  int first = 0, second = 0;
  Tween t;
  // pad gives the closure heap memory of its own. The inner OnUpdate replaces this closure while
  // it is executing, so it must not be destroyed before it returns.
  t = Float(x, 1, 1).OnUpdate([&, pad = std::string(64, 'x')] {
    ++first;
    t.OnUpdate([&] { ++second; });
  });
  Run(0.5f);
  // Of the four steps, the first runs the old callback and the other three the new one.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 3);
}

TEST_F(TweenTest, TweenCreatedInACallbackStartsOnTheNextUpdate) {
  float x = 0;
  Tweens::Delay(0.125f, [&] { Float(x, 1, 1); });
  // The delay ends in this step, but the tween it creates gets no share of it; the next step of
  // 0.25 is its first.
  tm.Update(0.125f, 0.125f);
  EXPECT_EQ(tm.ActiveCount(), 1);
  EXPECT_EQ(x, 0);
  tm.Update(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(x, 0.25f);
}

TEST_F(TweenTest, NewerTweenOnTheSamePropertyWins) {
  float x = 0;
  Float(x, 10, 1);
  Float(x, -10, 1);
  Run(0.5f);
  // The newer one writes last, starting from what the older one wrote in its first frame.
  EXPECT_FLOAT_EQ(x, 1.25f + (-10 - 1.25f) * 0.5f);
}

TEST_F(TweenTest, RotationShortestWayVersusBeyond360) {
  Quaternion fast = Quaternion::Euler(0, 0, 350), spin;
  // The default mode goes the short way: 350 to 10 is 20 degrees, so a quarter of it ends at -5.
  // FastBeyond360 takes the 720 as it stands, and a quarter of that is 180.
  Tweens::Rotate([&] { return fast; }, [&](Quaternion q) { fast = q; }, Vector3{0, 0, 10}, 1).SetEase(EaseType::Linear);
  Tweens::Rotate([&] { return spin; }, [&](Quaternion q) { spin = q; }, Vector3{0, 0, 720}, 1,
                 RotateMode::FastBeyond360)
      .SetEase(EaseType::Linear);
  Run(0.25f);
  EXPECT_NEAR(ZAngle(fast), -5, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(spin, Quaternion::identity()), 180, 1e-2f);
  Run(0.25f);
  EXPECT_NEAR(ZAngle(fast), 0, 1e-3f);
  // Euler z = 360: the same orientation as the start, but a full turn on (w = cos 180 = -1).
  EXPECT_NEAR(spin.w, -1, 1e-5f);
  Run(0.5f);
  EXPECT_NEAR(ZAngle(fast), 10, 1e-3f);
  // After two full turns the half angle is 360, and its cosine of 1 brings w back to the sign it
  // started with.
  EXPECT_NEAR(spin.w, 1, 1e-5f);
}

TEST_F(TweenTest, RelativeFlipTurnsAFullCircleFromTheStart) {
  Quaternion q = Quaternion::Euler(0, 90, 0);
  Tweens::Rotate([&] { return q; }, [&](Quaternion v) { q = v; }, Vector3{360, 0, 0}, 1, RotateMode::FastBeyond360)
      .SetRelative()
      .SetEase(EaseType::Linear);
  Run(0.5f);
  // The 360 is added to the starting Euler angles, so half-way x stands at 180 while y keeps its
  // 90.
  EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(180, 90, 0)), 0, 0.05f);
  Run(0.5f);
  EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, 90, 0)), 0, 0.05f);
}

TEST_F(TweenTest, RotateToAQuaternionTakesTheShortArc) {
  Quaternion q = Quaternion::Euler(0, 0, 20);
  Quaternion end = Quaternion::Euler(0, 0, -40);
  Tweens::Rotate([&] { return q; }, [&](Quaternion v) { q = v; }, end, 1).SetEase(EaseType::Linear);
  // From 20 to -40 is an arc of 60, so half-way is 20 - 30 = -10.
  Run(0.5f);
  EXPECT_NEAR(ZAngle(q), -10, 1e-3f);
  Run(0.5f);
  EXPECT_EQ(q, end.normalized());
}

TEST_F(TweenTest, PunchShakesAndReturnsExactlyToTheStart) {
  for (float elasticity : {1.0f, 0.0f}) {
    SCOPED_TRACE(elasticity);
    Vector3 s{1, 1, 1};
    float maxX = 1, minX = 1;
    Tweens::Punch([&] { return s; }, [&](Vector3 v) { s = v; }, Vector3{0.2f, 0.2f, 0.2f}, 0.5f, 10, elasticity)
        .SetEase(EaseType::Linear)
        .OnUpdate([&] {
          maxX = std::max(maxX, s.x);
          minX = std::min(minX, s.x);
        });
    // Steps of 1/256 take 128 samples in half a second; the usual 1/8 would take four and could
    // miss the extremes.
    Run(0.5f, 1.0f / 256);
    EXPECT_EQ(s, (Vector3{1, 1, 1}));
    EXPECT_GT(maxX, 1.15f);
    // With elasticity 0 the value never drops below the start. With 1 it swings to the other side
    // as well, close to 1 - 0.2 = 0.8.
    if (elasticity == 0.0f) EXPECT_EQ(minX, 1.0f);
    else EXPECT_LT(minX, 0.85f);
  }
}

TEST_F(TweenTest, TweensMadeAndEndedInPlayAllocateNothingOnceWarm) {
  if (!BlockPool::Pooling()) GTEST_SKIP() << "cores go straight to the heap in this build";
  // Sized once and not grown later, because the tweens hold references to the elements.
  std::vector<float> xs(32, 0.0f);
  auto wave = [&] {
    for (float& x : xs) Float(x, 1, 0.25f);
    Tweens::Delay(0.1f, [] {});
    Run(0.5f);  // all of them end
  };
  wave();  // the first wave grows the lists and the free blocks
  allocations = 0;
  // Counting is on only around the waves, so allocations made by the setup and the assertions stay
  // out of the total.
  counting = true;
  wave();
  wave();
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(xs[0], 1.0f);
}

TEST_F(TweenTest, RunningTweensAllocateNothingPerFrame) {
  std::vector<float> xs(64, 0.0f);
  // A duration of 100 keeps these tweens running through the whole measurement, so it covers
  // updates only and no creation or ending.
  for (float& x : xs) Float(x, 1, 100).OnUpdate([] {});
  Tweens::NewSequence().Append(Float(xs[0], 2, 100)).AppendCallback([] {}).SetLoops(-1);
  Run(0.5f);  // first updates settle the lists
  allocations = 0;
  counting = true;
  Run(1);
  counting = false;
  EXPECT_EQ(allocations, 0);
}

}  // namespace
