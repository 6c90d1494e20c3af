#pragma once
// Buttons of code-built and file-built screens are bound by their screen in Awake, since a
// callback cannot be written into a file.
#include <functional>

#include "engine/core/Ref.hpp"
#include "engine/ui/Button.hpp"

namespace game {

/// Adds `handler` to the button's clicks when the button exists; the handler runs only while
/// `owner` is alive.
template <class Owner>
void BindClick(const engine::Ref<engine::Button>& button, Owner* owner, void (Owner::*handler)()) {
  if (!button) return;
  engine::Ref<Owner> self(owner);
  button->onClick.push_back([self, handler] {
    if (Owner* o = self.get()) (o->*handler)();
  });
}

/// The same with the handler fixed at compile time: the callback holds only a handle, which
/// std::function keeps inline, so a click raises it without a heap block.
template <auto Handler, class Owner>
void BindClick(const engine::Ref<engine::Button>& button, Owner* owner) {
  if (!button) return;
  button->onClick.push_back([self = engine::Ref<Owner>(owner)] {
    if (Owner* o = self.get()) (o->*Handler)();
  });
}

}  // namespace game
