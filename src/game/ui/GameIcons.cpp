#include "game/ui/GameIcons.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Mathf.hpp"
#include "engine/core/Vector.hpp"
#include "engine/render/TextureLibrary.hpp"
#include "engine/ui/Sprite.hpp"

namespace game {
namespace {

using engine::Color;

constexpr int kSide = 64;

/// An RGBA canvas painted back to front; coverage is one pixel of smooth edge from a signed
/// distance (negative inside, in pixels).
class Canvas {
 public:
  Canvas() : px_(static_cast<size_t>(kSide) * kSide * 4, 0) {}
  template <class Sdf>
  void Fill(Sdf sdf, Color c) {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const float cover = engine::Mathf::Clamp01(0.5f - sdf(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
        if (cover <= 0.0f) continue;
        uint8_t* p = &px_[(static_cast<size_t>(y) * kSide + static_cast<size_t>(x)) * 4];
        const float a = c.a * cover, keep = 1.0f - a;
        const float outA = a + p[3] / 255.0f * keep;
        auto mix = [&](int i, float v) {
          const float dst = p[i] / 255.0f * (p[3] / 255.0f) * keep;
          p[i] = static_cast<uint8_t>(std::lround(outA > 0.0f ? (v * a + dst) / outA * 255.0f : 0.0f));
        };
        mix(0, c.r), mix(1, c.g), mix(2, c.b);
        p[3] = static_cast<uint8_t>(std::lround(outA * 255.0f));
      }
  }
  const std::vector<uint8_t>& pixels() const { return px_; }

 private:
  std::vector<uint8_t> px_;
};

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
float Box(float x, float y, float cx, float cy, float hw, float hh) {
  const float dx = std::abs(x - cx) - hw, dy = std::abs(y - cy) - hh;
  return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
}

std::vector<uint8_t> DoorIcon() {
  Canvas c;
  const Color frame = Color::FromHex(0x5B4636), portal = Color::FromHex(0x8F5CFF), glow = Color::FromHex(0xD2B8FF);
  // Rows run from the top: the lintel is near y = 10, the sill at y = 58.
  c.Fill([](float x, float y) { return Box(x, y, 32, 34, 22, 25); }, Color::FromHex(0x10131C));
  c.Fill([](float x, float y) { return Box(x, y, 32, 34, 19, 22); }, frame);
  c.Fill([](float x, float y) { return Box(x, y, 32, 37, 12, 18); }, Color::FromHex(0x3B1E6E));
  c.Fill([](float x, float y) { return Circle(x, y, 32, 37, 10); }, portal);
  c.Fill([](float x, float y) { return Circle(x, y, 32, 37, 4.5f); }, glow);
  return c.pixels();
}

std::vector<uint8_t> Disc() {
  Canvas c;
  c.Fill([](float x, float y) { return Circle(x, y, 32, 32, 31); }, Color::white());
  return c.pixels();
}

std::vector<uint8_t> EnemyIcon() {
  Canvas c;
  c.Fill([](float x, float y) { return Circle(x, y, 32, 32, 29); }, Color::FromHex(0x10131C));
  c.Fill([](float x, float y) { return Circle(x, y, 32, 32, 26); }, Color::FromHex(0xE8505B));
  c.Fill([](float x, float y) { return Circle(x, y, 32, 32, 16); }, Color::FromHex(0xFFFFFF));
  c.Fill([](float x, float y) { return Circle(x, y, 32, 32, 9); }, Color::FromHex(0xE8505B));
  return c.pixels();
}

float Capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
  const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  const float t = engine::Mathf::Clamp01((px * dx + py * dy) / (dx * dx + dy * dy));
  return std::hypot(px - dx * t, py - dy * t) - r;
}

// A hand pointing up with its index finger (the fingertip at x = 26, y = 3), white with a dark
// rim so it reads over sky and ground alike.
std::vector<uint8_t> HandIcon() {
  auto hand = [](float x, float y, float grow) {
    float d = Capsule(x, y, 26, 10, 26, 36, 6.5f);                      // index finger
    d = std::min(d, Box(x, y, 35, 46, 13, 11) - 5.0f);                  // palm
    d = std::min(d, Capsule(x, y, 36, 33, 36, 40, 5.5f));               // curled fingers
    d = std::min(d, Capsule(x, y, 45, 35, 45, 42, 5.0f));
    d = std::min(d, Capsule(x, y, 15, 38, 20, 48, 5.0f));               // thumb
    return d - grow;
  };
  Canvas c;
  c.Fill([&](float x, float y) { return hand(x, y, 3.0f); }, Color::FromHex(0x10131C));
  c.Fill([&](float x, float y) { return hand(x, y, 0.0f); }, Color::white());
  c.Fill([](float x, float y) { return Capsule(x, y, 22, 50, 44, 50, 1.0f); }, Color::FromHex(0xC9D1E3));
  return c.pixels();
}

}  // namespace

void RegisterGameIcons() {
  static bool done = false;
  if (done) return;
  done = true;
  // UI images take their sprites from the sprite library; world sprites from the texture one.
  engine::TextureLibrary::AddMaker([](engine::RenderBackend& backend) {
    engine::SpriteLibrary::CreateFromPixels(backend, "door_icon", kSide, kSide, DoorIcon());
    engine::SpriteLibrary::CreateFromPixels(backend, "enemy_icon", kSide, kSide, EnemyIcon());
    engine::SpriteLibrary::CreateFromPixels(backend, "disc", kSide, kSide, Disc());
    engine::SpriteLibrary::CreateFromPixels(backend, "hand", kSide, kSide, HandIcon());
  });
}

}  // namespace game
