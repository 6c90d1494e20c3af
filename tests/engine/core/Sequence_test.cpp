/*
 * Drives sequences through a TweenManager by hand and checks the values, callbacks and handle
 * states that result. The fixture binds its own manager, so tweens made through Tweens run in it,
 * and they advance only when a test calls RunTo or tm.Update. RunTo keeps an absolute clock, so
 * expectations can be stated as positions on the timeline. Getters, setters and callbacks capture
 * locals by reference, so those locals have to outlive the updates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TweenManager.hpp"
#include "engine/core/Tweens.hpp"

using namespace engine;

namespace {

// GoogleTest builds a new fixture for each test, so the manager starts empty and the clock at 0.
class SequenceTest : public ::testing::Test {
 protected:
  void SetUp() override { TweenManager::Bind(&tm); }
  // Unbinds before tm is destroyed with the fixture, so the next test cannot find a dangling
  // manager.
  void TearDown() override { TweenManager::Bind(nullptr); }
  // Steps of 1/8 s keep every time exact in binary floating point.
  void RunTo(float time) {
    // The target is absolute: RunTo(0.5f) and then RunTo(0.75f) take four steps and two more. A
    // time already reached takes none.
    while (clock < time) {
      // The clock moves before the update, so a callback that reads it sees the end of the step in
      // which it fires.
      clock += 0.125f;
      tm.Update(0.125f, 0.125f);
    }
  }
  static Tween Float(float& x, float end, float duration) {
    return Tweens::To([&x] { return x; }, [&x](float v) { x = v; }, end, duration).SetEase(EaseType::Linear);
  }
  TweenManager tm;
  float clock = 0;
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceTweensOnTheTimeline) {
  float x = 0, y = 0, z = 0, w = 0;
  Sequence seq = Tweens::NewSequence()
                     .Append(Float(x, 1, 1))                  // 0 .. 1
                     .Join(Float(y, 1, 0.5f))                 // 0 .. 0.5
                     .AppendInterval(0.5f)                    // 1 .. 1.5 empty
                     .Append(Float(x, 3, 1))                  // 1.5 .. 2.5, starts from x = 1
                     .Insert(0.25f, Float(z, 1, 0.5f))        // 0.25 .. 0.75
                     .Append(Float(w, 1, 0.5f).SetDelay(0.5f));  // 2.5, moving 3 .. 3.5
  // The delay of the last tween counts as length: 2.5 + 0.5 waiting + 0.5 moving = 3.5.
  EXPECT_FLOAT_EQ(seq.Duration(), 3.5f);
  struct Row {
    float time, x, y, z, w;
  };
  // At 0.5, z is half-way through 0.25 .. 0.75; at 2.0, x is half-way from 1 to 3. Rows must stay
  // in rising order of time, because RunTo cannot go back.
  const Row rows[] = {
      {0.25f, 0.25f, 0.5f, 0, 0}, {0.5f, 0.5f, 1, 0.5f, 0}, {1.25f, 1, 1, 1, 0},
      {2.0f, 2, 1, 1, 0},         {2.75f, 3, 1, 1, 0},      {3.25f, 3, 1, 1, 0.5f},
      {3.5f, 3, 1, 1, 1},
  };
  for (const Row& r : rows) {
    RunTo(r.time);
    SCOPED_TRACE("t = " + std::to_string(r.time));
    EXPECT_FLOAT_EQ(x, r.x);
    EXPECT_FLOAT_EQ(y, r.y);
    EXPECT_FLOAT_EQ(z, r.z);
    EXPECT_FLOAT_EQ(w, r.w);
  }
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, CallbacksFireOnceWhenTheTimelinePassesThem) {
  float x = 0;
  std::vector<std::pair<std::string, float>> fired;
  // The name is copied into the returned callback, since the parameter is gone by the time it
  // fires.
  auto record = [&](std::string name) { return [&, name] { fired.emplace_back(name, clock); }; };
  Tweens::NewSequence()
      .Append(Float(x, 1, 1))
      .AppendCallback(record("end"))
      .InsertCallback(0.5f, record("half"))
      .PrependInterval(0.25f)  // shifts everything, the callbacks included
      .InsertCallback(0, record("zero"))
      .OnComplete(record("done"));
  RunTo(3);
  // The prepended interval moves "half" from 0.5 to 0.75 and "end" from 1 to 1.25. "zero" is
  // inserted after that shift and sits at 0, but the first update to pass it ends at 0.125.
  const std::vector<std::pair<std::string, float>> expected = {
      {"zero", 0.125f}, {"half", 0.75f}, {"end", 1.25f}, {"done", 1.25f}};
  EXPECT_EQ(fired, expected);
}

TEST_F(SequenceTest, LaterItemWinsWhereJoinedTweensOverlap) {
  // A rise, and a fall that starts half-way through it by its own delay.
  float y = 0;
  Tweens::NewSequence().Append(Float(y, 1, 1)).Join(Float(y, 0, 1).SetDelay(0.5f));
  RunTo(0.5f);
  EXPECT_FLOAT_EQ(y, 0.5f);
  // The rise alone would give 0.75 here; the fall is written after it and replaces that value.
  RunTo(0.75f);
  EXPECT_FLOAT_EQ(y, 0.375f);  // the fall, from 0.5 where it began, a quarter of the way
  RunTo(1.5f);
  EXPECT_EQ(y, 0);
}

TEST_F(SequenceTest, EndlessRestartLoopRewindsAndReplaysTheSameWay) {
  // Pause, then a turn and a hop made of a rise and a delayed fall.
  float y = 0;
  Quaternion rot;
  Sequence seq = Tweens::NewSequence()
                     .AppendInterval(0.25f)
                     .Append(Tweens::Rotate([&] { return rot; }, [&](Quaternion q) { rot = q; }, Vector3{0, 360, 0},
                                            0.5f, RotateMode::FastBeyond360)
                                 .SetEase(EaseType::Linear))
                     .Join(Float(y, 1, 0.25f))
                     .Join(Float(y, 0, 0.25f).SetDelay(0.375f))
                     .SetLoops(-1);
  // The longest joined item sets the length: 0.25 + 0.375 delay + 0.25 fall = 0.875.
  ASSERT_FLOAT_EQ(seq.Duration(), 0.875f);
  struct Row {
    float time, y, yaw;
  };
  // The turn fills 0.25 .. 0.75, so 0.125 into it the yaw is 90. The fall starts at 0.25 + 0.375 =
  // 0.625 and is half-way at 0.75. The last row lies on the loop boundary, where end and start
  // look alike.
  const Row rows[] = {{0.25f, 0, 0}, {0.375f, 0.5f, 90}, {0.5f, 1, 180}, {0.75f, 0.5f, 0}, {0.875f, 0, 0}};
  for (int loop = 0; loop < 3; ++loop) {
    for (const Row& r : rows) {
      RunTo(r.time + 0.875f * static_cast<float>(loop));
      SCOPED_TRACE("loop " + std::to_string(loop) + ", t = " + std::to_string(r.time));
      EXPECT_FLOAT_EQ(y, r.y);
      // Compared as the angle between two orientations, so a full turn matches a yaw of 0.
      EXPECT_NEAR(Quaternion::Angle(rot, Quaternion::Euler(0, r.yaw, 0)), 0, 0.05f);
    }
  }
  EXPECT_TRUE(seq.IsActive());
}

TEST_F(SequenceTest, YoyoPlaysBackAndEndsAtTheStart) {
  float x = 0, y = 0;
  // One pass lasts 2, so at 2.5 the backward pass stands at position 1.5 and at 3.5 at position
  // 0.5. y is back at its start before x begins to move.
  Tweens::NewSequence().Append(Float(x, 1, 1)).Append(Float(y, 1, 1)).SetLoops(2, LoopType::Yoyo);
  RunTo(2.5f);
  EXPECT_EQ(x, 1);
  EXPECT_FLOAT_EQ(y, 0.5f);
  RunTo(3.5f);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_EQ(y, 0);
  RunTo(4);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(tm.ActiveCount(), 0);
}

TEST_F(SequenceTest, CompleteDrivesEveryItemToItsEndInOrder) {
  // In the second round no update has run, so Complete itself has to start the items and read
  // their start values.
  for (bool updatedFirst : {true, false}) {
    SCOPED_TRACE(updatedFirst ? "running" : "never updated");
    float x = 0, y = 0;
    std::string order;
    Sequence seq = Tweens::NewSequence()
                       .Append(Float(x, 1, 1).OnComplete([&] { order += "a"; }))
                       .Append(Float(x, 5, 1).OnComplete([&] { order += "b"; }))
                       .Join(Float(y, 2, 3).OnComplete([&] { order += "c"; }))
                       .AppendCallback([&] { order += "!"; })
                       .OnComplete([&] { order += "."; });
    if (updatedFirst) tm.Update(0.25f, 0.25f);
    seq.Complete();
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 2);
    // "b" ends at 2, while the joined "c" lasts until 1 + 3 = 4, where the appended callback also
    // sits. The sequence's own OnComplete comes last.
    EXPECT_EQ(order, "abc!.");
    EXPECT_FALSE(seq.IsActive());
  }
}

TEST_F(SequenceTest, KillLeavesItemsWhereTheyAre) {
  float x = 0;
  int completes = 0;
  Sequence seq = Tweens::NewSequence().Append(Float(x, 1, 1).OnComplete([&] { ++completes; }));
  // The target is set on the sequence, so Kill(&x) counts one match and the item stops along with
  // it.
  seq.SetTarget(&x);
  RunTo(0.5f);
  EXPECT_EQ(tm.Kill(&x), 1);
  RunTo(2);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_EQ(completes, 0);
}

TEST_F(SequenceTest, NestedTweensAreDrivenOnlyByTheirSequence) {
  float x = 0;
  int owner = 0;
  Tween child = Float(x, 1, 1).SetTarget(&owner);
  Sequence seq = Tweens::NewSequence().Append(child);
  // A nested tween no longer counts by itself; only the sequence does.
  EXPECT_EQ(tm.ActiveCount(), 1);
  // Neither a direct Kill or Pause nor a kill by target reaches a nested tween, which still moves
  // to 0.5 below.
  child.Kill();
  child.Pause();
  EXPECT_EQ(tm.Kill(&owner), 0);
  RunTo(0.5f);
  EXPECT_TRUE(child.IsActive());
  EXPECT_FLOAT_EQ(x, 0.5f);
  // The state of the sequence does pass down to its child.
  seq.Pause();
  EXPECT_FALSE(child.IsPlaying());
  seq.Kill();
  EXPECT_FALSE(child.IsActive());
}

TEST_F(SequenceTest, AddingIsRefusedOnceSomethingHasRun) {
  float x = 0, y = 0, z = 0;
  Tween running = Float(x, 1, 1);
  Sequence a = Tweens::NewSequence();
  Sequence b = Tweens::NewSequence();
  Tween shared = Float(y, 1, 1);
  a.Append(shared).Append(a);  // itself: refused
  b.Append(shared).Append(a);  // already nested: refused; b may hold a, which is still unplayed
  a.Append(b);                 // a is inside b now: refused
  RunTo(0.5f);
  a.Append(running);  // neither may change after its first update
  b.Append(Float(z, 1, 1));
  // a holds only shared and b holds only a, each of length 1; refused items add nothing.
  EXPECT_FLOAT_EQ(a.Duration(), 1);
  EXPECT_FLOAT_EQ(b.Duration(), 1);
  RunTo(2);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(z, 1);  // never nested, so it ran on its own
  EXPECT_EQ(x, 1);
}

TEST_F(SequenceTest, EaseDelayAndNestingShapeTheWholeTimeline) {
  float x = 0, y = 0;
  // The ease bends the time of the whole sequence: at 0.5 InQuad gives 0.5 * 0.5 = 0.25, which the
  // linear item turns into x.
  Tweens::NewSequence().Append(Float(x, 1, 1)).SetEase(EaseType::InQuad);
  Sequence inner = Tweens::NewSequence().Append(Float(y, 1, 0.5f));
  // The inner sequence starts at 0.25 + 0.5 = 0.75 and lasts 0.5, so y is half-way at 1 and done
  // at 1.25.
  Tweens::NewSequence().AppendInterval(0.5f).Append(inner).SetDelay(0.25f);
  RunTo(0.5f);
  EXPECT_FLOAT_EQ(x, 0.25f);
  RunTo(1);
  EXPECT_FLOAT_EQ(y, 0.5f);
  RunTo(1.25f);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(tm.ActiveCount(), 0);
}

TEST_F(SequenceTest, KillFromAnItemCallbackStopsTheRestEvenInOneBigStep) {
  float x = 0, y = 0;
  // Declared before it is assigned, so the callback can capture the variable and find the real
  // handle in it when it fires.
  Sequence seq;
  seq = Tweens::NewSequence().Append(Float(x, 1, 1).OnComplete([&] { seq.Kill(); })).Append(Float(y, 1, 1));
  tm.Update(10, 10);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 0);

  // Without the kill, one big step plays everything to the end.
  float p = 0, q = 0;
  Tweens::NewSequence().Append(Float(p, 1, 1)).Append(Float(p, 2, 1)).Append(Float(q, 3, 1));
  tm.Update(10, 10);
  EXPECT_EQ(p, 2);
  EXPECT_EQ(q, 3);
}

}  // namespace
