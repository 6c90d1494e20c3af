/*
 * Lays out the active root canvases, draws their graphics and routes pointer events to the objects
 * under them. Rendering and each pointer query update the layout first, so hits are judged on
 * current rects. The traversals share member scratch stacks: each user marks the top, pushes, and
 * truncates on leaving, which lets handlers re-enter. Loops go by index because a nested push may
 * move the storage. Presses outlive a frame and tie a pointer id to the object it went down on.
 */
#include "engine/ui/UiSystem.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/PointerEventData.hpp"
#include "engine/ui/PointerHandler.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {
namespace {

// The system constructed last; an older one being destroyed leaves it alone.
UiSystem* g_instance = nullptr;

// Truncates a scratch stack back to its size at construction, however the scope is left.
template <class T>
class StackMark {
 public:
  // Marks on the same stack must end in the reverse order of their creation, which local variables
  // do by themselves.
  explicit StackMark(std::vector<T>& stack) : stack_(stack), begin_(stack.size()) {}
  ~StackMark() { stack_.resize(begin_); }
  StackMark(const StackMark&) = delete;
  StackMark& operator=(const StackMark&) = delete;
  size_t begin() const { return begin_; }

 private:
  std::vector<T>& stack_;
  size_t begin_;
};

// Stable by sortingOrder, without the buffer std::stable_sort would allocate; a handful of canvases.
void SortByOrder(std::vector<Canvas*>& v, size_t begin) {
  // Insertion sort of the part from `begin` on; entries below belong to outer callers. The strict
  // comparison keeps equal orders in place: 2, 0, 2, 1 becomes 0, 1, 2, 2.
  for (size_t i = begin + 1; i < v.size(); ++i) {
    Canvas* c = v[i];
    size_t j = i;
    for (; j > begin && c->sortingOrder < v[j - 1]->sortingOrder; --j) v[j] = v[j - 1];
    v[j] = c;
  }
}

// A disabled handler does not count, so the press passes on to an ancestor.
bool HasHandler(SceneObject& obj) {
  for (auto& c : obj.components())
    if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

}  // namespace

// Calls f on each of obj's components as they were before the first call: hooks may add or
// destroy components.
template <class F>
void UiSystem::ForEachComponent(SceneObject& obj, F&& f) {
  StackMark mark(componentStack_);
  for (auto& c : obj.components()) componentStack_.push_back(c.get());
  const size_t end = componentStack_.size();
  for (size_t i = mark.begin(); i < end; ++i) f(componentStack_[i]);
}

// Pre-order over the active objects of a canvas, with the group state of each object.
template <class F>
void UiSystem::Walk(SceneObject& obj, const GroupState& above, F&& visit) {
  if (!obj.activeInHierarchy()) return;
  GroupState here = above.Below(obj);
  visit(obj, here);
  StackMark mark(childStack_);
  // Copied after the visit, so children the visit adds are walked in the same pass, while changes
  // made during the recursion do not disturb the loop.
  const std::vector<Transform*>& kids = obj.transform().children();
  childStack_.insert(childStack_.end(), kids.begin(), kids.end());
  const size_t end = childStack_.size();
  for (size_t i = mark.begin(); i < end; ++i) Walk(childStack_[i]->gameObject(), here, visit);
}

// Parents come before children, since a child is placed within its parent's finished rect. An
// object without a RectTransform hands down no rect, and its children are placed in a default one.
void UiSystem::LayoutTree(SceneObject& obj, const RectF* parentRect) {
  if (!obj.activeInHierarchy()) return;
  RectTransform* rt = obj.GetComponent<RectTransform>();
  Canvas* canvas = rt ? rt->ownCanvas() : nullptr;
  // A root canvas is left out: UpdateLayout has already called UpdateRoot on it.
  if (rt && !(canvas && canvas->isRootCanvas())) rt->Place(parentRect ? *parentRect : RectF{});
  if (rt) {
    StackMark groups(layoutStack_);
    obj.GetComponents(layoutStack_);
    const size_t end = layoutStack_.size();
    // Groups arrange the children before the recursion below places them.
    for (size_t i = groups.begin(); i < end; ++i)
      if (LayoutGroup* g = layoutStack_[i]; g->enabled()) g->Arrange(rt->rect_);
  }
  RectF mine = rt ? rt->rect_ : RectF{};
  StackMark mark(childStack_);
  const std::vector<Transform*>& kids = obj.transform().children();
  childStack_.insert(childStack_.end(), kids.begin(), kids.end());
  const size_t end = childStack_.size();
  for (size_t i = mark.begin(); i < end; ++i) LayoutTree(childStack_[i]->gameObject(), rt ? &mine : nullptr);
}

UiSystem::UiSystem(RenderBackend* backend) : backend_(backend) {
  g_instance = this;
  // The scratch stacks start with room for a full screen's tree, so early frames do not grow them.
  canvasStack_.reserve(16);
  childStack_.reserve(256);
  componentStack_.reserve(256);
  layoutStack_.reserve(32);
  hitStack_.reserve(32);
  presses_.reserve(4);
  events_.reserve(16);
}

UiSystem::~UiSystem() {
  if (g_instance == this) g_instance = nullptr;
  // The engine may already be gone at shutdown.
  if (Engine::Exists()) Engine::Get().RemoveSystem(this);
}

UiSystem* UiSystem::Instance() { return g_instance; }

std::vector<Canvas*> UiSystem::Canvases() const {
  std::vector<Canvas*> out;
  Canvas::AppendAll(out);
  std::erase_if(out, [](Canvas* c) { return !(c->isActiveAndEnabled() && c->isRootCanvas()); });
  SortByOrder(out, 0);
  return out;
}

// Appends the active root canvases, lowest sortingOrder first, and returns the index of the first.
// The caller needs a StackMark on canvasStack_ to take them off again.
size_t UiSystem::PushCanvases() {
  const size_t begin = canvasStack_.size();
  Canvas::AppendAll(canvasStack_);
  auto first = canvasStack_.begin() + static_cast<std::ptrdiff_t>(begin);
  canvasStack_.erase(std::remove_if(first, canvasStack_.end(),
                                    [](Canvas* c) { return !(c->isActiveAndEnabled() && c->isRootCanvas()); }),
                     canvasStack_.end());
  SortByOrder(canvasStack_, begin);
  return begin;
}

void UiSystem::UpdateLayout() {
  StackMark mark(canvasStack_);
  PushCanvases();
  const size_t end = canvasStack_.size();
  for (size_t i = mark.begin(); i < end; ++i) {
    Canvas* c = canvasStack_[i];
    c->UpdateRoot();
    LayoutTree(c->gameObject(), nullptr);
  }
}

void UiSystem::ProcessInput() {
  // Handlers may queue more input; route what this frame holds.
  StackMark mark(events_);
  const std::vector<PointerEvent>& queued = Input::FrameEvents();
  events_.insert(events_.end(), queued.begin(), queued.end());
  const size_t end = events_.size();
  for (size_t i = mark.begin(); i < end; ++i) {
    // A copy, because a handler that re-enters ProcessInput can grow events_ and move its storage.
    const PointerEvent e = events_[i];
    HandlePointer(e);
  }
}

// The layout is updated even when drawing is off or there is no backend.
void UiSystem::Render(float) {
  UpdateLayout();
  if (drawOnRender && backend_) Draw(*backend_);
}

// Canvases go lowest order first and parents before children, so later graphics cover earlier
// ones.
void UiSystem::Draw(RenderBackend& backend) {
  StackMark mark(canvasStack_);
  PushCanvases();
  const size_t end = canvasStack_.size();
  for (size_t i = mark.begin(); i < end; ++i) {
    Walk(canvasStack_[i]->gameObject(), GroupState{}, [&](SceneObject& obj, const GroupState& g) {
      // Buttons update before the object's graphics draw, so a changed look shows in the same
      // frame, and before the alpha test, so invisible buttons keep up too.
      ForEachComponent(obj, [](Component* comp) {
        if (!comp->isActiveAndEnabled()) return;
        if (auto* b = dynamic_cast<Button*>(comp)) b->UpdateVisual();
      });
      // Skips this object's graphics only; Walk still goes on to its children.
      if (!(g.alpha > 0.0f)) return;
      ForEachComponent(obj, [&](Component* comp) {
        auto* graphic = dynamic_cast<Graphic*>(comp);
        if (graphic && graphic->isActiveAndEnabled()) graphic->Draw(backend, g.alpha);
      });
    });
  }
}

std::vector<UiSystem::Hit> UiSystem::RaycastAll(Vector2 position) {
  UpdateLayout();
  StackMark mark(hitStack_);
  PushHits(position);
  return std::vector<Hit>(hitStack_.begin() + static_cast<std::ptrdiff_t>(mark.begin()), hitStack_.end());
}

// Appends the hits at `position`, front first, and returns the index of the first. It does not
// update the layout, so callers do that beforehand, and they hold the mark on hitStack_.
size_t UiSystem::PushHits(Vector2 position) {
  const size_t hitsBegin = hitStack_.size();
  StackMark mark(canvasStack_);
  PushCanvases();
  // Highest canvas first; within one, the last drawn first.
  for (size_t i = canvasStack_.size(); i-- > mark.begin();) {
    Canvas* canvas = canvasStack_[i];
    const size_t inCanvas = hitStack_.size();
    Walk(canvas->gameObject(), GroupState{}, [&](SceneObject& obj, const GroupState& g) {
      // Children are still visited and judged by their own group state.
      if (!g.blocksRaycasts) return;
      for (auto& comp : obj.components()) {
        auto* graphic = dynamic_cast<Graphic*>(comp.get());
        if (!graphic || !graphic->raycastTarget || !graphic->isActiveAndEnabled()) continue;
        if (graphic->Raycast(position)) hitStack_.push_back({graphic, &obj, canvas});
      }
    });
    // Walk finds hits in drawing order. If a canvas of order 0 gives A, B and one of order 5 gives
    // C, D, the result is D, C, B, A.
    std::reverse(hitStack_.begin() + static_cast<std::ptrdiff_t>(inCanvas), hitStack_.end());
  }
  return hitsBegin;
}

// Any raycast target counts, with or without a handler.
bool UiSystem::IsPointerOverUi(Vector2 position) {
  UpdateLayout();
  StackMark mark(hitStack_);
  PushHits(position);
  return hitStack_.size() > mark.begin();
}

SceneObject* UiSystem::PressTargetAt(Vector2 position) {
  UpdateLayout();
  StackMark mark(hitStack_);
  PushHits(position);
  return hitStack_.size() > mark.begin() ? PressTarget(&hitStack_[mark.begin()]) : nullptr;
}

// Climbs from the hit object to its canvas, both included, and takes the first with an active
// handler, so a label inside a button presses the button. With no handler on the way the hit
// object itself is the target; null means nothing was hit.
SceneObject* UiSystem::PressTarget(const Hit* top) {
  if (!top) return nullptr;
  SceneObject* hit = top->object;
  const Transform* stop = top->canvas ? &top->canvas->transform() : nullptr;
  for (Transform* t = &hit->transform(); t; t = t->parent()) {
    if (HasHandler(t->gameObject())) return &t->gameObject();
    if (t == stop) break;
  }
  return hit;
}

// The pointer goes into presses_ and holds only until that vector changes.
UiSystem::Press* UiSystem::FindPress(int id) {
  for (Press& p : presses_)
    if (p.id == id) return &p;
  return nullptr;
}

PointerEventData UiSystem::MakeData(const PointerEvent& e, const Press& p, SceneObject* hit) const {
  PointerEventData d;
  d.pointerId = e.id;
  d.fromMouse = e.fromMouse;
  d.position = e.position;
  // Movement since the pointer's last Down or Move: from (10, 0) to (14, 3) gives (4, 3).
  d.delta = e.position - p.lastPosition;
  d.pressPosition = p.pressPosition;
  d.pointerPress = p.target;
  d.hitObject = hit;
  return d;
}

// Down records a press and its target; Move, Up and Cancel then go to that target wherever the
// pointer is. Each event ends after one target, and the hit object is only passed along in the
// data.
void UiSystem::HandlePointer(const PointerEvent& e) {
  using Type = PointerEvent::Type;
  // A handler of the previous event may have opened or moved things.
  UpdateLayout();
  StackMark hits(hitStack_);
  PushHits(e.position);
  // Handlers may re-enter and grow the stack: keep the top hit by value.
  const bool anyHit = hitStack_.size() > hits.begin();
  const Hit top = anyHit ? hitStack_[hits.begin()] : Hit{};
  SceneObject* hit = top.object;
  auto release = [&](const PointerEvent& ev, bool allowClick) {
    Press* found = FindPress(ev.id);
    if (!found) return;
    // Copied and erased before any handler runs, so a handler that re-enters finds this press
    // already ended and may start another with the same id.
    Press p = *found;
    presses_.erase(presses_.begin() + (found - presses_.data()));
    SceneObject* target = p.target.get();
    if (!target) return;
    PointerEventData d = MakeData(ev, p, hit);
    ForEachComponent(*target, [&](Component* c) {
      if (c->isActiveAndEnabled()) c->OnPointerUp(d);
    });
    // The release's target is judged from before the up handlers ran.
    if (!allowClick || PressTarget(anyHit ? &top : nullptr) != target) return;
    // A click needs the release to resolve to the pressed object: sliding off a button cancels it,
    // moving between its children does not.
    ForEachComponent(*target, [&](Component* c) {
      if (auto* h = dynamic_cast<PointerHandler*>(c); h && c->isActiveAndEnabled()) h->OnPointerClick(d);
    });
  };

  switch (e.type) {
    case Type::Down: {
      if (FindPress(e.id)) release(e, false);  // a Down without an Up: the old press ends
      SceneObject* target = PressTarget(anyHit ? &top : nullptr);
      // Recorded even with a null target, so a pointer that went down beside the UI does not start
      // dragging what it later passes over.
      Press p{e.id, target, e.position, e.position};
      if (Press* again = FindPress(e.id)) *again = p;  // an up handler pressed with the same id
      else presses_.push_back(p);
      if (!target) return;
      PointerEventData d = MakeData(e, p, hit);
      ForEachComponent(*target, [&](Component* c) {
        if (c->isActiveAndEnabled()) c->OnPointerDown(d);
      });
      return;
    }
    case Type::Move: {
      Press* found = FindPress(e.id);
      if (!found) return;
      // Handlers may press or release and so move the presses: update before they run.
      PointerEventData d = MakeData(e, *found, hit);
      found->lastPosition = e.position;
      SceneObject* target = found->target.get();
      if (!target) return;
      // Dragging goes on after the pointer has left the target.
      ForEachComponent(*target, [&](Component* c) {
        if (auto* h = dynamic_cast<PointerHandler*>(c); h && c->isActiveAndEnabled()) h->OnDrag(d);
      });
      return;
    }
    case Type::Up:
      release(e, true);
      return;
    case Type::Cancel:
      // The target still gets its pointer-up, but no click.
      release(e, false);
      return;
  }
}

}  // namespace engine
