/*
 * Checks how coroutine routines started on a component wait, resume and end. Runner's coroutines
 * each use one kind of wait and leave their progress in steps, resumedAt and finished, which the
 * tests read between frames. StartRoutine runs a routine up to its first wait, and later frames or
 * fixed steps resume it. Stopping it, deactivating its object or destroying the object ends it.
 */
#include "engine/core/Routine.hpp"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "support/TestWorld.hpp"

using namespace engine;

namespace {
class Runner : public Component {
 public:
  int steps = 0;
  float resumedAt = -1;
  bool finished = false;
  Routine IWaitScaled(float s) {
    co_await WaitSeconds(s);
    resumedAt = Time::time();
    finished = true;
  }
  // Records unscaledTime, the clock its wait follows, so the resume time can be compared with s at
  // any time scale.
  Routine IWaitUnscaled(float s) {
    co_await WaitSecondsRealtime(s);
    resumedAt = Time::unscaledTime();
    finished = true;
  }
  // Counts before it waits, so the start itself adds one step.
  Routine ICountFrames() {
    for (;;) {
      ++steps;
      co_await NextFrame();
    }
  }
  // Waits before it counts, so steps equals the number of fixed steps seen.
  Routine ICountFixed() {
    for (;;) {
      co_await NextFixedStep();
      ++steps;
    }
  }
  Routine IChild() {
    co_await WaitSeconds(0.5f);
    ++steps;
  }
  Routine IParent() {
    co_await IChild();
    co_await IChild();
    finished = true;
  }
  Routine IStopSelf() {
    ++steps;
    StopAllRoutines();
    co_await NextFrame();
    ++steps;  // never reached
  }
  // Holds only a pointer, so the flag must stay alive for as long as the routine waits on it.
  Routine IUntil(const bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    finished = true;
  }
};
}  // namespace

TEST(Routines, ScaledWaitFollowsTimeScaleUnscaledDoesNot) {
  testing_support::TestWorld w;
  auto* a = w.Create("a")->AddComponent<Runner>();
  auto* b = w.Create("b")->AddComponent<Runner>();
  Time::SetTimeScale(0.25f);
  a->StartRoutine(a->IWaitScaled(0.5f));
  b->StartRoutine(b->IWaitUnscaled(0.5f));
  // 0.6 s real is 0.15 s scaled, so only the unscaled wait of 0.5 s is over.
  w.Seconds(0.6f);
  EXPECT_FALSE(a->finished);
  EXPECT_TRUE(b->finished);
  EXPECT_GE(b->resumedAt, 0.5f);
  // Allows a resume up to one and a half frames late, as waits can only end on a frame.
  EXPECT_LT(b->resumedAt, 0.5f + 1.5f / 60.0f);
  w.Seconds(1.5f);  // 2.1 s real = 0.525 s scaled
  EXPECT_TRUE(a->finished);
  EXPECT_GE(a->resumedAt, 0.5f);
  Time::SetTimeScale(1);
}

TEST(Routines, RunAtOnceToTheFirstWaitThenOncePerFrame) {
  testing_support::TestWorld w;
  auto* r = w.Create("a")->AddComponent<Runner>();
  r->StartRoutine(r->ICountFrames());
  EXPECT_EQ(r->steps, 1);
  // One step at the start and one in each of three frames makes 4.
  w.Frames(3);
  EXPECT_EQ(r->steps, 4);
}

TEST(Routines, FixedStepWaitsResumeOncePerStep) {
  testing_support::TestWorld w;
  auto* r = w.Create("a")->AddComponent<Runner>();
  r->StartRoutine(r->ICountFixed());
  w.Frames(60);  // 50 steps
  EXPECT_EQ(r->steps, 50);
}

TEST(Routines, EndedByDeactivationDestructionAndStop) {
  testing_support::TestWorld w;
  auto* obj = w.Create("a");
  auto* r = obj->AddComponent<Runner>();
  r->StartRoutine(r->ICountFrames());
  w.Frames(2);
  obj->SetActive(false);
  int at = r->steps;
  obj->SetActive(true);
  w.Frames(3);
  EXPECT_EQ(r->steps, at) << "deactivation ends routines for good";

  RoutineHandle h = r->StartRoutine(r->ICountFrames());
  w.Frames(1);
  EXPECT_TRUE(w.engine().routines().IsRunning(h));
  r->StopRoutine(h);
  // No frame runs in between: StopRoutine takes effect at once.
  EXPECT_FALSE(w.engine().routines().IsRunning(h));

  r->StartRoutine(r->ICountFrames());
  // Just the new routine is counted; the deactivated and the stopped one have both left the list.
  EXPECT_EQ(w.engine().routines().Count(), 1u);
  w.engine().Destroy(obj);
  w.Frames(1);
  EXPECT_EQ(w.engine().routines().Count(), 0u);
}

TEST(Routines, InactiveComponentCannotStartOne) {
  testing_support::TestWorld w;
  auto* obj = w.Create("a");
  auto* r = obj->AddComponent<Runner>();
  obj->SetActive(false);
  // ICountFrames() is called before StartRoutine can refuse it, so zero steps also shows that
  // creating a routine does not run its body.
  EXPECT_FALSE(r->StartRoutine(r->ICountFrames()).valid());
  EXPECT_EQ(r->steps, 0);
}

TEST(Routines, StoppingItselfWhileRunningIsSafe) {
  testing_support::TestWorld w;
  auto* r = w.Create("a")->AddComponent<Runner>();
  r->StartRoutine(r->IStopSelf());
  w.Frames(3);
  // StopAllRoutines does not unwind the running body. It goes on to its next co_await and is never
  // resumed from there.
  EXPECT_EQ(r->steps, 1);
  EXPECT_EQ(w.engine().routines().Count(), 0u);
}

TEST(Routines, AwaitingARoutineWaitsForItsEnd) {
  testing_support::TestWorld w;
  auto* r = w.Create("a")->AddComponent<Runner>();
  r->StartRoutine(r->IParent());
  // The children end one after the other, near 0.5 s and 1.0 s, so 0.7 s falls between them and
  // 1.2 s after both.
  w.Seconds(0.7f);
  EXPECT_EQ(r->steps, 1);
  EXPECT_FALSE(r->finished);
  w.Seconds(0.5f);
  EXPECT_EQ(r->steps, 2);
  EXPECT_TRUE(r->finished);
}

TEST(Routines, WaitUntilChecksEachFrame) {
  testing_support::TestWorld w;
  auto* r = w.Create("a")->AddComponent<Runner>();
  bool flag = false;
  r->StartRoutine(r->IUntil(&flag));
  w.Frames(5);
  EXPECT_FALSE(r->finished);
  flag = true;
  w.Frames(1);
  EXPECT_TRUE(r->finished);
}
