#include "engine/ui/CanvasGroup.hpp"

#include <cmath>
#include <vector>

#include "engine/core/SceneObject.hpp"

namespace engine {
namespace {
float SafeAlpha(float a) { return std::isfinite(a) ? Mathf::Clamp01(a) : 1.0f; }
}  // namespace

GroupState GroupState::Of(const SceneObject& obj) {
  GroupState s;
  std::vector<CanvasGroup*> groups;
  for (const Transform* t = &obj.transform(); t; t = t->parent()) {
    groups.clear();
    t->gameObject().GetComponents(groups);
    bool stop = false;
    for (CanvasGroup* g : groups) {
      if (!g->enabled()) continue;
      s.alpha *= SafeAlpha(g->alpha);
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return s;
}

GroupState GroupState::Below(const SceneObject& obj) const {
  std::vector<CanvasGroup*> groups;
  obj.GetComponents(groups);
  if (groups.empty()) return *this;
  GroupState s = *this;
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
