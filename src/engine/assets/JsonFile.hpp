#pragma once
// Reading an asset file: size-capped, parsed with line and column in the error, and the check that
// an asset name stays inside its folder.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

/// Files larger than this are refused rather than read (no asset comes near it).
inline constexpr std::uintmax_t kMaxAssetFileBytes = 16u << 20;

/// The parsed file, or nullptr with error "FILE: problem" (unreadable, too large, invalid JSON
/// with line and column).
std::shared_ptr<const nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string& error);

/// An asset name is a relative path of plain segments ("arrow", "enemies/archer"): no empty,
/// "." or ".." segment, no backslash, no leading "/". Empty result when fine, else the problem.
std::string CheckAssetName(const std::string& name);

}  // namespace engine
