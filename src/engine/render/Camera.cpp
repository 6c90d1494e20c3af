/*
 * Keeps the enabled cameras in one shared list sorted by creation number, and turns a camera's
 * transform, lens fields and a pixel size into a CameraView. Enabling inserts a camera, disabling
 * or destroying it removes it, and main() chooses from the same list.
 */
#include "engine/render/Camera.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/RenderScenes.hpp"

namespace engine {
namespace {
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}
std::uint64_t g_nextCamera = 0;
}  // namespace

Camera::Camera() : creationIndex_(g_nextCamera++) {}

// The erase finds nothing when OnDisable has already taken the camera out, so both may run.
Camera::~Camera() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Camera::Fields(FieldVisitor& v) {
  v("fieldOfView", fieldOfView);
  v("nearClipPlane", nearClipPlane);
  v("farClipPlane", farClipPlane);
  v("clearFlags", clearFlags);
  v("backgroundColor", backgroundColor);
  v("skyTop", skyTop);
  v("skyBottom", skyBottom);
  v("cullingMask", cullingMask);
}

void Camera::OnEnable() {
  auto& list = Enabled();
  if (std::find(list.begin(), list.end(), this) != list.end()) return;
  // Inserting by creation number puts a re-enabled camera back in its old place: with 0 and 2
  // listed, 1 goes between them. main() depends on this order to prefer the earliest.
  auto at = std::lower_bound(list.begin(), list.end(), this,
                             [](const Camera* a, const Camera* b) { return a->creationIndex_ < b->creationIndex_; });
  list.insert(at, this);
}

void Camera::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : Enabled()) {
    if (!InDrawnScene(c->gameObject())) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    // Only a fallback: the loop goes on because a later camera may carry the tag.
    if (!first) first = c;
  }
  return first;
}

float Camera::aspect() const {
  return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

CameraView Camera::View() const {
  return View(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

CameraView Camera::View(float widthPixels, float heightPixels) const {
  const Transform& t = transform();
  return CameraView(t.position(), t.rotation(), fieldOfView, nearClipPlane, farClipPlane, widthPixels, heightPixels);
}

}  // namespace engine
