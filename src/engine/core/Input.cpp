/*
 * Collects input between frames and applies it in BeginFrame to one shared State, which the
 * getters read. BeginFrame drops touches that ended last frame, clears the one-frame flags, then
 * applies hover, pointer events and keys, in that order. Whatever is queued afterwards stays
 * invisible to the getters until the next BeginFrame. Nothing locks the State, so queueing and
 * reading belong on one thread.
 */
#include "engine/core/Input.hpp"

#include <algorithm>

namespace engine {

namespace {
struct State {
  // Room for a busy frame of presses, so the first ones in play allocate nothing.
  State() {
    queued.reserve(16);
    frame.reserve(16);
    touches.reserve(10);
  }
  std::vector<PointerEvent> queued, frame;
  std::vector<KeyEvent> queuedKeys;
  std::vector<Touch> touches;
  std::vector<int> keysHeld, keysDown, keysUp;
  bool mouseHeld = false, mouseDown = false, mouseUp = false;
  Vector2 mouse;
  bool hasQueuedMouse = false;
  Vector2 queuedMouse;
};
State& S() {
  static State s;
  return s;
}
// The pointer can go stale once touches grows or is erased from, so it must not be kept.
Touch* FindTouch(int id) {
  for (auto& t : S().touches)
    if (t.fingerId == id) return &t;
  return nullptr;
}
bool Has(const std::vector<int>& v, int k) { return std::find(v.begin(), v.end(), k) != v.end(); }
}  // namespace

void Input::QueuePointer(const PointerEvent& e) { S().queued.push_back(e); }
void Input::QueueKey(const KeyEvent& e) { S().queuedKeys.push_back(e); }
void Input::QueueMouseMove(Vector2 p) {
  S().hasQueuedMouse = true;
  S().queuedMouse = p;
}

void Input::CancelAll() {
  auto& s = S();
  // Touches that ended this frame stay listed until the next BeginFrame; they are already
  // released, so they get no Cancel.
  for (const auto& t : s.touches)
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
      s.queued.push_back({PointerEvent::Type::Cancel, t.fingerId, t.position, t.fingerId == 0});
  for (int k : s.keysHeld) s.queuedKeys.push_back({k, false});
}

Input::Pending Input::PendingEvents() {
  const auto& s = S();
  // Both vectors are references to the live queues, which BeginFrame empties, so a caller that
  // keeps events must copy them first.
  return {s.queued, s.queuedKeys, s.hasQueuedMouse, s.queuedMouse};
}

void Input::BeginFrame() {
  auto& s = S();
  s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                 [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                  s.touches.end());
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  s.mouseDown = s.mouseUp = false;
  s.keysDown.clear();
  s.keysUp.clear();
  s.frame.clear();
  if (s.hasQueuedMouse) {
    s.mouse = s.queuedMouse;
    s.hasQueuedMouse = false;
  }
  for (const PointerEvent& e : s.queued) {
    if (e.fromMouse) {
      s.mouse = e.position;
      if (e.type == PointerEvent::Type::Down) { s.mouseHeld = true; s.mouseDown = true; }
      if (e.type == PointerEvent::Type::Up || e.type == PointerEvent::Type::Cancel) {
        // A press and release in one frame leave mouseDown and mouseUp both true and mouseHeld
        // false.
        if (s.mouseHeld) s.mouseUp = true;
        s.mouseHeld = false;
      }
      if (!mouseCountsAsTouch) {
        s.frame.push_back(e);
        continue;
      }
    }
    Touch* t = FindTouch(e.id);
    switch (e.type) {
      case PointerEvent::Type::Down:
        if (t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)) {
          // Released and pressed again within one frame (a fast double click): the new press wins.
          *t = {e.id, e.position, {}, TouchPhase::Began};
          // FrameEvents still gets both the earlier Up and this Down.
          break;
        }
        if (t) continue;  // a second press of a held pointer is noise
        s.touches.push_back({e.id, e.position, {}, TouchPhase::Began});
        break;
      case PointerEvent::Type::Move:
        if (!t) {
          if (e.fromMouse) s.mouse = e.position;
          continue;  // hover
        }
        // Sums the frame's moves: x going 10, 14, 20 gives 4 + 6 = 10.
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        // A touch that began this frame keeps Began even if it also moved.
        if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
        break;
      case PointerEvent::Type::Up:
      case PointerEvent::Type::Cancel:
        if (!t) continue;
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        // A tap that fits in one frame shows Ended and never Began; its Down remains in
        // FrameEvents.
        t->phase = e.type == PointerEvent::Type::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        break;
    }
    s.frame.push_back(e);
  }
  s.queued.clear();
  for (const KeyEvent& k : s.queuedKeys) {
    // Repeated downs of a held key are dropped, so holding it does not set GetKeyDown again.
    if (k.down && !Has(s.keysHeld, k.key)) {
      s.keysHeld.push_back(k.key);
      s.keysDown.push_back(k.key);
    } else if (!k.down && Has(s.keysHeld, k.key)) {
      s.keysHeld.erase(std::find(s.keysHeld.begin(), s.keysHeld.end(), k.key));
      s.keysUp.push_back(k.key);
    }
  }
  s.queuedKeys.clear();
}

// mouseCountsAsTouch lives outside State and keeps its value.
void Input::Reset() { S() = State{}; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int i) {
  auto& t = S().touches;
  // The fallback Touch has phase Began, so callers should check touchCount, not the phase.
  return i >= 0 && i < static_cast<int>(t.size()) ? t[i] : Touch{};
}
Vector2 Input::mousePosition() { return S().mouse; }
bool Input::GetMouseButton(int b) { return b == 0 && S().mouseHeld; }
bool Input::GetMouseButtonDown(int b) { return b == 0 && S().mouseDown; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && S().mouseUp; }
bool Input::GetKey(int k) { return Has(S().keysHeld, k); }
bool Input::GetKeyDown(int k) { return Has(S().keysDown, k); }
bool Input::GetKeyUp(int k) { return Has(S().keysUp, k); }
const std::vector<PointerEvent>& Input::FrameEvents() { return S().frame; }

}  // namespace engine
