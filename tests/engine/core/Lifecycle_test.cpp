/*
 * Drives small worlds frame by frame and checks the rules that hooks, destruction, fixed steps,
 * tweens and pointer input must keep. Probe turns lifecycle hook calls into entries in g_log and
 * counts its updates, so a test can compare whole call sequences. The tests change the world
 * between frames, advance it with Frames, then read the log, the counters or Ref handles. g_log
 * outlives each test, so a test that compares it clears it first. The last tests check which hooks
 * a component is registered for.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Tweens.hpp"
#include "support/TestWorld.hpp"

using namespace engine;

namespace {
std::vector<std::string> g_log;

// Update and FixedUpdate only count: logging them would make the expected log depend on how many
// frames ran. Setting tag after AddComponent is too late for Awake and OnEnable on an active
// object, which have already logged "p".
class Probe : public Component {
 public:
  ENGINE_COMPONENT(Probe)
  std::string tag = "p";
  void Awake() override { g_log.push_back(tag + ".Awake"); }
  void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
  void Start() override { g_log.push_back(tag + ".Start"); }
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedUpdates; }
  void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
  int updates = 0, fixedUpdates = 0;
};

// Overrides no hook, so it serves both as the type a search must not find and as the class with an
// empty hook mask.
class Other : public Component {
 public:
  ENGINE_COMPONENT(Other)
};
}  // namespace

TEST(Lifecycle, HookOrderFromAddToDestroy) {
  testing_support::TestWorld w;
  g_log.clear();
  auto* obj = w.Create("a");
  auto* p = obj->AddComponent<Probe>();
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  // Start is held back until the first frame, where it runs ahead of Update.
  w.Frames(1);
  EXPECT_EQ(g_log.back(), "p.Start");
  EXPECT_EQ(p->updates, 1);
  obj->SetActive(false);
  w.Frames(2);
  EXPECT_EQ(p->updates, 1) << "inactive objects do not update";
  // Enabling again logs OnEnable alone, because Awake and Start run once per component. Destroying
  // the object while it is active then adds a second OnDisable before OnDestroy.
  obj->SetActive(true);
  w.engine().Destroy(obj);
  w.Frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.OnDisable", "p.OnEnable",
                                             "p.OnDisable", "p.OnDestroy"}));
}

TEST(Lifecycle, AwakeWaitsForFirstActivationAndStartRunsBeforeFirstUpdate) {
  testing_support::TestWorld w;
  g_log.clear();
  auto* obj = w.Create("a");
  obj->SetActive(false);
  // On an inactive object even Awake is held back. SetActive(true) then delivers Awake and
  // OnEnable together, before any frame runs.
  auto* p = obj->AddComponent<Probe>();
  EXPECT_TRUE(g_log.empty());
  obj->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  w.Frames(1);
  EXPECT_EQ(p->updates, 1);
  EXPECT_EQ(g_log.back(), "p.Start");
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesRefs) {
  testing_support::TestWorld w;
  auto* obj = w.Create("a");
  auto* child = w.Create("child", &obj->transform());
  Ref<SceneObject> ref = obj;
  // This ref and the next point into the child, while only the parent is destroyed, so they show
  // that destruction covers the whole subtree.
  Ref<Probe> probeRef = child->AddComponent<Probe>();
  Ref<Transform> tref = &child->transform();

  // Destroys from inside Update, because the deferral under test applies to a Destroy made during
  // a frame. The result is kept in a flag since the victim is gone by the time the test can look.
  class Killer : public Component {
   public:
    Ref<SceneObject> victim;
    bool sawAliveAfterDestroy = false;
    void Update() override {
      if (victim) {
        Engine::Get().Destroy(victim.get());
        sawAliveAfterDestroy = victim && !victim->destroyed();  // still there until the frame ends
      }
    }
  };
  auto* killer = w.Create("k")->AddComponent<Killer>();
  killer->victim = obj;
  w.Frames(1);
  EXPECT_TRUE(killer->sawAliveAfterDestroy);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(probeRef) << "components of destroyed children are gone too";
  EXPECT_FALSE(tref);
  // Only the killer's own object is left; the victim and its child have both gone from the scene.
  EXPECT_EQ(w.scene().objectCount(), 1u);
}

TEST(Lifecycle, RefToAReusedSlotStaysEmpty) {
  testing_support::TestWorld w;
  auto* a = w.Create("a");
  Ref<SceneObject> old = a;
  // No frame runs before the checks: a Destroy made between frames must empty the ref at once, and
  // a new object in the same slot must not bring it back to life.
  w.engine().Destroy(a);
  auto* b = w.Create("b");  // likely takes the freed slot
  EXPECT_FALSE(old);
  EXPECT_TRUE(Ref<SceneObject>(b));
}

TEST(Lifecycle, ComponentsInChildrenAreDepthFirstPreOrder) {
  testing_support::TestWorld w;
  auto* root = w.Create("root");
  auto* a = w.Create("a", &root->transform());
  auto* a1 = w.Create("a1", &a->transform());
  auto* b = w.Create("b", &root->transform());
  // Filled in the order root, a, a1, b. A breadth-first walk would give root, a, b, a1 and fail
  // the comparison.
  std::vector<Probe*> expect;
  for (SceneObject* o : {root, a, a1, b}) {
    auto* p = o->AddComponent<Probe>();
    p->tag = o->name;
    expect.push_back(p);
  }
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(), expect);
  b->SetActive(false);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 3u);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 4u);
  // The search upwards starts at the object itself, so a1 finds its own Probe and not the one on
  // a.
  EXPECT_EQ(a1->GetComponentInParent<Probe>(), expect[2]);
  EXPECT_EQ(root->GetComponent<Other>(), nullptr);
}

TEST(FixedSteps, CountFollowsScaledTime) {
  struct Case { float timeScale; int frames; int steps; };
  // 60 frames of 1/60 s: 1 s of scaled time is 50 steps of 0.02 s; at 0.25 it is 12.
  for (Case c : {Case{1.0f, 60, 50}, Case{0.25f, 60, 12}, Case{0.25f, 240, 50}}) {
    testing_support::TestWorld w;
    auto* p = w.Create("a")->AddComponent<Probe>();
    Time::SetTimeScale(c.timeScale);
    w.Frames(c.frames);
    EXPECT_EQ(p->fixedUpdates, c.steps) << "time scale " << c.timeScale;
    // The scale is set through a static call, so it is put back before the next world is built.
    Time::SetTimeScale(1);
  }
}

TEST(FixedSteps, AFrameRunsAtMostAThirdOfASecondOfSteps) {
  testing_support::TestWorld w(1, 2.0f);
  auto* p = w.Create("a")->AddComponent<Probe>();
  // A 2 s frame is cut to a third of a second: 16 steps take 0.32 s and a 17th would need 0.34 s.
  // Only deltaTime is cut; unscaledDeltaTime still reports the full 2 s.
  w.Frames(1);
  EXPECT_EQ(p->fixedUpdates, 16);
  EXPECT_NEAR(Time::deltaTime(), 0.3333333f, 1e-6f);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 2.0f, 1e-6f);
}

TEST(Lifecycle, TweensAimedAtADestroyedObjectAreKilled) {
  testing_support::TestWorld w;
  auto* obj = w.Create("a");
  Transform* t = &obj->transform();
  // Both lambdas hold a raw Transform pointer, so nothing in them notices the object's death.
  // SetTarget is what ties the tween's life to the transform.
  Tween tw = Tweens::To([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, Vector3(5, 0, 0), 1.0f)
                 .SetTarget(t);
  // Five frames are about 0.08 s of a 1 s tween, so it cannot have ended by itself before the
  // object is destroyed.
  w.Frames(5);
  EXPECT_TRUE(tw.IsActive());
  w.engine().Destroy(obj);
  w.Frames(1);
  EXPECT_FALSE(tw.IsActive());
  w.Frames(60);  // would write through a dangling pointer if it still ran (caught under the sanitizer)
}

TEST(Input, APressAfterAReleaseInTheSameFrameIsKept) {
  testing_support::TestWorld w;
  Input::QueuePointer({PointerEvent::Type::Down, 0, {10, 10}, true});
  w.Frames(1);
  // The pointer is already down from the frame before. Releasing and pressing again within one
  // frame must leave a single touch that has just begun at the new position, while both events
  // stay readable in FrameEvents.
  Input::QueuePointer({PointerEvent::Type::Up, 0, {10, 10}, true});
  Input::QueuePointer({PointerEvent::Type::Down, 0, {20, 20}, true});
  w.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(20, 20));
  EXPECT_EQ(Input::FrameEvents().size(), 2u);
  EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST(Lifecycle, DestroyingItsOwnObjectInAwakeOutsideAFrameIsSafe) {
  testing_support::TestWorld w;
  class SelfDestruct : public Component {
   public:
    void Awake() override { Engine::Get().Destroy(&gameObject()); }
  };
  auto* parent = w.Create("parent");
  Ref<SceneObject> child = w.Create("child", &parent->transform());
  child->AddComponent<SelfDestruct>();  // the wake that follows Awake must not touch freed memory
  // Empty without a frame in between: Awake ran inside AddComponent, and its Destroy, made outside
  // a frame, took effect before the test went on.
  EXPECT_FALSE(child);
  w.Frames(1);
  EXPECT_EQ(w.scene().objectCount(), 1u);
}

namespace {
// Declares itself but overrides LateUpdate only.
class LateOnly : public Component {
 public:
  ENGINE_COMPONENT(LateOnly)
  void LateUpdate() override { ++lates; }
  int lates = 0;
};
// A subclass that does not declare itself: it may override any hook, so it gets them all.
class UndeclaredProbe : public Other {
 public:
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedUpdates; }
  int updates = 0, fixedUpdates = 0;
};
}  // namespace

TEST(Lifecycle, EachFrameHookReachesTheComponentsThatOverrideIt) {
  EXPECT_EQ(Component::FrameHooksOf<Other>(), 0u);
  EXPECT_EQ(Component::FrameHooksOf<LateOnly>(), Component::kLateUpdateHook);
  // The mask covers per-frame hooks only, so Probe's Awake, OnEnable and other lifecycle overrides
  // do not show in it.
  EXPECT_EQ(Component::FrameHooksOf<Probe>(), Component::kUpdateHook | Component::kFixedUpdateHook);
  testing_support::TestWorld w;
  g_log.clear();
  auto* obj = w.Create("a");
  auto* late = obj->AddComponent<LateOnly>();
  auto* undeclared = obj->AddComponent<UndeclaredProbe>();
  // FrameHooks on the instance falls back to every frame hook here, since the class adds no
  // ENGINE_COMPONENT of its own to the one in Other.
  EXPECT_EQ(undeclared->FrameHooks(), Component::kAllFrameHooks);
  auto* probe = obj->AddComponent<Probe>();
  w.Frames(3);
  EXPECT_EQ(late->lates, 3);
  EXPECT_EQ(undeclared->updates, 3);
  EXPECT_GT(undeclared->fixedUpdates, 0);
  EXPECT_EQ(probe->updates, 3);
  // A destroyed component leaves every list; the others go on.
  w.engine().Destroy(late);
  w.Frames(2);
  EXPECT_EQ(probe->updates, 5);
  EXPECT_EQ(undeclared->updates, 5);
}

namespace {
// No ENGINE_COMPONENT; one hook overridden out of sight of Component.
class HidesItsHook : public Component {
  // Private, as members of a class are by default. HooksOf must still report the override, or the
  // component would miss its collisions.
  void OnCollisionEnter2D(const Collision2D&) override {}
};
}  // namespace

TEST(Lifecycle, AComponentAddedByItsClassGetsOnlyTheHooksItDeclares) {
  EXPECT_EQ(Component::HooksOf<LateOnly>(), Component::kLateUpdateHook);
  // HooksOf works from the class named in the call, so it finds the exact overrides even without
  // the macro.
  EXPECT_EQ(Component::HooksOf<UndeclaredProbe>(), Component::kUpdateHook | Component::kFixedUpdateHook);
  EXPECT_EQ(Component::HooksOf<HidesItsHook>(), Component::kCollisionEnter2DHook);
  testing_support::TestWorld w;
  auto* obj = w.Create("a");
  auto* added = obj->AddComponent<UndeclaredProbe>();
  EXPECT_EQ(added->hooks(), Component::kUpdateHook | Component::kFixedUpdateHook);
  // Made elsewhere and attached: what the class declares through the macro, or every hook.
  auto declared = std::make_unique<LateOnly>();
  auto* late = declared.get();
  obj->Attach(std::move(declared));
  EXPECT_EQ(late->hooks(), Component::kLateUpdateHook);
  // Attach gets a finished object, not a class to inspect, so without the macro it must register
  // every hook to be sure of missing none.
  auto undeclared = std::make_unique<UndeclaredProbe>();
  auto* probe = undeclared.get();
  obj->Attach(std::move(undeclared));
  EXPECT_EQ(probe->hooks(), Component::kAllHooks);
  // Update counts added and probe. CollisionStay2D counts probe alone, which overrides no such
  // hook but was registered for all of them.
  EXPECT_EQ(w.engine().ComponentsWithHook(Component::kUpdateHook), 2u);
  EXPECT_EQ(w.engine().ComponentsWithHook(Component::kCollisionStay2DHook), 1u);
  w.Frames(2);
  EXPECT_EQ(added->updates, 2);
  EXPECT_EQ(probe->updates, 2);
  // Destroying one component must take it off the hook lists while its object and the other
  // components stay.
  w.engine().Destroy(probe);
  w.Frames(1);
  EXPECT_EQ(w.engine().ComponentsWithHook(Component::kUpdateHook), 1u);
}
