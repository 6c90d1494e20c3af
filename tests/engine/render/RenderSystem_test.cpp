/*
 * Renders small scenes through a RenderSystem and checks them by reading pixels back from an
 * offscreen backend or by looking at the draw list. The fixture joins a world, a backend, a system
 * and a camera; a test creates renderers, calls Frame to advance and read the picture, and asks
 * the camera which pixel a world point lands on. Further tests use the null backend to show that
 * the same path runs without drawing and that steady frames allocate nothing. The screen size
 * outlives a test, so those that attach a render system set it back at the end.
 */
#include "engine/render/RenderSystem.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "engine/core/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/NullBackend.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SdlOffscreenBackend.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/WorldText.hpp"
#include "support/TestWorld.hpp"

// Counts heap allocations, to show that a steady frame of drawing makes none. The address
// sanitizer brings its own allocator, so the count is taken in plain builds only.
static std::atomic<long> g_allocations{0};
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCountingAllocations = false;
#else
constexpr bool kCountingAllocations = true;
// Replaces the global allocator for the whole test program; the default array form calls this one,
// so arrays are counted too. malloc may return null for zero bytes, which would read as a failure,
// so one byte is asked for instead.
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Blocks come from malloc above, so both the plain and the sized form must hand them to free.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace engine {
namespace {

// Alpha is left out: only the three colour channels are compared, each within the tolerance.
bool Near(Rgba8 a, Rgba8 b, int tol = 4) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

::testing::AssertionResult PixelIs(const PixelBuffer& px, Vector3 at, Color want, int tol = 4) {
  // The fraction is dropped, so 191.2 reads column 191; rows count from the bottom, as in the
  // camera's screen points.
  int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
  Rgba8 got = px.At(x, y), w = ToRgba8(want);
  if (Near(got, w, tol)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g)
                                       << "," << int(got.b) << " not " << int(w.r) << "," << int(w.g) << "," << int(w.b);
}

const Color kSky = Color::FromHex(0x203040);

class RenderWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    backend = SdlOffscreenBackend::Create(320, 180, &error);
    ASSERT_TRUE(backend) << error;
    system = std::make_unique<RenderSystem>(backend.get());
    world.engine().AddSystem(system.get());
    SceneObject* obj = world.Create("Camera");
    obj->tag = "MainCamera";
    obj->transform().SetPosition({0, 0, -10});
    cam = obj->AddComponent<Camera>();
    cam->backgroundColor = kSky;
  }
  void TearDown() override {
    // The engine was given a bare pointer, so the system leaves it before the fixture's members
    // are destroyed.
    world.engine().RemoveSystem(system.get());
    Screen::SetSize(1280, 720);
  }
  ShapeRenderer* Circle(Vector3 at, float radius, Color c, int order = 0) {
    SceneObject* obj = world.Create("Circle");
    obj->transform().SetPosition(at);
    auto* s = obj->AddComponent<ShapeRenderer>();
    s->radius = radius;
    s->color = c;
    s->sortingOrder = order;
    return s;
  }
  // Advances the world by one frame, in which the attached system draws, then reads the picture
  // back. Changes to renderers show only in the picture of a later call.
  PixelBuffer Frame() {
    world.Frames(1);
    PixelBuffer px;
    std::string error;
    EXPECT_TRUE(backend->ReadPixels(px, &error)) << error;
    return px;
  }

  testing_support::TestWorld world;
  std::unique_ptr<SdlOffscreenBackend> backend;
  std::unique_ptr<RenderSystem> system;
  Camera* cam = nullptr;
};

TEST_F(RenderWorld, ShapesLandWhereTheCameraProjectsThem) {
  Circle({2.0f, 1.0f, 0.0f}, 0.3f, Color::red());
  Circle({-3.0f, -1.5f, 4.0f}, 0.3f, Color::green());  // farther away: still where the maths says
  PixelBuffer px = Frame();
  EXPECT_EQ(Screen::width(), 320) << "the screen follows the backend";
  // The camera is ten units back. At depth 10 a unit is about 15.6 pixels, so this lands near
  // (191, 106); the green one, at depth 14, has about 11.1 pixels a unit and lands near (127, 73).
  Vector3 red = cam->WorldToScreenPoint({2.0f, 1.0f, 0.0f});
  Vector3 green = cam->WorldToScreenPoint({-3.0f, -1.5f, 4.0f});
  EXPECT_GT(red.x, 160.0f);
  EXPECT_GT(red.y, 90.0f);
  EXPECT_TRUE(PixelIs(px, red, Color::red()));
  EXPECT_TRUE(PixelIs(px, green, Color::green()));
  // 0.3 units at depth 10 with a 60 degree view on 180 rows: about 4.7 pixels of radius.
  float r = 0.3f * 180.0f / (2.0f * 10.0f * std::tan(30.0f * Mathf::Deg2Rad));
  // Samples at about 3.2 and 6.2 pixels from the centre, a margin of 1.5 on each side of the edge
  // for rounding.
  EXPECT_TRUE(PixelIs(px, red + Vector3{r - 1.5f, 0, 0}, Color::red()));
  EXPECT_TRUE(PixelIs(px, red + Vector3{r + 1.5f, 0, 0}, kSky));
  EXPECT_TRUE(PixelIs(px, {5, 5, 0}, kSky));
}

TEST_F(RenderWorld, ObjectsAreDrawnAtTheirDrawPose) {
  // The physics layer answers with interpolated body poses; here a stand-in shifts everything.
  auto before = detail::g_drawPoseProvider;
  // The shift applies to whatever asks for a draw pose. Were the camera's view taken from it as
  // well, both would move together and the circle would still land in the centre.
  detail::g_drawPoseProvider = [](const Transform& t, float) {
    return Pose{t.position() + Vector3{2.0f, 0.0f, 0.0f}, t.rotation()};
  };
  Circle({0, 0, 0}, 0.4f, Color::red());
  PixelBuffer px = Frame();
  // The provider is global, so it is put back at once, or later tests would draw shifted.
  detail::g_drawPoseProvider = before;
  EXPECT_TRUE(PixelIs(px, cam->WorldToScreenPoint({2, 0, 0}), Color::red()));
  EXPECT_TRUE(PixelIs(px, cam->WorldToScreenPoint({0, 0, 0}), kSky));
}

TEST_F(RenderWorld, HigherSortingOrderDrawsOnTopWhateverTheCreationOrder) {
  // Made first but with the higher order, so creation order alone would give the wrong colour.
  ShapeRenderer* top = Circle({0, 0, 0}, 1.0f, Color::blue(), 5);
  ShapeRenderer* below = Circle({0, 0, 0}, 1.0f, Color::red(), 1);
  Vector3 centre = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_TRUE(PixelIs(Frame(), centre, Color::blue()));
  ASSERT_EQ(system->drawList().size(), 2u);
  EXPECT_EQ(system->drawList().back(), top);

  below->sortingOrder = 5;  // a tie: creation order decides, the later one on top
  EXPECT_TRUE(PixelIs(Frame(), centre, Color::red()));
  below->sortingLayer = -1;  // a lower layer is drawn first whatever its order
  below->sortingOrder = 100;
  EXPECT_TRUE(PixelIs(Frame(), centre, Color::blue()));
  top->SetEnabled(false);
  EXPECT_TRUE(PixelIs(Frame(), centre, Color::red()));
  below->gameObject().layer = 3;
  // The mask has one bit per layer; clearing bit 3 hides layer 3, and with the other circle
  // disabled only the sky is left.
  cam->cullingMask = ~(1 << 3);
  EXPECT_TRUE(PixelIs(Frame(), centre, kSky)) << "culled by the camera's mask";
}

TEST_F(RenderWorld, DrawOrderIsRightAfterEveryKindOfChange) {
  // The draw list is kept sorted between frames; each change must still show in the next one.
  ShapeRenderer* a = Circle({0, 0, 0}, 0.2f, Color::red(), 1);
  ShapeRenderer* b = Circle({0, 0, 0}, 0.2f, Color::green(), 2);
  ShapeRenderer* c = Circle({0, 0, 0}, 0.2f, Color::blue(), 3);
  using List = std::vector<Renderer*>;
  Frame();
  EXPECT_EQ(system->drawList(), (List{a, b, c}));
  Frame();
  EXPECT_EQ(system->drawList(), (List{a, b, c})) << "no change, same order";
  a->sortingOrder = 4;  // a key changes, nothing joins or leaves
  Frame();
  EXPECT_EQ(system->drawList(), (List{b, c, a}));
  c->sortingLayer = -1;
  Frame();
  EXPECT_EQ(system->drawList(), (List{c, b, a}));
  ShapeRenderer* d = Circle({0, 0, 0}, 0.2f, Color::white(), 3);  // joins between b and a
  Frame();
  EXPECT_EQ(system->drawList(), (List{c, b, d, a}));
  b->SetEnabled(false);
  Frame();
  EXPECT_EQ(system->drawList(), (List{c, d, a}));
  world.engine().Destroy(&d->gameObject());
  Frame();
  // The list is checked after two frames, so the test does not settle whether the renderer is gone
  // after the first.
  Frame();
  EXPECT_EQ(system->drawList(), (List{c, a})) << "a destroyed renderer leaves the list";
  b->SetEnabled(true);
  b->sortingOrder = 10;  // joins and has a new key in the same frame
  Frame();
  EXPECT_EQ(system->drawList(), (List{c, a, b}));
}

TEST_F(RenderWorld, SkyGradientAndShapesMakeANonBlankPictureThatSaves) {
  cam->clearFlags = CameraClear::SkyGradient;
  cam->skyTop = Color::FromHex(0x3070C0);
  cam->skyBottom = Color::FromHex(0xF0F0E0);
  SceneObject* ground = world.Create("Ground");
  ground->transform().SetPosition({0, -3, 0});
  auto* box = ground->AddComponent<ShapeRenderer>();
  box->shape = ShapeKind::Box;
  box->size = {30, 2};
  box->color = Color::FromHex(0x6A8F4E);
  SceneObject* limb = world.Create("Limb");
  limb->transform().SetRotation(Quaternion::Euler(0, 0, 30));
  auto* capsule = limb->AddComponent<ShapeRenderer>();
  capsule->shape = ShapeKind::Capsule;
  capsule->size = {0.4f, 2.0f};
  capsule->color = Color::FromHex(0x202028);
  capsule->outlineWidth = 0.1f;
  capsule->outlineColor = Color::white();
  PixelBuffer px = Frame();

  double sum = 0, sq = 0;
  int n = 0;
  for (int y = 0; y < px.height; y += 3)
    for (int x = 0; x < px.width; x += 3) {
      Rgba8 c = px.At(x, y);
      double l = 0.3 * c.r + 0.6 * c.g + 0.1 * c.b;
      sum += l;
      sq += l * l;
      ++n;
    }
  // The mean of the squares less the square of the mean: a picture half 0 and half 100 gives 5000
  // - 2500 = 2500, one of a single colour gives 0.
  double mean = sum / n, variance = sq / n - mean * mean;
  EXPECT_GT(variance, 200.0) << "a blank picture has no variance";
  EXPECT_GT(px.At(5, 175).b, px.At(5, 175).r) << "blue sky at the top";
  EXPECT_TRUE(PixelIs(px, cam->WorldToScreenPoint({0, -3, 0}), box->color));
  EXPECT_TRUE(PixelIs(px, cam->WorldToScreenPoint({0, 0, 0}), capsule->color));
  // The capsule is turned 30 degrees: its top end lies up and to the left.
  Vector3 end = cam->WorldToScreenPoint(Quaternion::Euler(0, 0, 30) * Vector3{0, 0.75f, 0});
  EXPECT_TRUE(PixelIs(px, end, capsule->color));
  // The outline shows just outside the side of the capsule.
  Vector3 side = cam->WorldToScreenPoint(Quaternion::Euler(0, 0, 30) * Vector3{0.25f, 0, 0});
  // The half width is 0.2 and the outline 0.1, so 0.25 lies in the middle of the band. That band
  // is only about 1.6 pixels wide, so its colour may be mixed with its neighbours, hence the wide
  // tolerance.
  EXPECT_TRUE(PixelIs(px, side, Color::white(), 40));

  testing_support::TempFolder tmp;
  std::string path = (tmp.path() / "shots" / "frame.png").string();
  bool saved = false;
  // The callback captures locals by reference, so the frame that runs it has to come before they
  // go out of scope. The folder named shots is not made here; saving has to create it.
  system->RequestScreenshot(path, [&](bool ok, const std::string& what) {
    saved = ok;
    EXPECT_EQ(what, path);
  });
  world.Frames(1);
  EXPECT_TRUE(saved);
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(RenderWorld, LineWidthAndColourRunFromStartToEnd) {
  SceneObject* obj = world.Create("Line");
  auto* line = obj->AddComponent<LineRenderer>();
  line->SetPositionCount(3);
  line->SetPosition(0, {-4, 0, 0});
  line->SetPosition(1, {0, 0, 0});
  line->SetPosition(2, {4, 0, 0});
  line->SetPosition(7, {9, 9, 9});  // ignored
  EXPECT_EQ(line->positionCount(), 3);
  line->startWidth = 1.0f;
  line->endWidth = 0.2f;
  line->startColor = Color::red();
  line->endColor = Color::blue();
  EXPECT_FLOAT_EQ(line->WidthAt(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(line->WidthAt(1.0f), 0.2f);
  EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.6f);
  EXPECT_EQ(line->ColorAt(0.0f), Color::red());
  EXPECT_EQ(line->ColorAt(1.0f), Color::blue());

  PixelBuffer px = Frame();
  float ppu = 180.0f / (2.0f * 10.0f * std::tan(30.0f * Mathf::Deg2Rad));
  // A tenth of a unit in from each end of an 8 unit line is about 1 percent along, which shifts
  // the colour by about 3 of 255.
  Vector3 start = cam->WorldToScreenPoint({-3.9f, 0, 0}), end = cam->WorldToScreenPoint({3.9f, 0, 0});
  EXPECT_TRUE(PixelIs(px, start, Color::red(), 12));
  EXPECT_TRUE(PixelIs(px, end, Color::blue(), 12));
  // Thick at the start, thin at the end.
  EXPECT_TRUE(PixelIs(px, start + Vector3{0, 0.4f * ppu, 0}, Color::red(), 20));
  // 0.4 units is inside the half width of about 0.5 at the start and outside the 0.1 at the end.
  EXPECT_TRUE(PixelIs(px, end + Vector3{0, 0.4f * ppu, 0}, kSky));

  line->widthCurve = AnimationCurve::Linear(0.0f, 0.1f, 1.0f, 0.1f);
  line->roundCaps = true;
  EXPECT_FLOAT_EQ(line->WidthAt(0.0f), 0.1f) << "a curve with keys wins over start and end";
  line->useWorldSpace = false;
  obj->transform().SetPosition({0, 2, 0});
  px = Frame();
  EXPECT_TRUE(PixelIs(px, cam->WorldToScreenPoint({0, 2, 0}), Color::Lerp(Color::red(), Color::blue(), 0.5f), 12))
      << "local points follow the object";
  EXPECT_TRUE(PixelIs(px, cam->WorldToScreenPoint({0, 0, 0}), kSky));
}

TEST_F(RenderWorld, SpritesParticlesAndTextDraw) {
  SceneObject* s = world.Create("Sprite");
  s->transform().SetPosition({-3, 0, 0});
  auto* sprite = s->AddComponent<SpriteRenderer>();
  sprite->sprite = "white";
  sprite->size = {2, 1};
  sprite->color = Color::green();
  auto* missing = world.Create("Missing")->AddComponent<SpriteRenderer>();
  missing->sprite = "no such texture";

  SceneObject* p = world.Create("Burst");
  p->transform().SetPosition({3, 0, 0});
  auto* ps = p->AddComponent<ParticleSystem>();
  ps->rateOverTime = 0;
  ps->bursts = {{0.0f, 40}};
  // Without speed the squares stay stacked on the emitter, so its centre is solid red.
  ps->startSpeed = {0, 0};
  ps->startSize = {0.5f, 0.5f};
  ps->startColor = Color::red();
  ps->look = ParticleLook::Square;

  auto* text = world.Create("Label")->AddComponent<WorldText>();
  text->transform().SetPosition({0, 2.5f, 0});
  text->text = "HIT";
  text->fontSize = 1.0f;
  text->color = Color::white();
  text->style = TextStyle::Outline;

  PixelBuffer px = Frame();
  // The sprite covers x from -4 to -2 and y from -0.5 to 0.5: this point is just inside, the next
  // just outside.
  EXPECT_TRUE(PixelIs(px, cam->WorldToScreenPoint({-3.8f, 0.4f, 0}), Color::green()));
  EXPECT_TRUE(PixelIs(px, cam->WorldToScreenPoint({-4.2f, 0, 0}), kSky));
  EXPECT_TRUE(PixelIs(px, cam->WorldToScreenPoint({3, 0, 0}), Color::red()));
  // Some white text pixels around the label's anchor.
  Vector3 a = cam->WorldToScreenPoint({0, 2.5f, 0});
  int white = 0;
  for (int y = -8; y <= 8; ++y)
    for (int x = -20; x <= 20; ++x) white += Near(px.At(int(a.x) + x, int(a.y) + y), {255, 255, 255, 255}, 10);
  EXPECT_GT(white, 10);

  // Turned text: the layout follows the object's roll.
  text->transform().SetRotation(Quaternion::Euler(0, 0, 20));
  TextFormat f;
  Vector2 anchor;
  ASSERT_TRUE(text->Layout(cam->View(), f, anchor));
  EXPECT_NEAR(f.rotation, 20.0f, 0.01f);
  EXPECT_NEAR(f.size, 180.0f / (2.0f * 10.0f * std::tan(30.0f * Mathf::Deg2Rad)), 0.01f);
  px = Frame();
}

TEST(RenderBackendText, TurnedTextTurnsAboutItsAnchor) {
  std::string error;
  auto backend = SdlOffscreenBackend::Create(200, 200, &error);
  ASSERT_TRUE(backend) << error;
  auto whiteIn = [&](int x0, int y0, int x1, int y1) {
    PixelBuffer px;
    EXPECT_TRUE(backend->ReadPixels(px, &error)) << error;
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += px.At(x, y).r > 200;
    return n;
  };
  TextFormat f;
  f.size = 24.0f;
  f.style = TextStyle::Outline;
  // Red is 128 here, below the 200 that whiteIn looks for, so the outline is not counted as text.
  f.effectColor = Color::FromHex(0x800000);
  for (float rotation : {0.0f, 90.0f}) {
    f.rotation = rotation;
    backend->BeginFrame(Color::black());
    backend->DrawText("HHHHHH", Vector2{100, 40}, f);
    backend->EndFrame();
    // The first region is right of the anchor, the second left of it and taller: level text fills
    // the first, text turned by 90 degrees runs up through the second.
    int alongX = whiteIn(100, 40, 200, 75), alongY = whiteIn(65, 40, 100, 200);
    if (rotation == 0.0f) {
      EXPECT_GT(alongX, 100);
      EXPECT_EQ(alongY, 0);
    } else {
      EXPECT_EQ(alongX, 0) << "a quarter turn stands the line up, to the left of its anchor";
      EXPECT_GT(alongY, 100);
    }
  }
}

TEST(RenderSystem, HeadlessBackendDrawsNothingButRunsTheSameWay) {
  testing_support::TestWorld world;
  NullBackend null(640, 360);
  RenderSystem system(&null);
  world.engine().AddSystem(&system);
  world.Create("Cam")->AddComponent<Camera>();
  world.Create("Shape")->AddComponent<ShapeRenderer>();
  world.Frames(2);
  EXPECT_EQ(system.drawList().size(), 1u);
  EXPECT_EQ(Screen::width(), 640);
  EXPECT_EQ(RenderSystem::Instance(), &system);
  // Locals go in reverse order, system before world, so the engine must let go of it first.
  world.engine().RemoveSystem(&system);
  Screen::SetSize(1280, 720);
}

TEST(RenderSystem, SteadyFramesAllocateNothing) {
  if (!kCountingAllocations) GTEST_SKIP() << "allocations are not counted under the address sanitizer";
  // Taken before the scene is built, so that the later check proves the counter is working and a
  // zero below means something.
  long start = g_allocations.load();
  testing_support::TestWorld world;
  NullBackend null(640, 360);
  RenderSystem system(&null);  // reserves its lists and scratch now
  world.Create("Cam")->AddComponent<Camera>();
  for (int i = 0; i < 20; ++i) {
    auto* s = world.Create("Shape")->AddComponent<ShapeRenderer>();
    // Goes through four shape kinds, while the falling order makes the sorted list the reverse of
    // creation.
    s->shape = static_cast<ShapeKind>(i % 4);
    s->points = {{0, 0}, {1, 0}, {1, 1}, {0.5f, 0.3f}};
    s->outlineWidth = 0.05f;
    s->sortingOrder = 20 - i;
  }
  auto* line = world.Create("Line")->AddComponent<LineRenderer>();
  for (int i = 0; i < 20; ++i) line->positions.push_back({i * 0.3f, std::sin(i * 0.3f), 0});
  line->roundCaps = true;
  auto* ps = world.Create("Sparks")->AddComponent<ParticleSystem>();
  ps->rateOverTime = 200;
  ps->startLifetime = {0.5f, 1.0f};
  world.Create("Sprite")->AddComponent<SpriteRenderer>()->sprite = "circle";
  world.Create("Text")->AddComponent<WorldText>()->text = "12";
  // Added once the scene exists, so the system has to pick up renderers made before it was
  // attached.
  world.engine().AddSystem(&system);
  world.Frames(120);  // warm: buffers at their largest, particles at their steady count
  long before = g_allocations.load();
  EXPECT_GT(before, start) << "the counter sees the scene and its buffers made";
  world.Frames(60);
  EXPECT_EQ(g_allocations.load() - before, 0);
  // 20 shapes, a line, a particle system, a sprite and a text.
  EXPECT_EQ(system.drawList().size(), 24u);
  world.engine().RemoveSystem(&system);
  Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace engine
