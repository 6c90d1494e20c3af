#pragma once
// Every UI component type, for a module that links the asset loader to register:
//   engine::RegisterUiComponents<engine::ComponentRegistry>();
// (the UI layer does not depend on the loader itself).
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

template <class Registry>
void RegisterUiComponents() {
  Registry::template RegisterAll<RectTransform, Canvas, CanvasGroup, Image, RawImage, Label, Button, PointerEvents,
                                 HorizontalLayoutGroup, GridLayoutGroup>();
}

}  // namespace engine
