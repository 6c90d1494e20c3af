#pragma once
// Routines: C++20 coroutines that resume over frames. A routine is started on a component,
// owned by it, and ends when it returns, is stopped, or its object is deactivated or destroyed.
//   Routine IBlink() { for (;;) { Toggle(); co_await WaitSeconds{0.5f}; } }
//   StartRoutine(IBlink());
// Awaitables: NextFrame, NextFixedStep, WaitSeconds (scaled), WaitSecondsRealtime, WaitUntil,
// WaitWhile, and another Routine (runs it and waits for its end).
#include "engine/core/Cpp20.hpp"
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Component;
class RoutineScheduler;

enum class WaitKind : uint8_t { None, NextFrame, NextFixedStep, Seconds, SecondsRealtime, Until, Child };

struct RoutineHandle {
  uint32_t index = 0xFFFFFFFFu;
  uint32_t generation = 0;
  bool valid() const { return index != 0xFFFFFFFFu; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    uint32_t entry = 0;
    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames come from size-class free lists, so steady routine use does not hit the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();
  /// Hands the coroutine over to the scheduler.
  Handle Release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

  // Awaiting a Routine starts it under the same owner and waits until it ends.
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<promise_type> parent);
  void await_resume() const noexcept {}

 private:
  Handle h_ = nullptr;
};

namespace detail {
struct WaitAwaiter {
  explicit WaitAwaiter(WaitKind k, double a = 0, std::function<bool()> p = {})
      : kind(k), amount(a), predicate(std::move(p)) {}
  WaitKind kind;
  double amount = 0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame : detail::WaitAwaiter {
  NextFrame() : WaitAwaiter(WaitKind::NextFrame) {}
};
struct NextFixedStep : detail::WaitAwaiter {
  NextFixedStep() : WaitAwaiter(WaitKind::NextFixedStep) {}
};
/// Waits in scaled game time; resumes on the first frame at or after the deadline.
struct WaitSeconds : detail::WaitAwaiter {
  explicit WaitSeconds(float s) : WaitAwaiter(WaitKind::Seconds, s) {}
};
/// Waits in unscaled (real) time.
struct WaitSecondsRealtime : detail::WaitAwaiter {
  explicit WaitSecondsRealtime(float s) : WaitAwaiter(WaitKind::SecondsRealtime, s) {}
};
/// Checks the condition once per frame, in the routine phase.
struct WaitUntil : detail::WaitAwaiter {
  explicit WaitUntil(std::function<bool()> p) : WaitAwaiter(WaitKind::Until, 0, std::move(p)) {}
};
struct WaitWhile : detail::WaitAwaiter {
  explicit WaitWhile(std::function<bool()> p)
      : WaitAwaiter(WaitKind::Until, 0, [q = std::move(p)] { return !q(); }) {}
};

/// Owns and resumes every routine of an engine.
class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle h);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineHandle h) const;
  size_t Count() const { return live_; }

  /// Resumes routines waiting for a frame, for seconds or for a condition (frame phase).
  void RunFramePhase(uint64_t frame, double gameTime, double realTime);
  /// Resumes routines waiting for a fixed step.
  void RunFixedPhase(uint64_t fixedStep);

  static RoutineScheduler& Current();
  static void Bind(RoutineScheduler* s);

 private:
  friend struct detail::WaitAwaiter;
  friend class Routine;
  struct Entry {
    Routine::Handle handle = nullptr;
    Component* owner = nullptr;
    uint32_t generation = 1;
    WaitKind wait = WaitKind::None;
    double deadline = 0;
    uint64_t since = 0;  // frame or fixed step at which the wait began
    std::function<bool()> predicate;
    RoutineHandle child;
    bool running = false;
    bool stopRequested = false;
  };
  void Resume(uint32_t index);
  void Finish(uint32_t index);
  bool Ready(const Entry& e, uint64_t frame, double gameTime, double realTime) const;
  void Suspend(uint32_t index, WaitKind kind, double amount, std::function<bool()> predicate);

  std::vector<Entry> entries_;
  std::vector<uint32_t> free_;
  size_t live_ = 0;
};

}  // namespace engine
