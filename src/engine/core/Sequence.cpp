/*
 * Forwards each building call on a sequence handle to the SequenceCore behind it. An edit goes
 * through only while that core can still be edited, and a tween is added only if the core accepts
 * it; otherwise the call changes nothing. The handle comes back either way, so a chain carries on
 * past a refused step.
 */
#include "engine/core/Sequence.hpp"

#include "engine/core/SequenceCore.hpp"
#include "engine/core/TweenManager.hpp"

namespace engine {

using detail::SequenceCore;

// Null when the handle has no core, its core is a plain tween, or editing has closed. IsSequence()
// has to pass before the static_cast.
SequenceCore* Sequence::Editable() const {
  detail::TweenCore* c = Core();
  if (!c || !c->IsSequence()) return nullptr;
  auto* s = static_cast<SequenceCore*>(c);
  return s->Editable() ? s : nullptr;
}

Sequence Sequence::Append(Tween tween) const {
  SequenceCore* s = Editable();
  if (detail::TweenCore* t = tween.Core(); s && s->Accepts(t)) s->Append(t);
  return *this;
}

Sequence Sequence::Join(Tween tween) const {
  SequenceCore* s = Editable();
  if (detail::TweenCore* t = tween.Core(); s && s->Accepts(t)) s->Join(t);
  return *this;
}

Sequence Sequence::Insert(float atSeconds, Tween tween) const {
  SequenceCore* s = Editable();
  if (detail::TweenCore* t = tween.Core(); s && s->Accepts(t)) s->Insert(atSeconds, t);
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
  if (SequenceCore* s = Editable()) s->AppendInterval(seconds);
  return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
  if (SequenceCore* s = Editable()) s->PrependInterval(seconds);
  return *this;
}

Sequence Sequence::AppendCallback(TweenCallback callback) const {
  if (SequenceCore* s = Editable()) s->AppendCallback(std::move(callback));
  return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, TweenCallback callback) const {
  if (SequenceCore* s = Editable()) s->InsertCallback(atSeconds, std::move(callback));
  return *this;
}

}  // namespace engine
