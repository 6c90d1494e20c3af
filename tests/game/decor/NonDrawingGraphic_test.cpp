// An invisible input area: it catches presses over its rect and lets presses
// elsewhere reach what lies below it.
#include "game/decor/NonDrawingGraphic.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/PointerHandler.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "support/TestWorld.hpp"

namespace {

// Records the name of each object that receives a press. The log is borrowed: it must be set
// before the first press and outlive the component.
class Presses : public engine::Component, public engine::PointerHandler {
 public:
  ENGINE_COMPONENT(Presses)
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(const engine::PointerEventData&) override { log->push_back(gameObject().name); }
};

TEST(NonDrawingGraphic, CatchesPressesOverItsRectAndLetsTheRestThrough) {
  testing_support::TestWorld w;
  engine::Screen::SetSize(800, 600);
  engine::UiSystem ui;
  w.engine().AddSystem(&ui);
  engine::SceneObject* canvas = w.Create("Canvas");
  // Keeps one canvas unit equal to one screen pixel, so rect and pointer coordinates can be
  // compared directly.
  canvas->AddComponent<engine::Canvas>()->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
  std::vector<std::string> log;
  // Makes a rect whose lower left corner is at the given point, and has it log its presses.
  auto rect = [&](const char* name, engine::Vector2 at, engine::Vector2 size) {
    engine::RectTransform* rt = engine::RectTransform::Create(w.scene(), name, &canvas->transform());
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    rt->gameObject().AddComponent<Presses>()->log = &log;
    return &rt->gameObject();
  };
  // Fills the screen and is created first, so the catcher, a later sibling, lies on top of it.
  rect("Below", {0, 0}, {800, 600})->AddComponent<engine::Image>();
  auto* catcher = rect("Catcher", {100, 100}, {200, 100})->AddComponent<game::NonDrawingGraphic>();
  EXPECT_TRUE(catcher->raycastTarget);
  // The catcher spans x 100 to 300 and y 100 to 200: the first point is inside it, the second
  // outside.
  for (engine::Vector2 at : {engine::Vector2{150, 150}, engine::Vector2{500, 400}}) {
    engine::Input::QueuePointer({engine::PointerEvent::Type::Down, 0, at, false});
    w.Frames(1);
    engine::Input::QueuePointer({engine::PointerEvent::Type::Up, 0, at, false});
    w.Frames(1);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"Catcher", "Below"}));
  // The UI system is a local that is destroyed before the world, so the engine must let go of it
  // first.
  w.engine().RemoveSystem(&ui);
}

}  // namespace
