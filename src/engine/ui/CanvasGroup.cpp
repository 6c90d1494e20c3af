/*
 * Works out the alpha and input switches that canvas groups impose on an object. GroupState::Of
 * climbs from the object through its ancestors, while Below takes a state already computed for the
 * parent and adds one object's groups. Both read the groups through GroupsOf, whose buffer is
 * overwritten by the next call, so its result must be used up before then.
 */
#include "engine/ui/CanvasGroup.hpp"

#include <cmath>
#include <vector>

#include "engine/core/SceneObject.hpp"

namespace engine {
namespace {
// A NaN or infinite alpha counts as opaque, so it cannot spread through the product.
float SafeAlpha(float a) { return std::isfinite(a) ? Mathf::Clamp01(a) : 1.0f; }

// The live groups of obj, in a buffer reused by every call (main thread; nothing here re-enters).
const std::vector<CanvasGroup*>& GroupsOf(const SceneObject& obj) {
  static std::vector<CanvasGroup*> groups;
  groups.clear();
  obj.GetComponents(groups);
  return groups;
}
}  // namespace

GroupState GroupState::Of(const SceneObject& obj) {
  GroupState s;
  for (const Transform* t = &obj.transform(); t; t = t->parent()) {
    const std::vector<CanvasGroup*>& groups = GroupsOf(t->gameObject());
    bool stop = false;
    for (CanvasGroup* g : groups) {
      if (!g->enabled()) continue;
      s.alpha *= SafeAlpha(g->alpha);
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      // Only noted here, not acted on: other groups on the same object still count, and the climb
      // ends after them.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return s;
}

GroupState GroupState::Below(const SceneObject& obj) const {
  const std::vector<CanvasGroup*>& groups = GroupsOf(obj);
  if (groups.empty()) return *this;
  GroupState s = *this;
  // The reset needs its own pass before anything is applied; otherwise a group listed ahead of the
  // ignoring one would lose its effect.
  for (CanvasGroup* g : groups) {
    if (!g->enabled() || !g->ignoreParentGroups) continue;
    s = GroupState{};
    break;
  }
  for (CanvasGroup* g : groups) {
    if (!g->enabled()) continue;
    s.alpha *= SafeAlpha(g->alpha);
    s.interactable = s.interactable && g->interactable;
    s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
  }
  return s;
}

}  // namespace engine
