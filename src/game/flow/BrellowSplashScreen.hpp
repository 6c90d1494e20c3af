#pragma once
// The very first scene's controller: after the studio presentation it asks once for acceptance
// of the privacy notice, then loads the start scene.
#include <string>

#include "engine/core/Component.hpp"

namespace engine {
class Button;
class Label;
}

namespace Brellow {

class BrellowSplashScreen : public engine::Component {
 public:
  ENGINE_COMPONENT(BrellowSplashScreen)

  /// 1 once the player has accepted the privacy notice.
  static constexpr const char* kAcceptedKey = "GDPR";
  static constexpr const char* kPrivacyPage = "privacy.html";  // in the asset folder

  std::string sceneToLoad = "Main";
  engine::Ref<engine::SceneObject> gdprContainer;
  /// Empty: the privacy page shipped with the game.
  std::string privacyUrl;
  engine::Ref<engine::Button> acceptButton;
  engine::Ref<engine::Button> privacyPolicyButton;
  /// Shows where the privacy page is once the policy button was pressed, for when no browser
  /// could be opened for it.
  engine::Ref<engine::Label> privacyPathText;

  /// Called by the presentation when it has finished.
  void OnPresentationComplete();
  /// Called by the presentation on its beats; nothing to do on a desktop.
  void OnLittleHaptic() {}
  void _OnAcceptClicked();
  void _OnPrivacyPolicyClicked();

  /// The address the privacy-policy button opens.
  std::string PrivacyAddress() const;
  /// What the player is shown to open by hand: the page's path, or the web address.
  std::string PrivacyLocation() const;

  void Awake() override;
  void Start() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void LoadNextScene();
};

/// A file:// address for an absolute path, with everything but unreserved characters and '/'
/// percent-encoded (so spaces and the like survive the browser hand-over).
std::string FileUrl(const std::string& absolutePath);

}  // namespace Brellow
