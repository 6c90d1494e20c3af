// --lang: a served language shows its texts; any other prints one line naming the served ones
// and shows English.
#include <gtest/gtest.h>

#include "app/lib/App.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "game/flow/BrellowSplashScreen.hpp"
#include "game/localization/LocManager.hpp"
#include "support/TestWorld.hpp"

namespace {

TEST(LanguageOption, AServedLanguageShowsItsTextsAndAnyOtherFallsBackToEnglishWithOneLine) {
  struct Case {
    const char* lang;
    const char* accept;
    bool note;
  };
  // Tags with a region or encoding, such as pt-BR and de_DE.UTF-8, must still match their
  // language. English appears both as a served choice without the note and as the fallback with
  // it.
  const Case cases[] = {
      {"fr", "Accepter", false}, {"de_DE.UTF-8", "Akzeptieren", false}, {"pt-BR", "Aceitar", false},
      {"it", "Accetta", false},  {"es", "Aceptar", false},              {"en", "Accept", false},
      {"xx", "Accept", true},    {"ru", "Accept", true},                {"C", "Accept", true},
  };
  for (const Case& c : cases) {
    // A new data folder for each case keeps anything one run stores from reaching the next.
    testing_support::TempFolder folder;
    app::AppOptions o;
    o.headless = true;
    o.frames = 2;
    o.dataDir = folder.path().string();
    o.lang = c.lang;
    // Declared outside the block because the app is destroyed at its end, so the text is copied
    // out before that. It stays empty if the splash or caption is not found, and the comparison
    // below then fails.
    std::string accept;
    // Capture starts before the app is constructed and ends after its destruction, so the note is
    // caught whichever step prints it.
    testing::internal::CaptureStderr();
    {
      app::App game(std::move(o));
      EXPECT_EQ(game.Run(), 0) << c.lang;
      auto* splash = engine::Engine::Get().FindObjectOfType<Brellow::BrellowSplashScreen>();
      engine::Transform* caption = splash ? splash->acceptButton->transform().Find("Caption") : nullptr;
      if (caption) accept = caption->gameObject().GetComponent<engine::Label>()->text;
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(accept, c.accept) << c.lang;
    const std::string line = "blinkbow: language '" + std::string(c.lang) +
                             "' is not served; the served languages are en, fr, de, es, it, pt (showing English)\n";
    if (c.note)
      EXPECT_NE(err.find(line), std::string::npos) << err;
    else
      EXPECT_EQ(err.find("not served"), std::string::npos) << err;
  }
}

}  // namespace
