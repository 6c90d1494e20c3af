/*
 * Paints three 64 x 64 RGBA marker textures from distance fields and hands them to the texture
 * library. RegisterAimMarkerSprites adds one maker, which calls Marker for each look when it runs.
 * Marker asks a glyph function how far each pixel lies from the glyph's centre line; the chevron
 * and the cross build that from Segment.
 */
#include "game/combat/AimMarkerSprites.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Mathf.hpp"
#include "engine/core/Vector.hpp"
#include "engine/render/TextureLibrary.hpp"

namespace game {
namespace {

using engine::Color;
using engine::Vector2;

constexpr int kSide = 64;
constexpr float kMid = kSide * 0.5f;

/// Distance from p to the segment ab.
float Segment(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a, ap = p - a;
  // The clamp keeps the nearest point between a and b, which rounds the stroke ends; a and b must
  // differ, or this divides by zero.
  const float t = engine::Mathf::Clamp01(Vector2::Dot(ap, ab) / Vector2::Dot(ab, ab));
  return (ap - ab * t).magnitude();
}

/// A marker: a dark-rimmed ring of `ink` around `glyph`, a stroke distance field (pixels from
/// the glyph's centre line). Straight alpha, rows from the top.
template <class Glyph>
std::vector<std::uint8_t> Marker(Color ink, Glyph glyph, float glyphWidth) {
  std::vector<std::uint8_t> px(static_cast<size_t>(kSide) * kSide * 4, 0);
  const Color rim = Color::FromHex(0x141821);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // Pixel centres relative to the middle, y up: the first pixel is (-31.5, 31.5).
      const Vector2 p{static_cast<float>(x) + 0.5f - kMid, kMid - (static_cast<float>(y) + 0.5f)};
      // Ring ink spans radii 20.5 to 27.5 and its rim ends near 29.5, inside the half side of 32.
      const float ring = std::fabs(p.magnitude() - 24.0f);
      // Ink where the ring or the glyph is, a rim two pixels round both.
      const float d = std::min(ring - 3.5f, glyph(p) - glyphWidth * 0.5f);
      // Coverage falls from 1 to 0 over one pixel across an edge: at d = 0 ink is 0.5 and rim 0.8,
      // so a = 0.5 + 0.8 x 0.5 = 0.9.
      const float inkCover = engine::Mathf::Clamp01(0.5f - d);
      const float rimCover = engine::Mathf::Clamp01(0.5f - (d - 2.0f)) * 0.8f;
      const float a = inkCover + rimCover * (1.0f - inkCover);
      if (a <= 0.0f) continue;
      // Ink's share of the visible colour, as straight alpha needs; the skip above rules out a
      // zero divisor.
      const float k = inkCover / a;
      std::uint8_t* o = &px[(static_cast<size_t>(y) * kSide + static_cast<size_t>(x)) * 4];
      o[0] = static_cast<std::uint8_t>(std::lround((ink.r * k + rim.r * (1.0f - k)) * 255.0f));
      o[1] = static_cast<std::uint8_t>(std::lround((ink.g * k + rim.g * (1.0f - k)) * 255.0f));
      o[2] = static_cast<std::uint8_t>(std::lround((ink.b * k + rim.b * (1.0f - k)) * 255.0f));
      o[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
    }
  return px;
}

}  // namespace

void RegisterAimMarkerSprites() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::TextureLibrary::AddMaker([](engine::RenderBackend& backend) {
    using engine::TextureLibrary;
    auto dot = [](Vector2 p) { return p.magnitude(); };
    TextureLibrary::CreateFromPixels(backend, kAimMarkerArrow, kSide, kSide,
                                     Marker(Color::FromHex(0xFFD23A), dot, 14.0f));
    auto chevron = [](Vector2 p) {
      return std::min(Segment(p, {-11, -5}, {0, 7}), Segment(p, {0, 7}, {11, -5}));
    };
    TextureLibrary::CreateFromPixels(backend, kAimMarkerJump, kSide, kSide,
                                     Marker(Color::FromHex(0x6FF4FF), chevron, 7.0f));
    auto cross = [](Vector2 p) {
      return std::min(Segment(p, {-17, -17}, {17, 17}), Segment(p, {-17, 17}, {17, -17}));
    };
    TextureLibrary::CreateFromPixels(backend, kAimMarkerCantJump, kSide, kSide,
                                     Marker(Color::FromHex(0xFF5A5A), cross, 7.0f));
  });
}

}  // namespace game
