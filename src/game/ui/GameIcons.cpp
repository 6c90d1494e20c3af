/*
 * Paints the game's UI sprites in code and registers them by name, so they need no image files.
 * The door, disc, enemy and hand icons are filled straight onto a canvas from distance functions,
 * while the currencies and the lock are lists of shapes that PaintItemIcon turns into pixels. The
 * tab faces are plain colour tiles. RegisterGameIcons queues one maker with the texture library;
 * the painting happens when that maker is called with a render backend.
 */
#include "game/ui/GameIcons.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Mathf.hpp"
#include "engine/core/Vector.hpp"
#include "engine/render/TextureLibrary.hpp"
#include "engine/ui/Sprite.hpp"
#include "game/ui/IconCanvas.hpp"
#include "game/ui/ItemIcons.hpp"

namespace game {
namespace {

using engine::Color;

// The coordinates in the drawings below assume this side, with 32 as the centre.
constexpr int kSide = 64;

using Canvas = IconCanvas;
using sdf::Box;
using sdf::Circle;

// Layers are painted back to front, so the order of the fills matters. Box takes a centre and half
// extents: the frame covers y 12 to 56, and the opening painted over it covers y 19 to 55, which
// leaves a lintel 7 thick and a sill 1 thick.
std::vector<uint8_t> DoorIcon() {
  Canvas c(kSide);
  const Color frame = Color::FromHex(0x5B4636), portal = Color::FromHex(0x8F5CFF), glow = Color::FromHex(0xD2B8FF);
  // Rows run from the top: the lintel is near y = 10, the sill at y = 58.
  c.Fill([](float x, float y) { return Box(x, y, 32, 34, 22, 25); }, Color::FromHex(0x10131C));
  // Half extents 3 smaller than the dark box behind leave a dark rim 3 wide.
  c.Fill([](float x, float y) { return Box(x, y, 32, 34, 19, 22); }, frame);
  c.Fill([](float x, float y) { return Box(x, y, 32, 37, 12, 18); }, Color::FromHex(0x3B1E6E));
  c.Fill([](float x, float y) { return Circle(x, y, 32, 37, 10); }, portal);
  c.Fill([](float x, float y) { return Circle(x, y, 32, 37, 4.5f); }, glow);
  return c.pixels();
}

// White, so that a tint colour multiplied onto it shows unchanged; radius 31 leaves one unit free
// at the border.
std::vector<uint8_t> Disc() {
  Canvas c(kSide);
  c.Fill([](float x, float y) { return Circle(x, y, 32, 32, 31); }, Color::white());
  return c.pixels();
}

// Each smaller circle covers the middle of the one before, leaving rings: dark from 29 to 26, red
// from 26 to 16, white from 16 to 9, then a red centre.
std::vector<uint8_t> EnemyIcon() {
  Canvas c(kSide);
  c.Fill([](float x, float y) { return Circle(x, y, 32, 32, 29); }, Color::FromHex(0x10131C));
  c.Fill([](float x, float y) { return Circle(x, y, 32, 32, 26); }, Color::FromHex(0xE8505B));
  c.Fill([](float x, float y) { return Circle(x, y, 32, 32, 16); }, Color::FromHex(0xFFFFFF));
  c.Fill([](float x, float y) { return Circle(x, y, 32, 32, 9); }, Color::FromHex(0xE8505B));
  return c.pixels();
}

// Signed distance to a thick line from a to b with round ends, negative inside. The point is
// projected onto the line and t is clamped to the segment: for a = (26, 10), b = (26, 36), r =
// 6.5, the point (26, 0) gets t = 0 and distance 10 - 6.5 = 3.5. The ends must differ, since their
// squared distance is the divisor.
float Capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
  const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  const float t = engine::Mathf::Clamp01((px * dx + py * dy) / (dx * dx + dy * dy));
  return std::hypot(px - dx * t, py - dy * t) - r;
}

// A hand pointing up with its index finger (the fingertip at x = 26, y = 3), white with a dark
// rim so it reads over sky and ground alike.
std::vector<uint8_t> HandIcon() {
  // The union of the parts is the minimum of their distances. Subtracting grow pushes the whole
  // outline outward, so the rim follows the hand without a second drawing. The fingertip lies at
  // 10 - 6.5 = 3.5, and at 0.5 with the rim of 3, just inside the canvas.
  auto hand = [](float x, float y, float grow) {
    float d = Capsule(x, y, 26, 10, 26, 36, 6.5f);         // index finger
    // Subtracting 5 rounds the corners and widens the box by 5 on each side, to x 17 to 53.
    d = std::min(d, Box(x, y, 35, 46, 13, 11) - 5.0f);     // palm
    d = std::min(d, Capsule(x, y, 36, 33, 36, 40, 5.5f));  // curled fingers
    d = std::min(d, Capsule(x, y, 45, 35, 45, 42, 5.0f));
    d = std::min(d, Capsule(x, y, 15, 38, 20, 48, 5.0f));  // thumb
    return d - grow;
  };
  Canvas c(kSide);
  c.Fill([&](float x, float y) { return hand(x, y, 3.0f); }, Color::FromHex(0x10131C));
  c.Fill([&](float x, float y) { return hand(x, y, 0.0f); }, Color::white());
  c.Fill([](float x, float y) { return Capsule(x, y, 22, 50, 44, 50, 1.0f); }, Color::FromHex(0xC9D1E3));
  return c.pixels();
}

// The small drawings below use the item icons' shapes (64 units, y up).
IconShape Dot(engine::Vector2 at, float r, Color c) {
  return {.shape = IconShapeKind::Circle, .color = c, .at = at, .radius = r};
}
IconShape Poly(std::vector<engine::Vector2> pts, Color c) {
  return {.shape = IconShapeKind::Polygon, .color = c, .points = std::move(pts)};
}

// The shapes are painted in list order: rim, face, bar, then a highlight at the upper left, as y
// points up here.
std::vector<IconShape> CoinDrawing() {
  return {Dot({32, 32}, 28, Color::FromHex(0xC99A1E)), Dot({32, 32}, 22, Color::FromHex(0xF2C53D)),
          {.shape = IconShapeKind::Box, .color = Color::FromHex(0xC99A1E), .at = {32, 32}, .size = {8, 26}, .radius = 3},
          Dot({24, 42}, 4, Color::FromHex(0xFFF1B8))};
}

std::vector<IconShape> GemDrawing() {
  return {Poly({{10, 40}, {22, 54}, {42, 54}, {54, 40}, {32, 8}}, Color::FromHex(0x3D8FB8)),
          Poly({{22, 40}, {32, 54}, {42, 40}, {32, 14}}, Color::FromHex(0x7CC6E8))};
}

// The parts have to touch: the stem spans y 12 to 28, meeting the cup's bottom edge at 28 and
// running into the base, which spans 6 to 14.
std::vector<IconShape> TrophyDrawing() {
  const Color gold = Color::FromHex(0xF2C53D);
  return {{.shape = IconShapeKind::Ring, .color = gold, .at = {16, 42}, .radius = 8, .width = 4},
          {.shape = IconShapeKind::Ring, .color = gold, .at = {48, 42}, .radius = 8, .width = 4},
          Poly({{14, 56}, {50, 56}, {42, 28}, {22, 28}}, gold),
          {.shape = IconShapeKind::Box, .color = gold, .at = {32, 20}, .size = {8, 16}},
          {.shape = IconShapeKind::Box, .color = Color::FromHex(0x9A6B3F), .at = {32, 10}, .size = {30, 8}, .radius = 2}};
}

// The shackle comes first so the body hides its ends: they stop at y = 36, below the body's top at
// 24 + 15 = 39.
std::vector<IconShape> LockDrawing() {
  return {{.shape = IconShapeKind::Arc, .color = Color::FromHex(0xB8C2D9), .at = {32, 36}, .radius = 13, .width = 6,
           .angles = {0, 180}},
          {.shape = IconShapeKind::Box, .color = Color::FromHex(0xF2A541), .at = {32, 24}, .size = {40, 30}, .radius = 5},
          Dot({32, 26}, 4, Color::FromHex(0x10131C))};
}

// An 8 by 8 RGBA tile, 256 bytes; the size must match the one given at registration. Channels must
// lie within 0 to 1, since converting an out-of-range float to uint8_t is undefined.
std::vector<uint8_t> Flat(Color c) {
  std::vector<uint8_t> px(8 * 8 * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = static_cast<uint8_t>(c.r * 255.0f), px[i + 1] = static_cast<uint8_t>(c.g * 255.0f);
    px[i + 2] = static_cast<uint8_t>(c.b * 255.0f), px[i + 3] = static_cast<uint8_t>(c.a * 255.0f);
  }
  return px;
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
    engine::SpriteLibrary::CreateFromPixels(backend, "hand", kSide, kSide, HandIcon());
    std::vector<engine::Sprite> currencies;
    // The list order sets the sheet indices: coin 0, gem 1, trophy 2. Reordering it would change
    // which icon a label's sprite tag shows.
    for (const auto& [name, drawing] : {std::pair{kCoinSprite, CoinDrawing()}, std::pair{kGemSprite, GemDrawing()},
                                        std::pair{kTrophySprite, TrophyDrawing()}})
      currencies.push_back(engine::SpriteLibrary::CreateFromPixels(backend, name, kSide, kSide, PaintItemIcon(drawing, kSide)));
    engine::SpriteLibrary::AddSheet(kCurrencySheet, currencies);
    engine::SpriteLibrary::SetDefaultSheet(kCurrencySheet);
    engine::SpriteLibrary::CreateFromPixels(backend, kLockSprite, kSide, kSide, PaintItemIcon(LockDrawing(), kSide));
    engine::SpriteLibrary::CreateFromPixels(backend, kTabOnSprite, 8, 8, Flat(Color::FromHex(0xF2A541)));
    engine::SpriteLibrary::CreateFromPixels(backend, kTabOffSprite, 8, 8, Flat(Color::FromHex(0x2E3A57)));
  });
}

}  // namespace game
