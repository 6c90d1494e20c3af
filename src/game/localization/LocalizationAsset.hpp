#pragma once
// The shipped table as a file: "Localization Data.json" in the asset folder's localization/
// folder. It holds the table's fields with the font sets by family name and each material by its
// look; an entry lists only the columns that have text. The import tool writes it from a
// spreadsheet export, keeping the fonts and the endpoint of the table already there.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "game/localization/LocalizationData.hpp"

namespace game {

inline constexpr const char* kLocalizationAssetName = "Localization Data";

/// Where the built-in table lives under an asset folder.
std::filesystem::path LocalizationAssetPath(const std::filesystem::path& assetRoot);

/// The table from the file's text; nullptr with `error` saying what and where when the text is
/// no table (not JSON, an unknown key, a wrong type, an entry without ID, an unknown font).
std::unique_ptr<LocalizationData> ParseLocalizationAsset(std::string_view text, std::string& error);
/// The file's text for a table; ParseLocalizationAsset reads it back to an equal table.
std::string LocalizationAssetText(const LocalizationData& data);

/// Reads the built-in table of an asset folder; nullptr with `error` set when it is missing or
/// broken.
std::unique_ptr<LocalizationData> LoadLocalizationAsset(const std::filesystem::path& assetRoot, std::string& error);

/// The authoring tool: imports a spreadsheet export into the built-in table of an asset folder
/// (replaced atomically). Says what it did on `out` and what went wrong on `err`. Exit code: 0,
/// or 2 when the export cannot be read or imported or the table cannot be written.
int ImportLocalization(const std::string& exportFile, const std::filesystem::path& assetRoot, std::FILE* out,
                       std::FILE* err);

}  // namespace game
