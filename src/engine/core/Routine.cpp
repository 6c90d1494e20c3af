/*
 * Runs coroutines from a table of reusable entries. Start takes over a coroutine and runs it at
 * once up to its first wait; each co_await then records in the entry what the routine waits for,
 * and the frame or fixed phase resumes it when that is met. Finish frees an entry and advances its
 * generation, so old handles stop matching. Routine code may start or stop other routines while it
 * runs, so entries are looked up again by index after a resume.
 */
#include "engine/core/Routine.hpp"

#include <cstdio>
#include <exception>

#include "engine/core/BlockPool.hpp"
#include "engine/core/Time.hpp"

namespace engine {

namespace {
RoutineScheduler* g_current = nullptr;
}

// Room for a busy scene's routines from the start, so the first ones of play do not grow the lists.
RoutineScheduler::RoutineScheduler() {
  entries_.reserve(256);
  free_.reserve(256);
}

RoutineScheduler& RoutineScheduler::Current() {
  static RoutineScheduler fallback;
  return g_current ? *g_current : fallback;
}
void RoutineScheduler::Bind(RoutineScheduler* s) { g_current = s; }

void* Routine::promise_type::operator new(std::size_t size) { return BlockPool::Allocate(size); }

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }

void Routine::promise_type::unhandled_exception() {
  // A routine that throws is a programming error; report it and end that routine only.
  try {
    // Rethrows the exception in flight so that its type can be told apart. Once this function
    // returns, the coroutine stands at its final suspend point, and Resume finishes it as if it
    // had returned.
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "routine ended by exception: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "routine ended by an unknown exception\n");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

void Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
  RoutineScheduler* s = parent.promise().scheduler;
  uint32_t pi = parent.promise().entry;
  // The owner is copied out and the entry looked up again afterwards, because Start runs the child
  // immediately and may grow entries_. If the child ends within Start, its handle is already
  // stale, so Ready lets the parent go on in the frame phase.
  Component* owner = s->entries_[pi].owner;
  RoutineHandle child = s->Start(owner, std::move(*this));
  auto& e = s->entries_[pi];
  e.wait = WaitKind::Child;
  e.child = child;
}

void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  h.promise().scheduler->Suspend(h.promise().entry, kind, amount, std::move(predicate));
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e.handle) e.handle.destroy();
}

// Records when the wait began as well as any deadline. Ready asks for a later frame too, so
// WaitSeconds{0} begun in frame 10 resumes in frame 11 at the earliest.
void RoutineScheduler::Suspend(uint32_t index, WaitKind kind, double amount, std::function<bool()> predicate) {
  Entry& e = entries_[index];
  e.wait = kind;
  e.predicate = std::move(predicate);
  switch (kind) {
    case WaitKind::NextFixedStep: e.since = Time::fixedStepCount(); break;
    case WaitKind::Seconds: e.deadline = Time::timeAsDouble() + amount; e.since = Time::frameCount(); break;
    case WaitKind::SecondsRealtime:
      e.deadline = Time::unscaledTimeAsDouble() + amount;
      e.since = Time::frameCount();
      break;
    default: e.since = Time::frameCount(); break;
  }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  // An empty Routine yields an invalid handle, which IsRunning reports as not running.
  if (!h) return {};
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[index];
  e.handle = h;
  e.owner = owner;
  e.wait = WaitKind::None;
  e.stopRequested = false;
  e.child = {};
  h.promise().scheduler = this;
  h.promise().entry = index;
  ++live_;
  // Taken before Resume, since a routine that ends without waiting advances the generation; the
  // caller then gets a handle that is already stale.
  RoutineHandle handle{index, e.generation};
  Resume(index);
  return handle;
}

void RoutineScheduler::Resume(uint32_t index) {
  entries_[index].running = true;
  // Cleared before resuming, so that only a co_await reached in this run sets a new wait. The
  // frame phase skips entries whose wait is None.
  entries_[index].wait = WaitKind::None;
  Routine::Handle h = entries_[index].handle;
  h.resume();
  // entries_ may have grown while the routine ran: index again.
  Entry& e = entries_[index];
  e.running = false;
  if (h.done() || e.stopRequested) Finish(index);
}

// Clears and releases the entry before destroying the coroutine, because destroying it runs the
// destructors of its locals, which may call back into the scheduler. They then find the old handle
// stale, and the entry reference is not used after that point.
void RoutineScheduler::Finish(uint32_t index) {
  Entry& e = entries_[index];
  if (!e.handle) return;
  Routine::Handle h = e.handle;
  e.handle = nullptr;
  e.owner = nullptr;
  e.predicate = nullptr;
  e.wait = WaitKind::None;
  ++e.generation;
  free_.push_back(index);
  --live_;
  h.destroy();
}

void RoutineScheduler::Stop(RoutineHandle h) {
  if (!IsRunning(h)) return;
  Entry& e = entries_[h.index];
  // A coroutine may not be destroyed while it is executing, so a routine that stops itself is only
  // marked here and Resume finishes it.
  if (e.running)
    e.stopRequested = true;  // destroyed once it suspends
  else
    Finish(h.index);
}

// Awaited children were started under the same owner, so they are stopped along with their
// parents.
void RoutineScheduler::StopAll(const Component* owner) {
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.handle && e.owner == owner) {
      if (e.running)
        e.stopRequested = true;
      else
        Finish(i);
    }
  }
}

// A routine with a requested stop already counts as ended, even before its entry is freed.
bool RoutineScheduler::IsRunning(RoutineHandle h) const {
  return h.valid() && h.index < entries_.size() && entries_[h.index].generation == h.generation &&
         entries_[h.index].handle && !entries_[h.index].stopRequested;
}

bool RoutineScheduler::Ready(const Entry& e, uint64_t frame, double gameTime, double realTime) const {
  switch (e.wait) {
    case WaitKind::NextFrame: return frame > e.since;
    case WaitKind::Seconds: return frame > e.since && gameTime >= e.deadline;
    case WaitKind::SecondsRealtime: return frame > e.since && realTime >= e.deadline;
    case WaitKind::Until: return e.predicate && e.predicate();
    case WaitKind::Child: return !IsRunning(e.child);
    default: return false;
  }
}

void RoutineScheduler::RunFramePhase(uint64_t frame, double gameTime, double realTime) {
  // Routines started during this phase wait for the next frame (their index may be below n, but
  // their wait began this frame, which Ready() refuses).
  size_t n = entries_.size();
  for (uint32_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (!e.handle || e.running || e.wait == WaitKind::NextFixedStep || e.wait == WaitKind::None) continue;
    if (Ready(e, frame, gameTime, realTime)) Resume(i);
  }
}

void RoutineScheduler::RunFixedPhase(uint64_t fixedStep) {
  size_t n = entries_.size();
  for (uint32_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    // With since at 5, the routine resumes when the step passed in is 6, not 5, so one that waits
    // again in a loop runs at most once per step.
    if (e.handle && !e.running && e.wait == WaitKind::NextFixedStep && fixedStep > e.since) Resume(i);
  }
}

}  // namespace engine
