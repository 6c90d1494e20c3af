#include "game/flow/BrellowSplashScreen.hpp"

#include <cstdio>
#include <filesystem>

#include "engine/assets/AssetPaths.hpp"
#include "engine/core/Ease.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Settings.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Tweens.hpp"
#include "engine/render/GlyphStrikes.hpp"
#include "engine/ui/Label.hpp"
#include "game/audio/SoundBank.hpp"
#include "game/localization/Language.hpp"
#include "game/localization/LocManager.hpp"
#include "game/ui/ButtonBinding.hpp"
#include "platform/WebBrowser.hpp"

namespace Brellow {

void BrellowSplashScreen::Awake() {
  game::BindClick<&BrellowSplashScreen::_OnAcceptClicked>(acceptButton, this);
  game::BindClick<&BrellowSplashScreen::_OnPrivacyPolicyClicked>(privacyPolicyButton, this);
}

void BrellowSplashScreen::Start() {
  engine::Time::SetTargetFrameRate(60);
  // Made while the presentation plays; the start scene waits for the rest.
  game::SoundBank::Prepare();
  // Glyph strikes too: the splash's and the menu's first lines are drawn whole meanwhile.
  engine::GlyphStrikes::MakeInSlices(true);
  if (gdprContainer) gdprContainer->SetActive(false);
}

void BrellowSplashScreen::OnPresentationComplete() {
  if (engine::Settings::Current().GetInt(kAcceptedKey, 0) == 1) {
    LoadNextScene();
    return;
  }
  if (!gdprContainer) return;
  gdprContainer->SetActive(true);
  engine::Ref<engine::Transform> panel(&gdprContainer->transform());
  panel->SetLocalScale({0, 0, 0});
  engine::Tweens::To([panel] { return panel ? panel->localScale() : engine::Vector3{}; },
                     [panel](engine::Vector3 s) {
                       if (panel) panel->SetLocalScale(s);
                     },
                     engine::Vector3{1, 1, 1}, 0.5f)
      .SetEase(engine::EaseType::OutBack)
      .SetTarget(panel.get());
}

void BrellowSplashScreen::_OnAcceptClicked() {
  engine::Settings::Current().SetInt(kAcceptedKey, 1);
  LoadNextScene();
}

void BrellowSplashScreen::_OnPrivacyPolicyClicked() {
  platform::WebBrowser::Current().OpenURL(PrivacyAddress());
  // Shown whatever the hand-over said: the desktop's opener reports nothing back, so a browser
  // that fails to start (or none at all) would otherwise leave the player with nothing.
  if (engine::Label* text = privacyPathText.get()) {
    const std::string title = game::LocManager::Get("Privacy.Policy");
    text->text = (title.empty() ? std::string("Privacy policy") : title) + ": " + PrivacyLocation();
  }
}

namespace {
// The shipped page in the language the notice is shown in, where the game has it; absolute.
std::string ShippedPrivacyPage() {
  std::error_code ec;
  std::filesystem::path page = engine::AssetPaths::Root() / game::LocalizedFileName(BrellowSplashScreen::kPrivacyPage,
                                                                                    game::LocManager::CurrentLanguage());
  if (!std::filesystem::exists(page, ec)) page = engine::AssetPaths::Root() / BrellowSplashScreen::kPrivacyPage;
  if (std::filesystem::path absolute = std::filesystem::absolute(page, ec); !ec) page = absolute;
  return page.lexically_normal().string();
}
}  // namespace

std::string BrellowSplashScreen::PrivacyAddress() const {
  return privacyUrl.empty() ? FileUrl(ShippedPrivacyPage()) : privacyUrl;
}

std::string BrellowSplashScreen::PrivacyLocation() const { return privacyUrl.empty() ? ShippedPrivacyPage() : privacyUrl; }

void BrellowSplashScreen::LoadNextScene() {
  // Switches at the end of this frame: the splash objects (this button among them) stay valid
  // while the press that got us here finishes.
  if (!engine::Engine::Get().scenes().LoadScene(sceneToLoad))
    std::fprintf(stderr, "splash: no scene named '%s'\n", sceneToLoad.c_str());
}

void BrellowSplashScreen::Fields(engine::FieldVisitor& v) {
  v("sceneToLoad", sceneToLoad);
  v("gdprContainer", gdprContainer);
  v("privacyUrl", privacyUrl);
  v("acceptButton", acceptButton);
  v("privacyPolicyButton", privacyPolicyButton);
  v("privacyPathText", privacyPathText);
}

std::string FileUrl(const std::string& absolutePath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "file://";
  for (unsigned char c : absolutePath) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace Brellow
