/*
 * Builds the four materials of a font set, translates between a material and its FontStyle, and
 * converts font set numbers to family names and back. A font set number is an index into the
 * engine's list of standard sets.
 */
#include "game/localization/TMPFontMaterialMap.hpp"

#include <vector>

#include "engine/render/FontLibrary.hpp"

namespace game {

namespace {
const std::vector<engine::FontSetInfo>& Sets() {
  // Fetched on first use and then kept for later calls.
  static const std::vector<engine::FontSetInfo> sets = engine::FontLibrary::StandardSets();
  return sets;
}
}  // namespace

TMPFontMaterialMap TMPFontMaterialMap::ForFontSet(int fontSet) {
  using engine::TextStyle;
  TMPFontMaterialMap map;
  map.mainAsset = fontSet;
  map.defaultMaterial = {fontSet, TextStyle::Plain};
  map.outlineMaterial = {fontSet, TextStyle::Outline};
  map.dropOutlineMaterial = {fontSet, TextStyle::DropOutline};
  map.shadownMaterial = {fontSet, TextStyle::Shadow};
  map.FillMaterials();
  return map;
}

TMPFontMaterialMap::FontStyle TMPFontMaterialMap::GetFontStyle(const FontMaterial& material) const {
  // The position in `materials` is the FontStyle value. The first match wins, and a material not
  // in the list counts as DEFAULT.
  for (std::size_t i = 0; i < materials.size(); ++i)
    if (materials[i] == material) return static_cast<FontStyle>(i);
  return FontStyle::DEFAULT;
}

const FontMaterial& TMPFontMaterialMap::GetFontMaterial(FontStyle fontStyle) const {
  const auto i = static_cast<std::size_t>(fontStyle);
  return i < materials.size() ? materials[i] : materials[0];
}

void TMPFontMaterialMap::FillMaterials() {
  // This order must follow the FontStyle values. Call it again after changing one of the four
  // members, because the list holds copies.
  materials = {defaultMaterial, outlineMaterial, dropOutlineMaterial, shadownMaterial};
}

int FontSetOfFamily(const std::string& family) {
  for (std::size_t i = 0; i < Sets().size(); ++i)
    if (Sets()[i].family == family) return static_cast<int>(i);
  // ReadFontSet relies on this negative result to report an unknown family.
  return -1;
}

std::string FamilyOfFontSet(int fontSet) {
  return fontSet >= 0 && static_cast<std::size_t>(fontSet) < Sets().size() ? Sets()[static_cast<std::size_t>(fontSet)].family
                                                                          : std::string();
}

}  // namespace game
