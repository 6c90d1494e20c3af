#include "game/ui/GameIcons.hpp"

#include <cstdint>
#include <vector>

#include "engine/core/Vector.hpp"
#include "engine/render/TextureLibrary.hpp"
#include "engine/ui/Sprite.hpp"
#include "game/ui/IconCanvas.hpp"
#include "game/ui/ItemIcons.hpp"

namespace game {
namespace {

using engine::Color;

constexpr int kSide = 64;

using Canvas = IconCanvas;
using sdf::Box;
using sdf::Circle;

std::vector<uint8_t> DoorIcon() {
  Canvas c(kSide);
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
  Canvas c(kSide);
  c.Fill([](float x, float y) { return Circle(x, y, 32, 32, 31); }, Color::white());
  return c.pixels();
}

std::vector<uint8_t> EnemyIcon() {
  Canvas c(kSide);
  c.Fill([](float x, float y) { return Circle(x, y, 32, 32, 29); }, Color::FromHex(0x10131C));
  c.Fill([](float x, float y) { return Circle(x, y, 32, 32, 26); }, Color::FromHex(0xE8505B));
  c.Fill([](float x, float y) { return Circle(x, y, 32, 32, 16); }, Color::FromHex(0xFFFFFF));
  c.Fill([](float x, float y) { return Circle(x, y, 32, 32, 9); }, Color::FromHex(0xE8505B));
  return c.pixels();
}

}  // namespace

void RegisterGameIcons() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterItemIcons();
  // UI images take their sprites from the sprite library; world sprites from the texture one.
  engine::TextureLibrary::AddMaker([](engine::RenderBackend& backend) {
    engine::SpriteLibrary::CreateFromPixels(backend, "door_icon", kSide, kSide, DoorIcon());
    engine::SpriteLibrary::CreateFromPixels(backend, "enemy_icon", kSide, kSide, EnemyIcon());
    engine::SpriteLibrary::CreateFromPixels(backend, "disc", kSide, kSide, Disc());
  });
}

}  // namespace game
