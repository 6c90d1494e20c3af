/*
 * Switches screens on and off along one path: Show settles a running fade, changes the active flag
 * and the alpha, then runs the hook and the subscribers. With a fade, an opening screen turns
 * active at the start and a closing one turns inactive only at the end, so hooks and subscribers
 * run while the fade is still going. HandleEscape closes through the same path or through the
 * screen's button.
 */
#include "game/ui/BaseScreenUi.hpp"

#include "engine/core/Tweens.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/ui/GameUi.hpp"

namespace game {

engine::CanvasGroup* BaseScreenUi::Group() {
  if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
  if (!canvasGroup) canvasGroup = gameObject().AddComponent<engine::CanvasGroup>();
  return canvasGroup.get();
}

void BaseScreenUi::Show(bool show, bool fade, float fadingDuration) {
  if (!gameManager) gameManager = GameManager::Instance;
  if (!gameUi) {
    engine::Transform* parent = transform().parent();
    engine::Transform* grand = parent ? parent->parent() : nullptr;
    if (grand) gameUi = grand->gameObject().GetComponent<GameUi>();
  }

  // A fade in flight ends first, with its final alpha and active state.
  if (fade_.IsActive()) fade_.Complete();

  engine::CanvasGroup* group = Group();
  // Must be read after the Complete above. Finishing a closing fade turns the object off, so a
  // Show(true) that interrupts one finds it inactive and fades in again from alpha 0.
  if (gameObject().activeSelf() != show) {
    const float target = show ? 1.0f : 0.0f;
    if (fade) {
      if (show) gameObject().SetActive(true);  // deactivation left the alpha at 0
      engine::Ref<BaseScreenUi> self(this);
      engine::Ref<engine::CanvasGroup> g(group);
      fade_ = engine::Tweens::To([g] { return g ? g->alpha : 0.0f; },
                                 [g](float a) {
                                   if (g) g->alpha = a;
                                 },
                                 target, fadingDuration)
                  .SetTarget(group)
                  .SetUpdate(true)
                  .OnComplete([self, g, target, show] {
                    if (g) g->alpha = target;
                    if (self) self->gameObject().SetActive(show);
                  });
    } else {
      gameObject().SetActive(show);
      // Needed when opening, because OnDisable left the alpha at 0 and the screen would be active
      // but invisible.
      group->alpha = target;
    }
  }

  if (show) {
    OnOpen();
    Raise(OnOpenHandle);
  } else {
    OnClose();
    Raise(OnCloseHandle);
  }
}

bool BaseScreenUi::HandleEscape() {
  if (engine::Button* button = escapeButton.get()) {
    // A hidden or disabled button lets Esc through even when closeOnEscape is set, since that flag
    // is consulted only without a button.
    if (!button->gameObject().activeInHierarchy() || !button->IsInteractable()) return false;
    button->Click();
    return true;
  }
  if (!closeOnEscape) return false;
  AudioManager::PlayButtonClick();
  Show(false, true);
  return true;
}

void BaseScreenUi::OnDisable() {
  if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
  if (canvasGroup) canvasGroup->alpha = 0.0f;
}

void BaseScreenUi::Fields(engine::FieldVisitor& v) {
  v("canvasGroup", canvasGroup);
  v("escapeButton", escapeButton);
  v("closeOnEscape", closeOnEscape);
}

void BaseScreenUi::Raise(const std::vector<Callback>& list) {
  if (list.empty()) return;
  const std::vector<Callback> copy = list;  // a callback may subscribe or unsubscribe
  for (const auto& cb : copy)
    if (cb) cb();
}

}  // namespace game
