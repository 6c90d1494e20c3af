/*
 * Turns the window size into a canvas scale and a size in canvas units, writes both into the
 * object's RectTransform and Transform, and keeps a registry of canvases. ScaleFor does the
 * arithmetic without changing state; UpdateRoot stores its result and derives the rect and the
 * pose from it. Awake links the canvas to its RectTransform and registers it before running the
 * first update.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {
namespace {
// Built on first use, so it does not depend on the order in which static objects are initialised.
// Entries whose canvas is gone stay until the next AppendAll.
std::vector<Ref<Canvas>>& Registry() {
  static std::vector<Ref<Canvas>> all;
  return all;
}
bool Near(const Vector3& a, const Vector3& b) {
  return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}
bool Usable(float v) { return std::isfinite(v) && v > 0.0f; }
}  // namespace

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

float Canvas::ScaleFor(Vector2 screen, float pixelScale) const {
  float s = 1.0f;
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
    s = (Usable(scaleFactor) ? scaleFactor : 1.0f) * (Usable(pixelScale) ? pixelScale : 1.0f);
  } else {
    Vector2 ref = referenceResolution;
    // The ratios and logarithms below need positive, finite inputs; a window with zero width or
    // height gets scale 1.
    if (!Usable(ref.x) || !Usable(ref.y) || !Usable(screen.x) || !Usable(screen.y)) return 1.0f;
    float match = Mathf::Clamp01(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.5f);
    // Blending logarithms makes opposite ratios cancel: twice the width and half the height at
    // match 0.5 give (1 - 1) / 2 = 0, so scale 1. A 2560x720 window against 1280x720 gives logs 1
    // and 0, so 2^0.5, about 1.41.
    float logW = std::log2(screen.x / ref.x), logH = std::log2(screen.y / ref.y);
    s = std::exp2(Mathf::LerpUnclamped(logW, logH, match));
  }
  return Usable(s) ? s : 1.0f;
}

void Canvas::UpdateRoot() {
  Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  scale_ = ScaleFor(screen, Screen::pixelScale());
  // ScaleFor returns a positive, finite number on each path, so this never divides by zero.
  size_ = screen / scale_;

  RectTransform& rt = RectTransform::Ensure(gameObject());
  rt.anchorMin_ = rt.anchorMax_ = rt.pivot_ = {0.5f, 0.5f};
  rt.anchoredPosition_ = {};
  rt.sizeDelta_ = size_;
  rt.rect_ = {-size_.x * 0.5f, -size_.y * 0.5f, size_.x, size_.y};
  rt.written_ = false;

  // World pose: window centre, pixels per unit as scale, unrotated.
  Transform& t = transform();
  Vector3 centre{screen.x * 0.5f, screen.y * 0.5f, 0.0f};
  Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3::one();
  // Divides out the parent's scale so that the world scale comes to scale_: 2 under a parent
  // scaled by 4 needs a local 0.5. A parent scale near zero is left out of the division.
  auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
  Vector3 localScale{div(scale_, parentScale.x), div(scale_, parentScale.y), div(1.0f, parentScale.z)};
  // The setters run only on a real difference, so a repeated update for the same window leaves the
  // Transform alone.
  if (!Near(t.position(), centre)) t.SetPosition(centre);
  if (t.rotation() != Quaternion::identity()) t.SetRotation(Quaternion::identity());
  if (!Near(t.localScale(), localScale)) t.SetLocalScale(localScale);
}

void Canvas::Awake() {
  RectTransform::Ensure(gameObject()).canvas_ = this;
  Registry().emplace_back(this);
  UpdateRoot();
}

std::vector<Canvas*> Canvas::All() {
  std::vector<Canvas*> out;
  out.reserve(Registry().size());
  AppendAll(out);
  return out;
}

void Canvas::AppendAll(std::vector<Canvas*>& out) {
  auto& reg = Registry();
  // remove_if keeps the survivors in order, which the creation order promised to callers relies
  // on.
  reg.erase(std::remove_if(reg.begin(), reg.end(), [](const Ref<Canvas>& r) { return !r; }), reg.end());
  for (const Ref<Canvas>& r : reg) out.push_back(r.get());
}

void Canvas::Fields(FieldVisitor& v) {
  v("scaleMode", scaleMode);
  v("scaleFactor", scaleFactor);
  v("referenceResolution", referenceResolution);
  v("matchWidthOrHeight", matchWidthOrHeight);
  v("sortingOrder", sortingOrder);
}

}  // namespace engine
