/*
 * Places rectangles with Box (fixed size) or Fill (stretching with the parent) and puts images and
 * labels on them. The larger pieces are stacks of these, built back to front because children draw
 * in the order they are created. Reordering the calls therefore changes what covers what. The
 * functions keep no state, so a second call builds a second set of objects.
 */
#include "game/ui/UiKit.hpp"

#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/ui/CustomButton.hpp"

namespace game::uikit {

// With both anchors on one point the box keeps its own size whatever the parent's. Since the pivot
// is that point too, anchor {0.5, 1} with position {0, -28} hangs the box by its top edge, 28
// units below the parent's top.
engine::RectTransform* Box(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                           engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
  engine::RectTransform* rt = engine::RectTransform::Create(scene, name, parent);
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot(anchor);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

engine::RectTransform* Fill(engine::Scene& scene, const std::string& name, engine::Transform* parent, float inset) {
  engine::RectTransform* rt = engine::RectTransform::Create(scene, name, parent);
  rt->Stretch(inset);
  return rt;
}

engine::Image* Paint(engine::RectTransform* box, engine::Color color, bool catchesPointers) {
  auto* image = box->gameObject().AddComponent<engine::Image>();
  image->color = color;
  image->raycastTarget = catchesPointers;
  return image;
}

// The size includes the edge: a 600 x 400 panel has a 594 x 394 face. The edge is returned, so
// content added to it later draws over the face.
engine::RectTransform* Panel(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                             engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                             engine::Color color) {
  engine::RectTransform* edge = Box(scene, name, parent, anchor, position, size);
  Paint(edge, kPanelEdge, true);
  engine::RectTransform* face = Fill(scene, "Face", &edge->transform(), 3.0f);
  Paint(face, color);
  return edge;
}

engine::Label* Text(engine::RectTransform* box, const std::string& text, float size, bool bold,
                    engine::Color color) {
  auto* label = box->gameObject().AddComponent<engine::Label>();
  label->text = text;
  label->fontSize = size;
  label->bold = bold;
  label->color = color;
  label->style = engine::TextStyle::Outline;
  label->effectColor = kInk;
  label->alignment = engine::TextAnchor::MiddleCenter;
  return label;
}

engine::Label* Title(engine::Scene& scene, engine::Transform* parent, const std::string& text,
                     engine::Vector2 anchor, engine::Vector2 position, float size) {
  // The box height follows the font: size 64 gives 96 units.
  engine::RectTransform* box = Box(scene, "Title", parent, anchor, position, {1100.0f, size * 1.5f});
  engine::Label* label = Text(box, text, size);
  // Replaces the plain outline that Text has just set, so it must come after that call.
  label->style = engine::TextStyle::DropOutline;
  return label;
}

engine::Transform* Dialog(engine::Scene& scene, engine::Transform* root, const std::string& title,
                          engine::Vector2 size) {
  // Made before the panel so that it lies behind it; made later, it would dim the dialog and take
  // its presses.
  Paint(Fill(scene, "Shade", root), kShade, true);
  engine::Transform* panel = &Panel(scene, "Panel", root, {0.5f, 0.5f}, {0, 0}, size)->transform();
  Title(scene, panel, title, {0.5f, 1.0f}, {0, -28});
  return panel;
}

engine::Button* MakeButton(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                           const std::string& caption, engine::Vector2 anchor, engine::Vector2 position,
                           engine::Vector2 size, engine::Color color, float textSize) {
  engine::RectTransform* box = Box(scene, name, parent, anchor, position, size);
  // A darker base under the face gives the flat button some depth; children draw in order.
  engine::RectTransform* base = Fill(scene, "Base", &box->transform());
  // Moving both offsets by the same amount shifts the base down without resizing it, so a strip 7
  // units high shows below the face.
  base->SetOffsetMin({0.0f, -7.0f});
  base->SetOffsetMax({0.0f, -7.0f});
  // Only the colour channels are darkened, a full 1.0 becoming 0.55; alpha is kept, so a
  // translucent button has an equally translucent base.
  Paint(base, {color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, color.a});
  // The face takes the pointers for the button; the base is left decorative.
  engine::Image* face = Paint(Fill(scene, "Face", &box->transform()), color, true);
  auto* button = box->gameObject().AddComponent<engine::Button>();
  button->targetGraphic = face;
  // Sits on the outer box, the common parent of base, face and caption.
  auto* press = box->gameObject().AddComponent<CustomButton>();
  press->buttonType = CustomType::SCALE_ANIMATION;
  press->scaleAmount = 0.08f;
  // Created last so that the face does not cover it.
  Text(Fill(scene, "Caption", &box->transform()), caption, textSize);
  return button;
}

}  // namespace game::uikit
