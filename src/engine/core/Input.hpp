#pragma once
// Input state for the frame. Events are queued by the app (from SDL) or by a test script and
// applied at the start of the frame. Positions are screen pixels, origin bottom-left, y up.
// The left mouse button counts as one touch (finger 0) unless mouseCountsAsTouch is off.
#include <vector>

#include "engine/core/Vector.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

struct PointerEvent {
  enum class Type { Down, Move, Up, Cancel };
  Type type = Type::Down;
  /// Finger id for touches (0 is the mouse as a touch); events of one pointer share it.
  int id = 0;
  Vector2 position;
  bool fromMouse = false;
};

struct KeyEvent {
  int key = 0;  // SDL keycode
  bool down = true;
};

class Input {
 public:
  static void QueuePointer(const PointerEvent& e);
  static void QueueKey(const KeyEvent& e);
  /// Mouse motion without a press (hover); updates mousePosition only.
  static void QueueMouseMove(Vector2 position);
  /// Releases every held pointer (focus loss); delivered as Cancel events next frame.
  static void CancelAll();

  /// What the next BeginFrame will apply, from every source (a recorder reads it just before
  /// the frame). Pointer and key events keep their own order; the hover position, when there
  /// is one, applies before the pointer events.
  struct Pending {
    const std::vector<PointerEvent>& pointers;
    const std::vector<KeyEvent>& keys;
    bool hasMouseMove;
    Vector2 mouseMove;
  };
  static Pending PendingEvents();

  static int touchCount();
  static Touch GetTouch(int index);
  static Vector2 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetKey(int key);
  static bool GetKeyDown(int key);
  static bool GetKeyUp(int key);
  /// Pointer events applied this frame, in arrival order (the UI routes them).
  static const std::vector<PointerEvent>& FrameEvents();

  static inline bool mouseCountsAsTouch = true;

  /// Applies the queued events (engine, step 1).
  static void BeginFrame();
  static void Reset();
};

class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  /// Window points per pixel are 1 / pixelScale (high-DPI displays have pixelScale 2).
  static float pixelScale() { return pixelScale_; }
  static void SetSize(int w, int h, float pixelScale = 1.0f) {
    width_ = w > 0 ? w : 1;
    height_ = h > 0 ? h : 1;
    pixelScale_ = pixelScale > 0 ? pixelScale : 1.0f;
  }

 private:
  static inline int width_ = 1280, height_ = 720;
  static inline float pixelScale_ = 1.0f;
};

}  // namespace engine
