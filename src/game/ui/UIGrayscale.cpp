/*
 * Swaps the material of a list of graphics, which either Setup method can rebuild from the
 * component's own object; Apply reaches only what the lists hold when it is called.
 */
#include "game/ui/UIGrayscale.hpp"

#include "engine/ui/Graphic.hpp"

namespace game {

void UIGrayscale::Apply(bool apply) {
  for (auto& g : graphics)
    if (g) g->material = apply ? grayscaleMaterial : engine::UiMaterial::Default();
  for (auto& s : shines)
    if (s) s->SetEnabled(!apply);
}

void UIGrayscale::SetupSelf() {
  // Cleared first, so a repeated setup adds no duplicates.
  graphics.clear();
  shines.clear();
  if (auto* g = GetComponent<engine::Graphic>()) graphics.emplace_back(g);
}

void UIGrayscale::SetupChildren() {
  graphics.clear();
  shines.clear();
  for (auto* g : gameObject().GetComponentsInChildren<engine::Graphic>(true)) graphics.emplace_back(g);
}

void UIGrayscale::Fields(engine::FieldVisitor& v) {
  v("grayscaleMaterial", grayscaleMaterial);
  v("graphics", graphics);
  v("shines", shines);
}

}  // namespace game
