#pragma once
// A multicast callback list: subscribers run synchronously in subscription order. Raising with
// no subscriber does nothing. A callback may add or remove subscribers while the event is being
// raised: removed ones are skipped from then on, added ones first run on the next raise.
#include <cstdint>
#include <functional>
#include <deque>
#include <utility>

namespace game {

template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;
  /// Identifies one subscription; 0 is never handed out.
  using Handle = uint32_t;

  Handle Add(Callback fn) {
    if (!fn) return 0;
    Handle h = ++lastHandle_;
    entries_.push_back({h, std::move(fn)});
    return h;
  }
  /// False when the handle is not (or no longer) subscribed.
  bool Remove(Handle h) {
    for (auto& e : entries_) {
      if (e.handle == h && h != 0) {
        e.handle = 0;  // the slot (and its callback, which may be running) goes at Compact
        Compact();
        return true;
      }
    }
    return false;
  }
  void Clear() {
    for (auto& e : entries_) e.handle = 0;
    Compact();
  }
  bool empty() const {
    for (const auto& e : entries_)
      if (e.handle != 0) return false;
    return true;
  }
  size_t count() const {
    size_t n = 0;
    for (const auto& e : entries_) n += e.handle != 0;
    return n;
  }

  void Invoke(Args... args) {
    ++raising_;
    // A deque keeps entries in place while callbacks append; removed entries are only
    // erased after the outermost raise, so the running callback is never destroyed.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
      if (entries_[i].handle != 0) entries_[i].fn(args...);
    }
    --raising_;
    Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    Handle handle;
    Callback fn;
  };
  void Compact() {
    if (raising_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.handle == 0; });
  }
  std::deque<Entry> entries_;
  Handle lastHandle_ = 0;
  int raising_ = 0;
};

}  // namespace game
