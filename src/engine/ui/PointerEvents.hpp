#pragma once
// Callback lists for the pointer events of an object (the binding point of full-screen input
// areas and of handlers set up in code). Callbacks run in subscription order; a callback may add
// or remove callbacks, which takes effect from the next event.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/ui/PointerEventData.hpp"
#include "engine/ui/PointerHandler.hpp"
#include "engine/ui/RaiseCallbacks.hpp"

namespace engine {

class PointerEvents : public Component, public PointerHandler {
 public:
  ENGINE_COMPONENT(PointerEvents)
  using Callback = std::function<void(const PointerEventData&)>;

  std::vector<Callback> onPointerDown;
  std::vector<Callback> onPointerUp;
  std::vector<Callback> onPointerClick;
  std::vector<Callback> onDrag;

  void OnPointerDown(const PointerEventData& e) override { RaiseCallbacks(onPointerDown, e); }
  void OnPointerUp(const PointerEventData& e) override { RaiseCallbacks(onPointerUp, e); }
  void OnPointerClick(const PointerEventData& e) override { RaiseCallbacks(onPointerClick, e); }
  void OnDrag(const PointerEventData& e) override { RaiseCallbacks(onDrag, e); }
};

}  // namespace engine
