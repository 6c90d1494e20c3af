#pragma once
// One font with its four looks. A label's "material" is the pair of its font set and its look
// (plain, outline, drop outline, shadow): switching a label to another font set keeps its look by
// finding the look's index in one set and taking the material at that index in the other.
#include <array>
#include <cstdint>
#include <string>

#include "engine/render/TextFormat.hpp"

namespace game {

struct FontMaterial {
  /// FontLibrary set index.
  int fontSet = 0;
  engine::TextStyle style = engine::TextStyle::Plain;
  bool operator==(const FontMaterial&) const = default;
};

class TMPFontMaterialMap {
 public:
  enum class FontStyle : int32_t { DEFAULT = 0, OUTLINE = 1, DROP_OUTLINE = 2, SHADOW = 3 };

  /// FontLibrary set index of the font.
  int mainAsset = 0;
  FontMaterial defaultMaterial;
  FontMaterial outlineMaterial;
  FontMaterial dropOutlineMaterial;
  FontMaterial shadownMaterial;
  /// The four materials by FontStyle; FillMaterials() copies them from the four fields.
  std::array<FontMaterial, 4> materials{};

  /// The four looks of one font set, materials filled.
  static TMPFontMaterialMap ForFontSet(int fontSet);

  int GetFont() const { return mainAsset; }
  /// The index of the first entry of materials equal to material; DEFAULT when none is.
  FontStyle GetFontStyle(const FontMaterial& material) const;
  /// The material of a look; a value outside the four (a data error) gives the DEFAULT one.
  const FontMaterial& GetFontMaterial(FontStyle fontStyle) const;
  void FillMaterials();
};

/// The FontLibrary set of a family name ("DejaVu Sans" -> 0); -1 when the game has no such set.
int FontSetOfFamily(const std::string& family);
/// The family name of a FontLibrary set; "" when there is none.
std::string FamilyOfFontSet(int fontSet);

}  // namespace game
