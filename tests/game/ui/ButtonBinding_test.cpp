#include "game/ui/ButtonBinding.hpp"

#include <gtest/gtest.h>

#include "support/CountingNew.hpp"
#include "support/TestWorld.hpp"

namespace game {
namespace {

class Screen : public engine::Component {
 public:
  ENGINE_COMPONENT(Screen)
  void OnBack() { ++backs; }
  void OnNext() { ++nexts; }
  int backs = 0, nexts = 0;
};

// A press in a menu or the HUD raises the bound handler without a heap block, and a handler
// whose screen is gone is skipped.
TEST(ButtonBinding, ClicksReachTheirHandlerWithoutAHeapBlockWhileTheOwnerLives) {
  testing_support::TestWorld w;
  engine::SceneObject* obj = w.Create("Screen");
  Screen* screen = obj->AddComponent<Screen>();
  engine::Ref<engine::Button> back(w.Create("Back")->AddComponent<engine::Button>());
  engine::Ref<engine::Button> next(w.Create("Next")->AddComponent<engine::Button>());
  BindClick<&Screen::OnBack>(back, screen);
  BindClick<&Screen::OnNext>(next, screen);
  BindClick<&Screen::OnNext>(engine::Ref<engine::Button>(), screen);  // no button: nothing bound
  w.Frames(1);

  allocations = 0;
  counting = true;
  back->Click();
  next->Click();
  back->Click();
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(screen->backs, 2);
  EXPECT_EQ(screen->nexts, 1);

  w.engine().Destroy(obj);
  w.Frames(1);
  back->Click();  // the screen is gone: the callback finds no owner
  EXPECT_EQ(back->onClick.size(), 1u);
}

}  // namespace
}  // namespace game
