// Steady-state cost of the UI system: a HUD's worth of canvases, groups, layout groups, buttons,
// labels and a full-screen input area, with a pointer pressed, dragged and released every few
// frames. Reports time per frame and heap allocations per frame (the frame should allocate
// nothing once every scratch buffer has grown); arg 1 draws through the null backend as well.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/NullBackend.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

RectTransform* Box(Scene& scene, const char* name, Transform& parent, Vector2 min, Vector2 max) {
  RectTransform* rt = RectTransform::Create(scene, name, &parent);
  rt->SetAnchors(min, max);
  rt->SetSizeDelta({});
  return rt;
}

struct Hud {
  int presses = 0, drags = 0, clicks = 0;

  explicit Hud(Scene& scene) {
    // The play canvas: an input area under everything, a row of icons, a grid of buttons.
    SceneObject* play = scene.CreateObject("Play");
    play->AddComponent<Canvas>();
    play->AddComponent<CanvasGroup>();
    RectTransform* area = Box(scene, "InputArea", play->transform(), {0, 0}, {1, 1});
    area->gameObject().AddComponent<Image>()->color = Color(0, 0, 0, 0);
    auto* events = area->gameObject().AddComponent<PointerEvents>();
    events->onPointerDown.push_back([this](const PointerEventData&) { ++presses; });
    events->onDrag.push_back([this](const PointerEventData&) { ++drags; });

    RectTransform* row = Box(scene, "Row", play->transform(), {0, 0.9f}, {1, 1});
    auto* h = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    h->childControlWidth = h->childForceExpandWidth = true;
    for (int i = 0; i < 5; ++i) Box(scene, "Icon", row->transform(), {0, 0}, {0, 1})->gameObject().AddComponent<Image>();

    RectTransform* grid = Box(scene, "Grid", play->transform(), {0.7f, 0}, {1, 0.4f});
    auto* g = grid->gameObject().AddComponent<GridLayoutGroup>();
    g->cellSize = {90, 50};
    auto* nested = grid->gameObject().AddComponent<CanvasGroup>();
    nested->alpha = 0.8f;
    for (int i = 0; i < 6; ++i) {
      RectTransform* b = Box(scene, "Button", grid->transform(), {0, 0}, {0, 0});
      b->gameObject().AddComponent<Image>();
      b->gameObject().AddComponent<Button>()->onClick.push_back([this] { ++clicks; });
      RectTransform* text = Box(scene, "Text", b->transform(), {0, 0}, {1, 1});
      text->gameObject().AddComponent<Label>()->text = "Button " + std::to_string(i);
    }

    // An overlay canvas above it, faded out and letting presses through.
    SceneObject* over = scene.CreateObject("Overlay");
    over->AddComponent<Canvas>()->sortingOrder = 5;
    auto* fade = over->AddComponent<CanvasGroup>();
    fade->alpha = 0.0f;
    fade->blocksRaycasts = false;
    Box(scene, "Dim", over->transform(), {0, 0}, {1, 1})->gameObject().AddComponent<Image>();
  }
};

// A press, a drag and a release every 8 frames: half on the input area, half on a button.
void QueueInput(int frame) {
  const int phase = frame % 16;
  const Vector2 at = phase < 8 ? Vector2{300, 300} : Vector2{1000, 260};
  switch (phase % 8) {
    case 0: Input::QueuePointer({PointerEvent::Type::Down, 0, at, true}); break;
    case 1:
    case 2: Input::QueuePointer({PointerEvent::Type::Move, 0, at + Vector2{2, 1}, true}); break;
    case 3: Input::QueuePointer({PointerEvent::Type::Up, 0, at + Vector2{2, 1}, true}); break;
    default: break;
  }
}

void BM_UiFrame(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  EngineOptions options;
  options.seed = 1;
  Engine engine(options);
  Screen::SetSize(1280, 720);
  NullBackend backend(1280, 720);
  UiSystem ui(draw ? &backend : nullptr);
  engine.AddSystem(&ui);
  Hud hud(engine.ActiveScene());
  int frame = 0;
  for (; frame < 64; ++frame) {  // every scratch buffer grows to its size
    QueueInput(frame);
    engine.Frame(kFrame);
  }
  const long long allocs0 = g_allocations.load(std::memory_order_relaxed);
  long long frames = 0;
  for (auto _ : state) {
    QueueInput(frame++);
    engine.Frame(kFrame);
    ++frames;
  }
  const long long allocs = g_allocations.load(std::memory_order_relaxed) - allocs0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames > 0 ? frames : 1);
  state.counters["clicks"] = hud.clicks;
  if (hud.presses == 0 || hud.drags == 0 || hud.clicks == 0) state.SkipWithError("the pointer never reached the HUD");
}
BENCHMARK(BM_UiFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
