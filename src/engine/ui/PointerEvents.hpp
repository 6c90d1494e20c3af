#pragma once
// Callback lists for the pointer events of an object (the binding point of full-screen input
// areas and of handlers set up in code). Callbacks run in subscription order; a callback may add
// or remove callbacks, which takes effect from the next event.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/ui/PointerEventData.hpp"
#include "engine/ui/PointerHandler.hpp"

namespace engine {

class PointerEvents : public Component, public PointerHandler {
 public:
  ENGINE_COMPONENT(PointerEvents)
  using Callback = std::function<void(const PointerEventData&)>;

  std::vector<Callback> onPointerDown;
  std::vector<Callback> onPointerUp;
  std::vector<Callback> onPointerClick;
  std::vector<Callback> onDrag;

  void OnPointerDown(const PointerEventData& e) override { Raise(onPointerDown, e); }
  void OnPointerUp(const PointerEventData& e) override { Raise(onPointerUp, e); }
  void OnPointerClick(const PointerEventData& e) override { Raise(onPointerClick, e); }
  void OnDrag(const PointerEventData& e) override { Raise(onDrag, e); }

 private:
  static void Raise(const std::vector<Callback>& list, const PointerEventData& e) {
    if (list.empty()) return;
    std::vector<Callback> copy = list;
    for (auto& cb : copy)
      if (cb) cb(e);
  }
};

}  // namespace engine
