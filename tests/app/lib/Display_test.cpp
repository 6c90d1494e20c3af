/*
 * Drives Display through SDL events built by hand and reads the effect back from the engine's
 * static Input and Screen state. HandleEvent queues what an event means, and world.Frames(1) then
 * applies it, so most checks on input follow a frame. Window tests share the WindowDisplay fixture
 * and are skipped where no window can be opened; headless ones need no video at all. The last test
 * runs the whole App offscreen and measures the picture it saved. Screen size, data folder and
 * environment variables belong to the process, so tests that change them put them back.
 */
#include "app/lib/Display.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/lib/App.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Input.hpp"
#include "engine/render/RenderSystem.hpp"
#include "support/TestWorld.hpp"

namespace app {
namespace {

using engine::Input;
using engine::PointerEvent;
using engine::Vector2;

TEST(Display, HeadlessNeedsNoVideo) {
  testing_support::TestWorld world;
  AppOptions o;
  o.headless = true;
  o.windowWidth = 400;
  o.windowHeight = 300;
  Display d(world.engine(), o);
  std::string error;
  ASSERT_TRUE(d.Open(&error)) << error;
  EXPECT_EQ(d.mode(), Display::Mode::Headless);
  // The mask SDL returns is zero when the video subsystem was not started, here or by an earlier
  // test in the same process.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  // Headless time is a fixed step and not a measured one, so the comparison can be against an
  // exact value.
  EXPECT_FLOAT_EQ(d.NextFrameDelta(), 1.0f / 60.0f);
  world.Frames(1);
  EXPECT_EQ(engine::Screen::width(), 400);
  EXPECT_TRUE(d.PumpEvents());
}

// No display: the run stops with one line that says how to run without one, instead of
// playing in a driver that shows nothing.
TEST(Display, AWindowWithoutADisplayIsRefusedWithTheWayOut) {
  // The environment belongs to the whole process. Only variables that were set are saved, so one
  // that was absent stays absent after the restore.
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
    unsetenv(name);
  }
  testing_support::TestWorld world;
  Display d(world.engine(), AppOptions{});
  std::string error;
  EXPECT_FALSE(d.Open(&error));
  // Restored straight after Open and before the checks on the message, so later tests can still
  // open a window whatever those checks find.
  for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
  EXPECT_NE(error.find("--headless"), std::string::npos) << error;
  EXPECT_NE(error.find("--screenshot"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// Opens a real 320x200 window for each test and offers helpers that pass hand-made SDL events
// straight to the display, so no real mouse or keyboard is needed. The small height keeps the
// flipped y values in the tests easy to work out.
class WindowDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    o.windowWidth = 320;
    o.windowHeight = 200;
    display = std::make_unique<Display>(world.engine(), o);
    std::string error;
    // A skip raised in SetUp also skips the test body, so the tests can rely on an open display.
    if (!display->Open(&error)) GTEST_SKIP() << "no window in this environment: " << error;
    // Set before the first pump, so a pause during start-up would show up in pauses, which the
    // focus test compares as a whole list.
    display->SetPauseHandler([this](bool p) { pauses.push_back(p); });
    ASSERT_TRUE(display->PumpEvents());  // the window's own start-up events
    EXPECT_FALSE(display->paused()) << "hidden and shown again while it opens is no pause";
  }
  // The screen size is static and outlives the fixture; without this the next test would start
  // with the size of this window.
  void TearDown() override { engine::Screen::SetSize(1280, 720); }
  // SDL_Event is a union, so the coordinates must go into the member that matches the type: motion
  // for a move, button for a press or release.
  void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    display->HandleEvent(e);
  }
  // Pumps after the event, unlike Mouse and Key, because the tests read paused() and the handler's
  // calls right after it without running a frame.
  void Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    display->HandleEvent(e);
    display->PumpEvents();
  }
  void Key(SDL_Keycode key, bool down, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    display->HandleEvent(e);
  }

  // Members are destroyed in reverse order, so the display goes before the world whose engine it
  // was given.
  testing_support::TestWorld world;
  AppOptions o;
  std::unique_ptr<Display> display;
  std::vector<bool> pauses;
};

TEST_F(WindowDisplay, MouseTouchAndKeysBecomeEngineInputWithYUp) {
  ASSERT_EQ(display->mode(), Display::Mode::Window);
  world.Frames(1);
  EXPECT_EQ(engine::Screen::width(), 320);
  EXPECT_EQ(engine::Screen::height(), 200);

  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  Mouse(SDL_MOUSEMOTION, 30, 20);
  Key(SDLK_ESCAPE, true);
  world.Frames(1);
  const auto& events = Input::FrameEvents();
  // Three events went in, but the key travels in its own list, so only the press and the move
  // count here.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, PointerEvent::Type::Down);
  EXPECT_EQ(events[0].id, 0);
  EXPECT_TRUE(events[0].fromMouse);
  // With a height of 200, SDL row 20 becomes 200 - 1 - 20 = 179.
  EXPECT_EQ(events[0].position, Vector2(10, 179)) << "SDL's top-left y flips to bottom-left pixels";
  EXPECT_EQ(events[1].type, PointerEvent::Type::Move);
  EXPECT_TRUE(Input::GetKeyDown(SDLK_ESCAPE)) << "Esc is the game's";

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  // SDL's finger ids can be any number. They are mapped to small ids from 1 up, since the mouse
  // holds 0: finger 77 becomes 1 and finger 78 becomes 2.
  finger.tfinger.fingerId = 77;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  display->HandleEvent(finger);
  finger.tfinger.fingerId = 78;
  display->HandleEvent(finger);
  world.Frames(1);
  ASSERT_EQ(Input::FrameEvents().size(), 2u);
  EXPECT_EQ(Input::FrameEvents()[0].id, 1);
  EXPECT_EQ(Input::FrameEvents()[1].id, 2);
  EXPECT_FALSE(Input::FrameEvents()[0].fromMouse);
  // Finger positions are fractions of the window: 0.5 * 320 = 160 across, 0.25 * 200 = 50 down,
  // and the flip gives 200 - 1 - 50 = 149.
  EXPECT_EQ(Input::FrameEvents()[0].position, Vector2(160, 149));
  // A finger lifted and another put down in the same frame: the new one gets a fresh id (the
  // engine would take a press of the lifted id in that frame as noise); from the next frame on
  // the lifted id is free again.
  finger.type = SDL_FINGERUP;
  finger.tfinger.fingerId = 77;
  display->HandleEvent(finger);
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 90;
  display->HandleEvent(finger);
  world.Frames(1);
  ASSERT_EQ(Input::FrameEvents().size(), 2u);
  EXPECT_EQ(Input::FrameEvents()[0].type, PointerEvent::Type::Up);
  // Id 1 was lifted in this very frame and 2 is still held, so 3 is the lowest one left.
  EXPECT_EQ(Input::FrameEvents()[1].id, 3);
  EXPECT_TRUE(display->PumpEvents());
  finger.tfinger.fingerId = 91;
  display->HandleEvent(finger);
  world.Frames(1);
  ASSERT_EQ(Input::FrameEvents().size(), 1u);
  EXPECT_EQ(Input::FrameEvents()[0].id, 1) << "a lifted finger's id is free again";
  EXPECT_EQ(Input::touchCount(), 4) << "the held mouse and three fingers";

  // The app's own keys never reach the game.
  EXPECT_FALSE(display->renderSystem()->frameTime().visible);
  // Press and release are both sent: the display must switch on the press alone, or the release
  // would hide it again.
  Key(SDLK_F10, true);
  Key(SDLK_F10, false);
  world.Frames(1);
  EXPECT_TRUE(display->renderSystem()->frameTime().visible);
  EXPECT_FALSE(Input::GetKeyDown(SDLK_F10));
}

TEST_F(WindowDisplay, FocusLossPausesAndReleasesHeldPointers) {
  Mouse(SDL_MOUSEBUTTONDOWN, 50, 50);
  world.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_TRUE(display->paused());
  EXPECT_TRUE(display->notices().paused()) << "the Paused banner is up";
  EXPECT_EQ(pauses, std::vector<bool>{true});
  // Had this release been queued, the frame after the pause would show an Up beside the Cancel,
  // and the count of one below would fail.
  Mouse(SDL_MOUSEBUTTONUP, 50, 50);  // ignored while paused
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_FALSE(display->paused());
  EXPECT_FALSE(display->notices().paused());
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  world.Frames(1);
  ASSERT_EQ(Input::FrameEvents().size(), 1u);
  EXPECT_EQ(Input::FrameEvents()[0].type, PointerEvent::Type::Cancel);
  EXPECT_LT(display->NextFrameDelta(), 0.05f) << "the pause is not counted as frame time";

  Window(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_TRUE(display->paused());
  Window(SDL_WINDOWEVENT_RESTORED);
  EXPECT_FALSE(display->paused());
  SDL_Event bg{};
  bg.type = SDL_APP_WILLENTERBACKGROUND;
  display->HandleEvent(bg);
  display->PumpEvents();
  EXPECT_TRUE(display->paused());
  // Focus lost and gained, minimized and restored, then the background event: true, false, true,
  // false, true.
  EXPECT_EQ(pauses.size(), 5u);
}

TEST_F(WindowDisplay, WithoutLiveInputThePlayerCannotDisturbAReplay) {
  display->SetLiveInput(false);
  // Queued on Input directly, past the display. It uses pointer 0, the same id the live mouse has,
  // so a leaked mouse event would disturb this very press.
  Input::QueuePointer({PointerEvent::Type::Down, 0, {5, 5}, true});  // the replay's own press
  world.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  Mouse(SDL_MOUSEMOTION, 30, 20);
  Key(SDLK_SPACE, true);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  display->HandleEvent(finger);
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_TRUE(display->paused()) << "the window still pauses";
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  world.Frames(1);
  EXPECT_TRUE(Input::FrameEvents().empty()) << "no live press, and no release of the replay's press";
  EXPECT_FALSE(Input::GetKey(SDLK_SPACE));
  // Focus loss cancels held pointers when input is live; here the replay's press must still be
  // down after the pause.
  EXPECT_EQ(Input::touchCount(), 1);

  Key(SDLK_F10, true);
  world.Frames(1);
  EXPECT_TRUE(display->renderSystem()->frameTime().visible) << "the app's own keys still work";

  display->ApplyScreenSize(300, 150, 2.0f);
  EXPECT_EQ(engine::Screen::width(), 300);
  EXPECT_EQ(engine::Screen::pixelScale(), 2.0f);
}

TEST(Display, AHeadlessBackendTakesTheScreenSizeAReplayPins) {
  testing_support::TestWorld world;
  AppOptions o;
  o.headless = true;
  Display d(world.engine(), o);
  // The error pointer may be null when the caller does not want the reason.
  ASSERT_TRUE(d.Open(nullptr));
  d.ApplyScreenSize(640, 360, 1.0f);
  world.Frames(1);  // drawing sets the screen from the backend again
  EXPECT_EQ(engine::Screen::width(), 640);
  EXPECT_EQ(engine::Screen::height(), 360);
  // A plain TEST has no fixture to reset the static screen size, so it is done by hand.
  engine::Screen::SetSize(1280, 720);
}

TEST_F(WindowDisplay, F12SavesTheFrameIntoTheDataFolder) {
  testing_support::TempFolder tmp;
  std::string before = engine::Application::persistentDataPath();
  engine::Application::SetPersistentDataPath(tmp.path().string());
  Key(SDLK_F12, true);
  Key(SDLK_F12, false);
  world.Frames(1);
  // The picture has been written during the frame, so the folder can be put back before any check
  // runs.
  engine::Application::SetPersistentDataPath(before);
  int shots = 0;
  for (const auto& f : std::filesystem::directory_iterator(tmp.path() / "screenshots")) {
    std::string name = f.path().filename().string();
    // rfind with position 0 only tries the start of the name, which makes it a prefix test.
    EXPECT_EQ(name.rfind("blinkbow-", 0), 0u) << name;
    EXPECT_EQ(f.path().extension(), ".png");
    EXPECT_EQ(display->notices().note(), AppNotices::Text("App.ScreenshotSaved", "Screenshot saved") + ": " + name)
        << "the player is told the file's name";
    ++shots;
  }
  // Exactly one file also shows that the release of F12 does not take a second picture.
  EXPECT_EQ(shots, 1);
  EXPECT_FALSE(Input::GetKeyDown(SDLK_F12));
}

TEST_F(WindowDisplay, CloseButtonEndsTheRun) {
  world.Frames(2);
  EXPECT_TRUE(display->PumpEvents());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Pushed into SDL's own queue instead of passed to HandleEvent, because the return value of
  // PumpEvents is what is under test.
  SDL_PushEvent(&quit);
  EXPECT_FALSE(display->PumpEvents());
  EXPECT_TRUE(display->closed());
}

// Returns the variance of brightness over every fourth pixel in both directions: the mean of the
// squares minus the square of the mean. A picture of one colour gives about 0, one half black and
// half white about 16256. A file that cannot be loaded gives -1, which is below any threshold a
// caller would use.
double LumaVariance(const std::string& path) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return -1;
  // RGBA32 fixes the byte order to red, green, blue, alpha on every platform, which the indexing
  // by p[0] to p[2] depends on.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  double sum = 0, sq = 0;
  int n = 0;
  for (int y = 0; y < s->h; y += 4)
    for (int x = 0; x < s->w; x += 4) {
      // Rows are pitch bytes apart, which may be more than four bytes times the width.
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      double l = 0.3 * p[0] + 0.6 * p[1] + 0.1 * p[2];
      sum += l;
      sq += l * l;
      ++n;
    }
  SDL_FreeSurface(s);
  return sq / n - (sum / n) * (sum / n);
}

TEST(AppScreenshot, RendersTheTestSceneOffscreenAndFailsCleanlyOnABadPath) {
  testing_support::TempFolder tmp;
  // The "out" folder does not exist yet, so the run has to create it to save the picture.
  std::string shot = (tmp.path() / "out" / "shot.png").string();
  auto run = [&](const std::string& file) {
    AppOptions o;
    o.scene = "RenderTest";
    o.screenshot = file;
    o.frames = 30;
    o.windowWidth = 480;
    o.windowHeight = 270;
    o.dataDir = (tmp.path() / "data").string();
    o.seed = 3;
    o.seedGiven = true;
    App app(o);
    return app.Run();
  };
  EXPECT_EQ(run(shot), 0);
  ASSERT_TRUE(std::filesystem::exists(shot));
  EXPECT_GT(LumaVariance(shot), 300.0) << "the picture is not blank";
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "offscreen needs no display";

  // The target path is itself a folder, so the picture cannot be written there and the run must
  // report it with exit code 2.
  std::filesystem::create_directories(tmp.path() / "blocker");
  EXPECT_EQ(run((tmp.path() / "blocker").string()), 2) << "a folder where the file should go";
}

}  // namespace
}  // namespace app
