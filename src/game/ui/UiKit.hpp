#pragma once
// Building blocks of the game's code-built screens, one look for all: dark translucent panels,
// bold outlined titles, rounded-looking flat buttons with a press swell. Sizes are canvas units
// (the root canvas scales a 1280 x 720 layout to the window).
#include <string>

#include "engine/core/Vector.hpp"

namespace engine {
class Button;
class Image;
class Label;
class RectTransform;
class Scene;
class Transform;
}  // namespace engine

namespace game::uikit {

inline constexpr engine::Color kPanel = engine::Color::FromHex(0x141A2AD9, true);
inline constexpr engine::Color kShade = engine::Color::FromHex(0x0A0D1699, true);
inline constexpr engine::Color kPanelEdge = engine::Color::FromHex(0x2E3A57);
inline constexpr engine::Color kPrimary = engine::Color::FromHex(0xF2A541);
inline constexpr engine::Color kSecondary = engine::Color::FromHex(0x3D8FB8);
inline constexpr engine::Color kInk = engine::Color::FromHex(0x10131C);
inline constexpr engine::Color kText = engine::Color::white();
inline constexpr engine::Color kMuted = engine::Color::FromHex(0xB8C2D9);

/// A box anchored at `anchor` of its parent (0..1 each axis), its pivot there too, offset by
/// `position`.
engine::RectTransform* Box(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                           engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
/// A box filling its parent, `inset` in from every side.
engine::RectTransform* Fill(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                            float inset = 0.0f);
/// A flat image on a box; decorative (takes no pointers) unless `catchesPointers`.
engine::Image* Paint(engine::RectTransform* box, engine::Color color, bool catchesPointers = false);
/// A panel with a thin lighter edge; it swallows presses (nothing behind a panel reacts).
engine::RectTransform* Panel(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                             engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                             engine::Color color = kPanel);
/// A bold, outlined text filling its box.
engine::Label* Text(engine::RectTransform* box, const std::string& text, float size, bool bold = true,
                    engine::Color color = kText);
/// A title line: bold, large, with a dark outline.
engine::Label* Title(engine::Scene& scene, engine::Transform* parent, const std::string& text,
                     engine::Vector2 anchor, engine::Vector2 position, float size = 64.0f);
/// A centred dialog over a dimmed screen (the shade swallows presses), with its title; returns
/// the dialog panel.
engine::Transform* Dialog(engine::Scene& scene, engine::Transform* root, const std::string& title,
                          engine::Vector2 size);
/// A button with a caption and the press swell (CustomButton, scale animation).
engine::Button* MakeButton(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                           const std::string& caption, engine::Vector2 anchor, engine::Vector2 position,
                           engine::Vector2 size, engine::Color color = kPrimary, float textSize = 40.0f);

/// Anchor (and pivot) points of a box in its parent, 0..1 from the lower left.
namespace anchors {
inline constexpr engine::Vector2 kTop{0.5f, 1.0f}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 0.0f};
inline constexpr engine::Vector2 kTopLeft{0.0f, 1.0f}, kTopRight{1.0f, 1.0f}, kBottomLeft{0.0f, 0.0f};
inline constexpr engine::Vector2 kBottomCentre{0.5f, 0.0f}, kLeft{0.0f, 0.5f}, kRight{1.0f, 0.5f};
}  // namespace anchors

}  // namespace game::uikit
