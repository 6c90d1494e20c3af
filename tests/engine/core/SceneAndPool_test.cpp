/*
 * Checks background scene loading, object pooling, allocation-free spawning and destruction,
 * component walks and repeatable runs. Counter records how often its hooks run, which shows when
 * an instance is woken, reused or left asleep. SlicedSource hands the scene manager a SlicedJob
 * that builds a scene over several steps. The pool tests register a template, reserve or spawn
 * instances of it, and clear the registry at the end. The allocation tests run a warm-up round
 * first and count only after it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/core/ObjectPool.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Template.hpp"
#include "support/TestWorld.hpp"

using namespace engine;

#include "support/CountingNew.hpp"

namespace {
// The hooks only add to integers, so they put no allocations of their own into the counted
// sections.
class Counter : public Component {
 public:
  ENGINE_COMPONENT(Counter)
  int awakes = 0, enables = 0, spawns = 0, despawns = 0;
  void Awake() override { ++awakes; }
  void OnEnable() override { ++enables; }
  void OnSpawned() override { ++spawns; }
  void OnDespawned() override { ++despawns; }
};

// A scene job that builds one object per step, like a file build in slices.
class SlicedJob : public SceneLoadJob {
 public:
  SlicedJob(Scene& s, int n) : scene_(s), total_(n) {}
  // Returns the share built so far: with 4 objects, 0.25, 0.5, 0.75 and 1. A step after the last
  // builds nothing and returns 1 again. total_ must be above zero, as it is the divisor.
  float Step() override {
    if (built_ < total_) scene_.CreateObject("obj" + std::to_string(built_++))->AddComponent<Counter>();
    return static_cast<float>(built_) / total_;
  }
  bool done() const override { return built_ == total_; }
  const std::string& error() const override { return error_; }

 private:
  // Not owned: the staging scene must outlive the job.
  Scene& scene_;
  int total_, built_ = 0;
  std::string error_;
};

class SlicedSource : public SceneSource {
 public:
  bool CanLoad(const std::string& name) const override { return name == "Sliced"; }
  std::unique_ptr<SceneLoadJob> Begin(const std::string&, Scene& staging) override {
    return std::make_unique<SlicedJob>(staging, 4);
  }
};
}  // namespace

TEST(SceneManager, BackgroundLoadReportsProgressAndWakesOnlyAtTheSwitch) {
  testing_support::TestWorld w;
  SlicedSource source;
  w.engine().scenes().SetSource(&source);
  auto* keeper = w.Create("keeper");
  w.engine().scenes().DontDestroyOnLoad(keeper);
  Ref<SceneObject> doomed = w.Create("doomed");
  EXPECT_TRUE(w.engine().scenes().CanLoad("Sliced"));
  EXPECT_FALSE(w.engine().scenes().CanLoad("Nope"));

  auto op = w.engine().scenes().LoadSceneAsync("Sliced");
  std::vector<float> progress;
  // The cap of 20 frames turns a load that never finishes into a failed assertion instead of an
  // endless loop.
  while (!op->isDone && progress.size() < 20) {
    w.Frames(1);
    progress.push_back(op->progress);
    // In the frame that finishes the load the switch has happened and the counters are awake, so
    // the check holds only for the frames before it.
    if (!op->isDone) {
      EXPECT_EQ(w.engine().FindObjectsOfType<Counter>().size(), 0u) << "nothing wakes before the switch";
    }
  }
  ASSERT_TRUE(op->isDone);
  // Four objects at one per step need at least four frames if a frame makes one step.
  EXPECT_GE(progress.size(), 4u);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_EQ(w.scene().name(), "Sliced");
  auto counters = w.engine().FindObjectsOfType<Counter>();
  ASSERT_EQ(counters.size(), 4u);
  for (auto* c : counters) EXPECT_EQ(c->awakes, 1);
  EXPECT_FALSE(doomed) << "the old scene's objects are gone";
  EXPECT_FALSE(keeper->destroyed()) << "keep-alive objects survive";
  // source is declared after the world and so is destroyed before it. Clearing it keeps the
  // manager from holding a dead pointer while the world shuts down.
  w.engine().scenes().SetSource(nullptr);
}

TEST(SceneManager, UnknownSceneIsRefusedAndNothingChanges) {
  testing_support::TestWorld w;
  w.Create("stay");
  EXPECT_FALSE(w.engine().scenes().LoadScene("Missing"));
  // A refused load still returns an operation, already done and carrying an error, so a caller
  // polling isDone does not hang.
  auto op = w.engine().scenes().LoadSceneAsync("Missing");
  EXPECT_TRUE(op->isDone);
  EXPECT_FALSE(op->error.empty());
  w.Frames(2);
  EXPECT_NE(w.scene().Find("stay"), nullptr);
}

TEST(ObjectPool, ReusesInstancesAndNotifiesSpawnAndDespawn) {
  testing_support::TestWorld w;
  Templates::Register("probe", [](Scene& s, Transform* parent, std::string&) {
    SceneObject* o = s.CreateObject("probe", parent);
    // AttachDeferred leaves the component asleep while the template is being built; Spawn wakes it
    // once the instance is ready.
    o->AttachDeferred(std::make_unique<Counter>());
    return o;
  });
  SceneObject* a = ObjectPool::Spawn("probe", {1, 2, 0});
  ASSERT_NE(a, nullptr);
  auto* c = a->GetComponent<Counter>();
  EXPECT_EQ(c->awakes, 1);
  EXPECT_EQ(c->spawns, 1);
  EXPECT_EQ(a->transform().position(), Vector3(1, 2, 0));
  // Called outside a frame, yet still deferred: the instance stays active until the next frame
  // ends, and OnDespawned has run by then.
  ObjectPool::Despawn(a);
  EXPECT_TRUE(a->activeSelf()) << "despawn waits for the end of the frame";
  w.Frames(1);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(c->despawns, 1);
  EXPECT_EQ(ObjectPool::InactiveCount("probe"), 1u);
  SceneObject* b = ObjectPool::Spawn("probe", {5, 0, 0});
  EXPECT_EQ(b, a);
  EXPECT_EQ(c->awakes, 1) << "a reused instance is not built again";
  EXPECT_EQ(c->spawns, 2);
  // With a delay of 1 s the instance is still active at 0.5 s and back in the pool by 1.1 s.
  ObjectPool::Despawn(b, 1.0f);
  w.Seconds(0.5f);
  EXPECT_TRUE(b->activeSelf());
  w.Seconds(0.6f);
  EXPECT_FALSE(b->activeSelf());
  // Templates are registered through static calls, so they are cleared here to keep them out of
  // later tests.
  Templates::Clear();
}

TEST(ObjectPool, ReservedInstancesSleepUntilTheirFirstSpawnAndComeInBuildOrder) {
  testing_support::TestWorld w;
  Templates::Register("pair", [](Scene& s, Transform* parent, std::string&) {
    SceneObject* o = s.CreateObject("pair", parent);
    o->AttachDeferred(std::make_unique<Counter>());
    s.CreateObject("child", &o->transform())->AttachDeferred(std::make_unique<Counter>());
    return o;
  });
  const Template* t = Templates::Find("pair");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(ObjectPool::Reserve(*t, 2), 2u);
  EXPECT_EQ(ObjectPool::InactiveCount("pair"), 2u);
  std::vector<Counter*> all;
  // The scene lists objects in build order, so all holds the first root, its child, the second
  // root and its child. The indices below rely on that.
  for (const auto& o : w.engine().ActiveScene().objects())
    if (auto* c = o->GetComponent<Counter>()) all.push_back(c);
  ASSERT_EQ(all.size(), 4u);
  for (Counter* c : all) {
    EXPECT_EQ(c->awakes + c->enables + c->spawns, 0) << "no hook runs on a reserved instance";
    EXPECT_FALSE(c->gameObject().activeInHierarchy());
  }
  // Runs frames on purpose, to show that the frame loop does not wake sleeping instances either.
  w.Frames(2);
  for (Counter* c : all) EXPECT_EQ(c->awakes, 0) << "nor in the frames before it is spawned";

  SceneObject* first = ObjectPool::Spawn(*t, {3, 4, 0});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetComponent<Counter>(), all[0]) << "the first built is the first spawned";
  EXPECT_EQ(first->transform().position(), Vector3(3, 4, 0));
  for (Counter* c : {all[0], all[1]}) {
    EXPECT_TRUE(c->gameObject().activeInHierarchy());
    EXPECT_EQ(c->awakes, 1) << "woken on its first spawn, child included";
    EXPECT_EQ(c->enables, 1);
  }
  EXPECT_EQ(all[0]->spawns, 1);
  EXPECT_EQ(all[2]->awakes, 0) << "the other reserved instance still sleeps";

  SceneObject* second = ObjectPool::Spawn(*t);
  EXPECT_EQ(second->GetComponent<Counter>(), all[2]);
  EXPECT_EQ(ObjectPool::InactiveCount("pair"), 0u);
  // Both reserved instances are out, so this one has to be built and is awake when Spawn returns.
  SceneObject* third = ObjectPool::Spawn(*t);
  ASSERT_NE(third, nullptr);
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
  EXPECT_EQ(third->GetComponent<Counter>()->awakes, 1) << "an empty pool builds as before";

  // Coming back from the pool must not wake the instance again, so awakes stays at 1 after the
  // next spawn.
  ObjectPool::Despawn(first);
  w.Frames(1);
  EXPECT_EQ(all[0]->despawns, 1);
  EXPECT_EQ(ObjectPool::Spawn(*t), first) << "a returned reserved instance is reused";
  EXPECT_EQ(all[0]->awakes, 1);
  Templates::Clear();
}

TEST(ObjectPool, SpawnAndDespawnOfReadyInstancesAllocateNothing) {
  testing_support::TestWorld w;
  // A root with nested children: activation walks and spawn notices visit the whole tree.
  Templates::Register("tree", [](Scene& s, Transform* parent, std::string&) {
    SceneObject* o = s.CreateObject("tree", parent);
    o->AttachDeferred(std::make_unique<Counter>());
    for (int i = 0; i < 3; ++i) {
      SceneObject* kid = s.CreateObject("kid", &o->transform());
      kid->AttachDeferred(std::make_unique<Counter>());
      s.CreateObject("leaf", &kid->transform())->AttachDeferred(std::make_unique<Counter>());
    }
    return o;
  });
  const Template* t = Templates::Find("tree");
  ASSERT_NE(t, nullptr);
  // Three instances match the three live at once in a cycle, so Spawn never has to build a tree of
  // 7 objects while allocations are counted.
  ASSERT_EQ(ObjectPool::Reserve(*t, 3), 3u);
  auto cycle = [&] {
    // A plain array, because a vector here would add its own allocation to the count.
    SceneObject* live[3];
    for (SceneObject*& o : live) o = ObjectPool::Spawn(*t, {1, 0, 0});
    w.Frames(1);
    for (SceneObject* o : live) ObjectPool::Despawn(o);
    w.Frames(1);
  };
  cycle();  // first spawns wake the instances and grow the lists
  allocations = 0;
  counting = true;
  for (int i = 0; i < 3; ++i) cycle();
  // Counting stops before the assertion, so nothing the test framework does is included.
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(ObjectPool::InactiveCount("tree"), 3u);
  Templates::Clear();
}

TEST(Engine, DestroyingTreesInPlayAllocatesNothingOnceWarm) {
  testing_support::TestWorld w;
  auto makeTrees = [&] {
    std::vector<SceneObject*> roots;
    for (int i = 0; i < 4; ++i) {
      SceneObject* root = w.Create("root");
      root->AddComponent<Counter>();
      for (int k = 0; k < 3; ++k) w.Create("kid", &root->transform())->AddComponent<Counter>();
      roots.push_back(root);
    }
    return roots;
  };
  auto destroyAll = [&](const std::vector<SceneObject*>& roots) {
    // Passed by reference and destroyed between frames; the calls and the frame after them are
    // both inside the counted section. Each round takes down 4 trees of 4 objects.
    for (SceneObject* r : roots) w.engine().Destroy(r);
    w.Frames(1);
  };
  destroyAll(makeTrees());  // grows the queues and the handle table's free list
  for (int round = 0; round < 3; ++round) {
    const std::vector<SceneObject*> roots = makeTrees();  // building allocates; destroying must not
    allocations = 0;
    counting = true;
    destroyAll(roots);
    counting = false;
    EXPECT_EQ(allocations, 0) << "round " << round;
  }
  EXPECT_EQ(w.engine().ActiveScene().objects().size(), 0u);
}

TEST(SceneObject, InPlaceWalkVisitsWhatTheListHoldsInItsOrder) {
  testing_support::TestWorld w;
  SceneObject* root = w.Create("root");
  root->AddComponent<Counter>();
  SceneObject* a = w.Create("a");
  a->transform().SetParent(&root->transform(), false);
  a->AddComponent<Counter>();
  // A second Counter on the same object: the walk has to visit each component, not one per object.
  a->AddComponent<Counter>();
  SceneObject* off = w.Create("off");
  off->transform().SetParent(&a->transform(), false);
  off->AddComponent<Counter>();
  // Placed between a and b in the tree, so skipping it must not cut the walk short before b.
  off->SetActive(false);
  SceneObject* b = w.Create("b");
  b->transform().SetParent(&root->transform(), false);
  b->AddComponent<Counter>();
  for (bool includeInactive : {false, true}) {
    SCOPED_TRACE(includeInactive);
    std::vector<Counter*> walked;
    root->ForEachComponentInChildren<Counter>([&](Counter& c) { walked.push_back(&c); }, includeInactive);
    EXPECT_EQ(walked, root->GetComponentsInChildren<Counter>(includeInactive));
    // Root has one, a has two and b has one, which makes 4; the inactive object adds the fifth.
    EXPECT_EQ(walked.size(), includeInactive ? 5u : 4u);
  }
}

TEST(Determinism, AScriptedRunGivesTheSameStateTwice) {
  auto run = [] {
    // Each run builds its own world with the same first argument, so the second run repeats the
    // first only if no state leaks from one to the other.
    testing_support::TestWorld w(42);
    class Wanderer : public Component {
     public:
      Routine IWander() {
        for (;;) {
          transform().SetPosition(transform().position() + Vector3(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)));
          // The wait is drawn from the same random source as the moves. A change in the order in
          // which routines resume would hand out different numbers and show up in the positions.
          co_await WaitSeconds(Random::Range(0.01f, 0.1f));
        }
      }
      void Start() override { StartRoutine(IWander()); }
    };
    std::vector<SceneObject*> objs;
    for (int i = 0; i < 10; ++i) objs.push_back(w.Create("w"));
    for (auto* o : objs) o->AddComponent<Wanderer>();
    w.Seconds(3);
    std::vector<float> state;
    for (auto* o : objs) {
      state.push_back(o->transform().position().x);
      state.push_back(o->transform().position().y);
    }
    return state;
  };
  // Compares 20 floats exactly, x and y for 10 objects: a tolerance would hide small drift between
  // the runs.
  EXPECT_EQ(run(), run());
}
