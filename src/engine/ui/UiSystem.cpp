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

UiSystem* g_instance = nullptr;

// Pre-order over the active objects of a canvas, with the group state of each object.
template <class F>
void Walk(SceneObject& obj, const GroupState& above, F&& visit) {
  if (!obj.activeInHierarchy()) return;
  GroupState here = above.Below(obj);
  visit(obj, here);
  std::vector<Transform*> kids = obj.transform().children();
  for (Transform* t : kids) Walk(t->gameObject(), here, visit);
}

}  // namespace

void UiSystem::LayoutTree(SceneObject& obj, const RectF* parentRect) {
  if (!obj.activeInHierarchy()) return;
  RectTransform* rt = obj.GetComponent<RectTransform>();
  Canvas* canvas = rt ? rt->ownCanvas() : nullptr;
  if (rt && !(canvas && canvas->isRootCanvas())) rt->Place(parentRect ? *parentRect : RectF{});
  if (rt) {
    std::vector<LayoutGroup*> groups;
    obj.GetComponents(groups);
    for (LayoutGroup* g : groups)
      if (g->enabled()) g->Arrange(rt->rect_);
  }
  RectF mine = rt ? rt->rect_ : RectF{};
  std::vector<Transform*> kids = obj.transform().children();
  for (Transform* t : kids) LayoutTree(t->gameObject(), rt ? &mine : nullptr);
}

namespace {

// Components of obj as a snapshot: hooks may add or destroy components.
std::vector<Component*> Snapshot(SceneObject& obj) {
  std::vector<Component*> out;
  for (auto& c : obj.components()) out.push_back(c.get());
  return out;
}

bool HasHandler(SceneObject& obj) {
  for (auto& c : obj.components())
    if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

}  // namespace

UiSystem::UiSystem(RenderBackend* backend) : backend_(backend) { g_instance = this; }

UiSystem::~UiSystem() {
  if (g_instance == this) g_instance = nullptr;
  if (Engine::Exists()) Engine::Get().RemoveSystem(this);
}

UiSystem* UiSystem::Instance() { return g_instance; }

std::vector<Canvas*> UiSystem::Canvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : Canvas::All())
    if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void UiSystem::UpdateLayout() {
  for (Canvas* c : Canvases()) {
    c->UpdateRoot();
    LayoutTree(c->gameObject(), nullptr);
  }
}

void UiSystem::ProcessInput() {
  // Handlers may queue more input; route what this frame holds.
  std::vector<PointerEvent> events = Input::FrameEvents();
  for (const PointerEvent& e : events) HandlePointer(e);
}

void UiSystem::Render(float) {
  UpdateLayout();
  if (drawOnRender && backend_) Draw(*backend_);
}

void UiSystem::Draw(RenderBackend& backend) {
  for (Canvas* c : Canvases()) {
    Walk(c->gameObject(), GroupState{}, [&](SceneObject& obj, const GroupState& g) {
      for (Component* comp : Snapshot(obj)) {
        if (!comp->isActiveAndEnabled()) continue;
        if (auto* b = dynamic_cast<Button*>(comp)) b->UpdateVisual();
      }
      if (!(g.alpha > 0.0f)) return;
      for (Component* comp : Snapshot(obj)) {
        auto* graphic = dynamic_cast<Graphic*>(comp);
        if (graphic && graphic->isActiveAndEnabled()) graphic->Draw(backend, g.alpha);
      }
    });
  }
}

std::vector<UiSystem::Hit> UiSystem::RaycastAll(Vector2 position) {
  UpdateLayout();
  return Raycast(position);
}

std::vector<UiSystem::Hit> UiSystem::Raycast(Vector2 position) const {
  std::vector<Hit> hits;
  std::vector<Canvas*> canvases = Canvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* canvas = *it;
    std::vector<Hit> inCanvas;
    Walk(canvas->gameObject(), GroupState{}, [&](SceneObject& obj, const GroupState& g) {
      if (!g.blocksRaycasts) return;
      for (auto& comp : obj.components()) {
        auto* graphic = dynamic_cast<Graphic*>(comp.get());
        if (!graphic || !graphic->raycastTarget || !graphic->isActiveAndEnabled()) continue;
        if (graphic->Raycast(position)) inCanvas.push_back({graphic, &obj, canvas});
      }
    });
    hits.insert(hits.end(), inCanvas.rbegin(), inCanvas.rend());
  }
  return hits;
}

bool UiSystem::IsPointerOverUi(Vector2 position) { return !RaycastAll(position).empty(); }

SceneObject* UiSystem::PressTargetAt(Vector2 position) { return PressTarget(RaycastAll(position)); }

SceneObject* UiSystem::PressTarget(const std::vector<Hit>& hits) {
  if (hits.empty()) return nullptr;
  SceneObject* hit = hits.front().object;
  const Transform* stop = hits.front().canvas ? &hits.front().canvas->transform() : nullptr;
  for (Transform* t = &hit->transform(); t; t = t->parent()) {
    if (HasHandler(t->gameObject())) return &t->gameObject();
    if (t == stop) break;
  }
  return hit;
}

PointerEventData UiSystem::MakeData(const PointerEvent& e, const Press& p, SceneObject* hit) const {
  PointerEventData d;
  d.pointerId = e.id;
  d.fromMouse = e.fromMouse;
  d.position = e.position;
  d.delta = e.position - p.lastPosition;
  d.pressPosition = p.pressPosition;
  d.pointerPress = p.target;
  d.hitObject = hit;
  return d;
}

void UiSystem::HandlePointer(const PointerEvent& e) {
  using Type = PointerEvent::Type;
  // A handler of the previous event may have opened or moved things.
  UpdateLayout();
  const std::vector<Hit> hits = Raycast(e.position);
  SceneObject* hit = hits.empty() ? nullptr : hits.front().object;
  auto release = [&](const PointerEvent& ev, bool allowClick) {
    auto it = presses_.find(ev.id);
    if (it == presses_.end()) return;
    Press p = it->second;
    presses_.erase(it);
    SceneObject* target = p.target.get();
    if (!target) return;
    PointerEventData d = MakeData(ev, p, hit);
    for (Component* c : Snapshot(*target))
      if (c->isActiveAndEnabled()) c->OnPointerUp(d);
    // The release's target is judged from before the up handlers ran.
    if (!allowClick || PressTarget(hits) != target) return;
    for (Component* c : Snapshot(*target))
      if (auto* h = dynamic_cast<PointerHandler*>(c); h && c->isActiveAndEnabled()) h->OnPointerClick(d);
  };

  switch (e.type) {
    case Type::Down: {
      if (presses_.count(e.id)) release(e, false);  // a Down without an Up: the old press ends
      SceneObject* target = PressTarget(hits);
      Press p{target, e.position, e.position};
      presses_[e.id] = p;
      if (!target) return;
      PointerEventData d = MakeData(e, p, hit);
      for (Component* c : Snapshot(*target))
        if (c->isActiveAndEnabled()) c->OnPointerDown(d);
      return;
    }
    case Type::Move: {
      auto it = presses_.find(e.id);
      if (it == presses_.end()) return;
      Press& p = it->second;
      SceneObject* target = p.target.get();
      PointerEventData d = MakeData(e, p, hit);
      p.lastPosition = e.position;
      if (!target) return;
      for (Component* c : Snapshot(*target))
        if (auto* h = dynamic_cast<PointerHandler*>(c); h && c->isActiveAndEnabled()) h->OnDrag(d);
      return;
    }
    case Type::Up:
      release(e, true);
      return;
    case Type::Cancel:
      release(e, false);
      return;
  }
}

}  // namespace engine
