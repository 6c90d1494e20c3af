#pragma once

namespace game {

/// Registers the localization components by name for scene and template files.
void RegisterLocalizationComponents();

}  // namespace game
