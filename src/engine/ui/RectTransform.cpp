/*
 * Computes UI boxes from anchors, pivot, offset and size, and keeps them in step with the
 * Transform. Setters store a value and call Refresh, which climbs to a root canvas or to the last
 * RectTransform in an unbroken parent chain, then runs Place on the way down, so a box is computed
 * from an up-to-date parent. Place records the position it wrote. Sync compares the Transform with
 * that record and adds an outside move to the anchored position, so it must run before that field
 * is read or replaced.
 */
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine {

RectTransform* RectTransform::Create(Scene& scene, std::string name, Transform* parent) {
  SceneObject* obj = scene.CreateObject(std::move(name), parent);
  return &Ensure(*obj);
}

RectTransform& RectTransform::Ensure(SceneObject& obj) {
  if (auto* rt = obj.GetComponent<RectTransform>()) return *rt;
  return *obj.AddComponent<RectTransform>();
}

// Looks at the direct parent only: a plain object in between ends the chain, and the box below it
// is placed as if it had no parent.
RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // The walk goes on to the scene root instead of stopping at the first hit, so the last canvas
  // found is the outermost.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
  return found;
}

void RectTransform::Sync() {
  if (!written_) return;
  Vector3 lp = transform().localPosition();
  Vector2 now{lp.x, lp.y};
  if (now == lastWritten_) return;
  anchoredPosition_ += now - lastWritten_;
  lastWritten_ = now;
}

// Example on one axis: parent from -100, 200 wide, anchors 0 and 1, pivot 0.5, sizeDelta -20,
// anchoredPosition 0. The anchors land at -100 and 100, the size is 180, the pivot goes to 0 and
// the rect starts at -90.
void RectTransform::Place(const RectF& parent) {
  Sync();
  Vector2 pmin = parent.min(), psize{parent.width, parent.height};
  Vector2 aMin = pmin + Vector2::Scale(psize, anchorMin_);
  Vector2 aMax = pmin + Vector2::Scale(psize, anchorMax_);
  Vector2 size = aMax - aMin + sizeDelta_;
  Vector2 pos = aMin + Vector2::Scale(aMax - aMin, pivot_) + anchoredPosition_;
  rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  Vector3 lp = transform().localPosition();
  if (lp.x != pos.x || lp.y != pos.y) transform().SetLocalPosition({pos.x, pos.y, lp.z});
  lastWritten_ = pos;
  written_ = true;
}

Canvas* RectTransform::ownCanvas() const { return canvas_.get(); }

void RectTransform::Refresh() {
  if (Canvas* c = canvas_.get(); c && c->isRootCanvas()) {
    c->UpdateRoot();
    return;
  }
  if (RectTransform* p = parentRect()) {
    p->Refresh();
    Place(p->rect_);
  } else {
    // An empty parent rect puts both anchors at the origin, so the size is sizeDelta_ and the
    // position is anchoredPosition_.
    Place(RectF{});
  }
}

Vector2 RectTransform::anchoredPosition() {
  Sync();
  return anchoredPosition_;
}

Vector2 RectTransform::offsetMin() {
  return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() {
  return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetAnchorMin(Vector2 v) {
  anchorMin_ = v;
  Refresh();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  anchorMax_ = v;
  Refresh();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  Refresh();
}
void RectTransform::SetPivot(Vector2 v) {
  pivot_ = v;
  Refresh();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  sizeDelta_ = v;
  Refresh();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  // Absorbs an earlier Transform move first; otherwise the Sync inside Place would add it on top
  // of the new value.
  Sync();
  anchoredPosition_ = v;
  Refresh();
}

// Moves the lower-left corner and keeps the upper-right one. With pivot 0.5, size 100 and position
// 0, offsetMin goes from -50 to -30 by d = 20: the size becomes 80 and the position 10, so
// offsetMax is still 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 d = v - offsetMin();
  sizeDelta_ -= d;
  anchoredPosition_ += Vector2::Scale(d, Vector2::one() - pivot_);
  Refresh();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 d = v - offsetMax();
  sizeDelta_ += d;
  anchoredPosition_ += Vector2::Scale(d, pivot_);
  Refresh();
}

void RectTransform::Stretch(float inset) {
  Sync();
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {-2.0f * inset, -2.0f * inset};
  // offsetMin = (inset, inset), offsetMax = -(inset, inset).
  anchoredPosition_ = {inset * (1.0f - 2.0f * pivot_.x), inset * (1.0f - 2.0f * pivot_.y)};
  Refresh();
}

RectF RectTransform::rect() {
  Refresh();
  return rect_;
}

std::array<Vector2, 4> RectTransform::ScreenCorners() {
  Refresh();
  const RectF r = rect_;
  const Transform& t = transform();
  auto at = [&](float x, float y) {
    Vector3 p = t.TransformPoint({x, y, 0.0f});
    return Vector2{p.x, p.y};
  };
  return {at(r.x, r.y), at(r.x, r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.y)};
}

namespace {
RectF Bounds(const std::array<Vector2, 4>& c) {
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector2& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

RectF RectTransform::ScreenRect() { return Bounds(ScreenCorners()); }

RectF RectTransform::CanvasRect() {
  std::array<Vector2, 4> c = ScreenCorners();
  Canvas* canvas = rootCanvas();
  if (!canvas) return Bounds(c);
  // Ensure adds a RectTransform to the canvas object when it has none.
  RectTransform& root = RectTransform::Ensure(canvas->gameObject());
  RectF cr = root.rect();
  for (Vector2& p : c) {
    // The inverse transform undoes the canvas's scale and placement; subtracting cr.min() then
    // moves the origin from the canvas pivot to its lower-left corner.
    Vector3 local = canvas->transform().InverseTransformPoint({p.x, p.y, 0.0f});
    p = Vector2{local.x, local.y} - cr.min();
  }
  return Bounds(c);
}

void RectTransform::Fields(FieldVisitor& v) {
  v("anchorMin", anchorMin_);
  v("anchorMax", anchorMax_);
  v("pivot", pivot_);
  v("anchoredPosition", anchoredPosition_);
  v("sizeDelta", sizeDelta_);
}

}  // namespace engine
