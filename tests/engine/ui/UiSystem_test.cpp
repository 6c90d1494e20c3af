// Pointer routing: the topmost accepting graphic takes a press, canvas groups let presses through
// or disable buttons, a clear full-screen area catches the rest, and a click is a press and a
// release on the same button.
#include "engine/ui/UiSystem.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/RectTransform.hpp"
#include "support/TestWorld.hpp"

namespace engine {
namespace {

// Writes "name:down", "name:up", "name:click" into a shared log.
class Probe : public Component, public PointerHandler {
 public:
  ENGINE_COMPONENT(Probe)
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(const PointerEventData&) override { Write("down"); }
  void OnPointerUp(const PointerEventData&) override { Write("up"); }
  void OnPointerClick(const PointerEventData&) override { Write("click"); }
  void Write(const char* what) { log->push_back(gameObject().name + ":" + what); }
};

class Routing : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(800, 600);
    w.engine().AddSystem(&ui);
    canvasObj = MakeCanvas("Canvas", 0);
  }
  SceneObject* MakeCanvas(const char* name, int order) {
    SceneObject* obj = w.Create(name);
    auto* c = obj->AddComponent<Canvas>();
    c->scaleMode = CanvasScaleMode::ConstantPixelSize;
    c->sortingOrder = order;
    return obj;
  }
  // An image whose rect's lower-left corner is at (x, y) pixels, with a probe.
  Image* Box(const char* name, float x, float y, float width, float height, Transform* parent = nullptr) {
    RectTransform* rt = RectTransform::Create(w.scene(), name, parent ? parent : &canvasObj->transform());
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({width, height});
    rt->SetAnchoredPosition({x, y});
    rt->gameObject().AddComponent<Probe>()->log = &log;
    return rt->gameObject().AddComponent<Image>();
  }
  // A full-screen empty object to hang groups on.
  SceneObject* Layer(const char* name, SceneObject* canvas = nullptr) {
    RectTransform* rt = RectTransform::Create(w.scene(), name, &(canvas ? canvas : canvasObj)->transform());
    rt->Stretch();
    return &rt->gameObject();
  }
  void Pointer(PointerEvent::Type type, Vector2 at, int id = 0) {
    Input::QueuePointer({type, id, at, false});
    w.Frames(1);
  }
  void Tap(Vector2 at) {
    Pointer(PointerEvent::Type::Down, at);
    Pointer(PointerEvent::Type::Up, at);
  }
  std::string Log() {
    std::string s;
    for (auto& e : log) s += (s.empty() ? "" : " ") + e;
    log.clear();
    return s;
  }

  testing_support::TestWorld w;
  UiSystem ui;
  SceneObject* canvasObj = nullptr;
  std::vector<std::string> log;
};

TEST_F(Routing, TopmostAcceptingGraphicTakesThePress) {
  Image* area = Box("Area", 0, 0, 800, 600);
  area->color = Color::clear();  // invisible, still catches
  SceneObject* panel = Layer("Panel");
  Box("A", 100, 100, 200, 200, &panel->transform());
  Box("B", 200, 100, 200, 200, &panel->transform());  // later sibling: on top of A
  Image* off = Box("NoRaycast", 500, 100, 100, 100, &panel->transform());
  off->raycastTarget = false;
  SceneObject* see = Layer("SeeThrough");
  Box("Ghost", 350, 100, 100, 100, &see->transform());
  see->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  // An overlay canvas made later but sorted lower stays below.
  SceneObject* low = MakeCanvas("Low", -1);
  Box("Low", 0, 0, 800, 600, &Layer("LowLayer", low)->transform());
  // One made later and sorted higher covers a corner.
  SceneObject* high = MakeCanvas("High", 5);
  Box("Popup", 700, 500, 100, 100, &Layer("HighLayer", high)->transform());

  struct Case {
    Vector2 at;
    const char* expected;
  } cases[] = {
      {{150, 150}, "A:down A:up A:click"},
      {{250, 150}, "B:down B:up B:click"},  // the overlap goes to the later sibling
      {{550, 150}, "Area:down Area:up Area:click"},  // raycastTarget off: through to the area
      {{420, 150}, "Area:down Area:up Area:click"},  // a group that does not block: through
      {{50, 550}, "Area:down Area:up Area:click"},  // nothing else there: the clear area
      {{750, 550}, "Popup:down Popup:up Popup:click"},
  };
  for (const Case& c : cases) {
    Tap(c.at);
    EXPECT_EQ(Log(), c.expected) << "at " << c.at.x << ", " << c.at.y;
  }

  std::vector<UiSystem::Hit> hits = ui.RaycastAll({250, 150});
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].object->name, "B");
  EXPECT_EQ(hits[1].object->name, "A");
  EXPECT_EQ(hits[2].object->name, "Area");
  EXPECT_EQ(hits[3].object->name, "Low");
  EXPECT_TRUE(ui.IsPointerOverUi({5, 5}));
  area->gameObject().SetActive(false);
  low->SetActive(false);
  EXPECT_FALSE(ui.IsPointerOverUi({5, 5}));
}

TEST_F(Routing, RotatedAndScaledRectsAreHitWhereTheyAreDrawn) {
  RectTransform* rt = RectTransform::Create(w.scene(), "Bar", &canvasObj->transform());
  rt->SetSizeDelta({200, 20});
  rt->gameObject().AddComponent<Image>();
  rt->transform().SetLocalEulerAngles({0, 0, 90});
  rt->transform().SetLocalScale({1, 2, 1});
  w.Frames(1);
  Vector2 c{400, 300};
  EXPECT_EQ(ui.PressTargetAt(c + Vector2{0, 90}), &rt->gameObject());
  EXPECT_EQ(ui.PressTargetAt(c + Vector2{15, 0}), &rt->gameObject()) << "scaled to 40 across";
  EXPECT_EQ(ui.PressTargetAt(c + Vector2{90, 0}), nullptr);
}

TEST_F(Routing, ClickNeedsDownAndUpOnTheSameInteractableButton) {
  Box("Area", 0, 0, 800, 600);
  Image* aImage = Box("A", 100, 100, 100, 100);
  Box("B", 300, 100, 100, 100);
  Button* a = aImage->gameObject().AddComponent<Button>();
  int clicks = 0, downs = 0, ups = 0;
  a->onClick.push_back([&] { ++clicks; });
  a->onPointerDown.push_back([&](const PointerEventData& e) {
    ++downs;
    EXPECT_EQ(e.pointerPress.get(), &a->gameObject());
  });
  a->onPointerUp.push_back([&](const PointerEventData&) { ++ups; });
  // A label on the button takes the hit and hands the press to the button.
  RectTransform* caption = RectTransform::Create(w.scene(), "Caption", &a->transform());
  caption->Stretch();
  caption->gameObject().AddComponent<Label>()->raycastTarget = true;

  using T = PointerEvent::Type;
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Log(), "A:down A:up A:click");

  Tap({110, 190});  // on the caption
  EXPECT_EQ(clicks, 2);
  Log();

  Pointer(T::Down, {150, 150});
  EXPECT_TRUE(a->isPressed());
  EXPECT_EQ(aImage->stateTint, a->pressedColor);
  Pointer(T::Up, {350, 150});  // released over B
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(Log(), "A:down A:up") << "the release goes to the pressed object, without a click";
  EXPECT_EQ(aImage->stateTint, a->normalColor);

  Pointer(T::Down, {150, 150});
  Pointer(T::Move, {350, 150});
  Pointer(T::Move, {160, 160});
  Pointer(T::Up, {160, 160});
  EXPECT_EQ(clicks, 3) << "leaving and coming back before the release still clicks";

  Pointer(T::Down, {350, 150});
  Pointer(T::Up, {150, 150});
  EXPECT_EQ(clicks, 3) << "pressed on B, released on A";

  Pointer(T::Down, {150, 150});
  a->interactable = false;
  Pointer(T::Up, {150, 150});
  EXPECT_EQ(clicks, 3) << "disabled while held";
  a->interactable = true;

  a->interactable = false;
  Pointer(T::Down, {150, 150});
  a->interactable = true;
  Pointer(T::Up, {150, 150});
  EXPECT_EQ(clicks, 3) << "pressed while disabled";

  Pointer(T::Down, {150, 150});
  Input::CancelAll();
  w.Frames(1);
  EXPECT_EQ(clicks, 3) << "a cancelled press";
  EXPECT_FALSE(a->isPressed());

  Pointer(T::Down, {150, 150});
  w.engine().Destroy(&a->gameObject());
  w.Frames(1);
  Pointer(T::Up, {150, 150});  // the pressed object is gone: nothing to tell, nothing breaks
  EXPECT_EQ(Log(), "A:down A:up A:click B:down B:up A:down A:up A:click A:down A:up A:click A:down A:up A:down")
      << "the probe hears every press and release; only the button judges clicks";
  EXPECT_EQ(downs, 7) << "the press made while disabled is not the button's";
  EXPECT_EQ(ups, 5) << "nor are releases while disabled or after the button is gone";
}

TEST_F(Routing, GroupsDisableButtonsAndStillCoverWhatLiesBehind) {
  Box("Area", 0, 0, 800, 600);
  SceneObject* screen = Layer("Screen");
  CanvasGroup* group = screen->AddComponent<CanvasGroup>();
  SceneObject* row = Layer("Row", nullptr);
  row->transform().SetParent(&screen->transform(), false);
  Image* img = Box("Ok", 100, 100, 100, 100, &row->transform());
  Button* ok = img->gameObject().AddComponent<Button>();
  int clicks = 0;
  ok->onClick.push_back([&] { ++clicks; });

  group->interactable = false;
  Tap({150, 150});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(ok->IsInteractable());
  EXPECT_EQ(img->stateTint, ok->disabledColor);
  EXPECT_EQ(Log(), "Ok:down Ok:up Ok:click") << "the press lands on the button, not on the area behind";

  group->interactable = true;
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(img->stateTint, ok->normalColor);
  Log();

  // A fading-out screen that no longer blocks lets presses reach the area.
  group->blocksRaycasts = false;
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Log(), "Area:down Area:up Area:click");

  // A nested group that ignores its parents is under its own rules.
  CanvasGroup* own = row->AddComponent<CanvasGroup>();
  own->ignoreParentGroups = true;
  Tap({150, 150});
  EXPECT_EQ(clicks, 2);
}

// Handlers re-enter the UI while an event is routed: queries stack their own hits above the
// event's, and callback lists changed or raised again mid-raise keep the outer raise intact.
TEST_F(Routing, HandlersMayQueryTheUiAndChangeCallbacksMidEvent) {
  Box("Area", 0, 0, 800, 600);
  Image* aImage = Box("A", 100, 100, 100, 100);
  Box("B", 300, 100, 100, 100);
  Button* a = aImage->gameObject().AddComponent<Button>();
  int clicks = 0;
  SceneObject* seenDuringUp = nullptr;
  a->onClick.push_back([&] { ++clicks; });
  a->onPointerUp.push_back([&](const PointerEventData&) {
    seenDuringUp = ui.PressTargetAt({350, 150});
    EXPECT_EQ(ui.RaycastAll({50, 50}).size(), 1u);
  });
  Tap({150, 150});
  ASSERT_NE(seenDuringUp, nullptr);
  EXPECT_EQ(seenDuringUp->name, "B");
  EXPECT_EQ(clicks, 1) << "the release is still judged on the hits under the pointer";
  EXPECT_EQ(Log(), "A:down A:up A:click");

  // An outer list whose callback raises an inner list (large enough to grow the shared
  // snapshot while the outer callback runs), then replaces itself.
  Image* area = Box("Pad", 500, 300, 100, 100);
  auto* outer = area->gameObject().AddComponent<PointerEvents>();
  auto* inner = w.Create("Inner")->AddComponent<PointerEvents>();
  std::string seen;
  for (int i = 0; i < 40; ++i) inner->onPointerDown.push_back([&seen](const PointerEventData&) { seen += "i"; });
  outer->onPointerDown.push_back([&](const PointerEventData& e) {
    seen += "[";
    inner->OnPointerDown(e);
    seen += "]";
    outer->onPointerDown.clear();
    outer->onPointerDown.push_back([&seen](const PointerEventData&) { seen += "new"; });
  });
  outer->onPointerDown.push_back([&seen](const PointerEventData&) { seen += "second"; });
  Tap({550, 350});
  EXPECT_EQ(seen, "[" + std::string(40, 'i') + "]second") << "the list as it stood when the press came";
  seen.clear();
  Tap({550, 350});
  EXPECT_EQ(seen, "new");
}

TEST_F(Routing, PointerEventsComponentRelaysEachPointer) {
  Image* area = Box("Area", 0, 0, 800, 600);
  auto* events = area->gameObject().AddComponent<PointerEvents>();
  std::vector<std::string> seen;
  events->onPointerDown.push_back([&](const PointerEventData& e) { seen.push_back("down" + std::to_string(e.pointerId)); });
  events->onDrag.push_back([&](const PointerEventData& e) {
    seen.push_back("drag" + std::to_string(e.pointerId) + "@" + std::to_string(int(e.delta.x)));
  });
  events->onPointerUp.push_back([&](const PointerEventData& e) {
    seen.push_back("up" + std::to_string(e.pointerId) + "from" + std::to_string(int(e.pressPosition.x)));
  });
  using T = PointerEvent::Type;
  Input::QueuePointer({T::Down, 1, {10, 10}, false});
  Input::QueuePointer({T::Down, 2, {500, 10}, false});
  Input::QueuePointer({T::Move, 1, {40, 10}, false});
  Input::QueuePointer({T::Up, 2, {520, 10}, false});
  Input::QueuePointer({T::Up, 1, {40, 10}, false});
  w.Frames(1);
  std::string all;
  for (auto& s : seen) all += s + " ";
  EXPECT_EQ(all, "down1 down2 drag1@30 up2from500 up1from10 ");
}

}  // namespace
}  // namespace engine
