#pragma once
// Buttons of code-built and file-built screens are bound by their screen in Awake, since a
// callback cannot be written into a file.
#include <functional>

#include "engine/core/Ref.hpp"
#include "engine/ui/Button.hpp"

namespace game {

/// Adds `Handler` (a member function of Owner) to the button's clicks when the button exists; it
/// runs only while `owner` is alive. The handler is fixed at compile time, so the callback holds
/// only a handle, which std::function keeps inline: a click raises it without a heap block (a
/// member pointer held at run time would make the callable too big, a heap copy per press).
template <auto Handler, class Owner>
void BindClick(const engine::Ref<engine::Button>& button, Owner* owner) {
  if (!button) return;
  button->onClick.push_back([self = engine::Ref<Owner>(owner)] {
    if (Owner* o = self.get()) (o->*Handler)();
  });
}

}  // namespace game
