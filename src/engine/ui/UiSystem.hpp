#pragma once
// Drives the canvases: layout, pointer routing and drawing.
//
// Each frame, in ProcessInput (frame step 1): every root canvas is sized to the window and its
// rects and layout groups are brought up to date, then this frame's pointer events are routed.
// In Render (step 5, after the world's renderer, which must be added to the engine first):
// layout again, then every active root canvas is drawn, lowest sortingOrder first (equal orders
// in creation order), each in hierarchy order (parents before children, earlier siblings first),
// with the canvas groups' alpha applied. The system does not begin or end the backend's frame.
//
// Pointer routing: a Down goes to the topmost graphic under the pointer that accepts pointers
// (a raycastTarget graphic, enabled and active, with every canvas group above it blocking
// raycasts; its rect hit through rotation and scale; alpha plays no part), then up the hierarchy
// to the nearest PointerHandler (see PointerHandler.hpp). Topmost: the highest canvas first,
// within it the last drawn. Moves of a pressed pointer reach the pressed object as OnDrag; the Up
// reaches it wherever it happens, followed by OnPointerClick when the release is over the same
// object. Cancel is an Up without the click. Canvas groups' interactable does not stop hits:
// a disabled button still catches its press (and does nothing), so presses never fall through
// a visible control to what lies behind it.
#include <cstddef>
#include <vector>

#include "engine/core/EngineSystem.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Vector.hpp"
#include "engine/render/RectF.hpp"

namespace engine {

class RenderBackend;
class Canvas;
class Graphic;
class LayoutGroup;
class Transform;
class Component;
struct GroupState;
class SceneObject;
struct PointerEventData;

class UiSystem final : public EngineSystem {
 public:
  explicit UiSystem(RenderBackend* backend = nullptr);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  /// The UI system constructed last and still alive, or null.
  static UiSystem* Instance();

  RenderBackend* backend() const { return backend_; }
  void SetBackend(RenderBackend* backend) { backend_ = backend; }
  /// Off: Render only lays out, and the caller draws with Draw() where it wants.
  bool drawOnRender = true;

  void ProcessInput() override;
  void Render(float fraction) override;

  /// Sizes every root canvas to the window and runs its rects and layout groups, top down.
  void UpdateLayout();
  /// Draws every active root canvas in order (no BeginFrame / EndFrame).
  void Draw(RenderBackend& backend);

  struct Hit {
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;
    Canvas* canvas = nullptr;
  };
  /// Every graphic that accepts a pointer at `position` (pixels), topmost first. Each of these
  /// queries runs a layout pass first.
  std::vector<Hit> RaycastAll(Vector2 position);
  bool IsPointerOverUi(Vector2 position);
  /// The object a press at `position` would go to, or null.
  SceneObject* PressTargetAt(Vector2 position);
  /// Routes one pointer event now, as ProcessInput does with each event of the frame.
  void HandlePointer(const PointerEvent& e);
  /// Active, enabled root canvases in drawing order.
  std::vector<Canvas*> Canvases() const;

 private:
  struct Press {
    int id = 0;
    Ref<SceneObject> target;
    Vector2 pressPosition;
    Vector2 lastPosition;
  };
  // The scratch stacks below keep the steady frame free of heap allocations. Each user appends
  // its snapshot at the top and truncates back to where it began when done, so a hook that
  // re-enters the system (a handler raycasting, say) stacks above and leaves the caller's part
  // intact. The vectors may move when they grow: hold indices across hooks, never pointers.
  template <class F>
  void ForEachComponent(SceneObject& obj, F&& f);
  template <class F>
  void Walk(SceneObject& obj, const GroupState& above, F&& visit);
  void LayoutTree(SceneObject& obj, const RectF* parentRect);
  // Appends the active, enabled root canvases in drawing order; returns where they begin.
  size_t PushCanvases();
  // Appends the hits at `position`, topmost first, without a layout pass; returns where they begin.
  size_t PushHits(Vector2 position);
  // The press target of the topmost hit, or null for none.
  static SceneObject* PressTarget(const Hit* top);
  PointerEventData MakeData(const PointerEvent& e, const Press& p, SceneObject* hit) const;
  Press* FindPress(int id);

  RenderBackend* backend_;
  // Open presses, at most a few; a vector keeps presses from allocating once it has grown.
  std::vector<Press> presses_;
  std::vector<PointerEvent> events_;
  std::vector<Canvas*> canvasStack_;
  std::vector<Transform*> childStack_;
  std::vector<Component*> componentStack_;
  std::vector<LayoutGroup*> layoutStack_;
  std::vector<Hit> hitStack_;
};

}  // namespace engine
