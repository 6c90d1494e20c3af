#pragma once
// Base of every screen of the UI root. A screen's visible state is its object's active flag plus
// its canvas group's alpha; Show is the one way to switch it.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Tween.hpp"

namespace engine {
class Button;
class CanvasGroup;
}

namespace game {

class GameUi;
class GameManager;

class BaseScreenUi : public engine::Component {
 public:
  ENGINE_COMPONENT(BaseScreenUi)
  using Callback = std::function<void()>;

  static constexpr float kDefaultFade = 0.2f;  // seconds, real time

  /// The group whose alpha fades the whole screen; the screen object's own group when unset.
  engine::Ref<engine::CanvasGroup> canvasGroup;

  /// Esc while this is the top screen that answers it (see GameUi::HandleEscape): a click on
  /// escapeButton when set (the screen's back button), else, with closeOnEscape, the screen
  /// closes as its close button would. Screens with neither let Esc through to the one below.
  engine::Ref<engine::Button> escapeButton;
  bool closeOnEscape = false;

  /// Raised after OnOpen / OnClose, in subscription order.
  std::vector<Callback> OnOpenHandle;
  std::vector<Callback> OnCloseHandle;

  /// Switches the screen on or off, at once or with an alpha fade, then runs the open or close
  /// hook; the hooks run even when the screen already was in the asked state. A fade still
  /// running is first brought to its end.
  void Show(bool show, bool fade = false, float fadingDuration = kDefaultFade);

  /// True while a fade started by Show is running.
  bool fading() const { return fade_.IsActive(); }

  /// Does what Esc does on this screen; false when the screen lets Esc through.
  bool HandleEscape();

  void OnDisable() override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  /// Fills the screen from the game state each time it is shown.
  virtual void OnOpen() {}
  virtual void OnClose() {}

  /// Resolved on the first Show: the root is the screen's grandparent (screen -> screens
  /// parent -> root).
  engine::Ref<GameUi> gameUi;
  engine::Ref<GameManager> gameManager;

 private:
  engine::CanvasGroup* Group();
  static void Raise(const std::vector<Callback>& list);

  engine::Tween fade_;
};

}  // namespace game
