/*
 * Picks the asset folder from three candidates in order; Root collects the inputs and Resolve
 * decides, so the rule can be run with any inputs.
 */
#include "engine/assets/AssetPaths.hpp"

#include <cstdlib>

namespace engine {

std::filesystem::path AssetPaths::Resolve(const char* env, const std::filesystem::path& sourceAssets,
                                          const std::filesystem::path& exeDir) {
  // Taken as given, without checking that the folder exists.
  if (env && *env) return env;
  // With an error code a failed check does not throw and counts as "no folder".
  std::error_code ec;
  if (!sourceAssets.empty() && std::filesystem::is_directory(sourceAssets, ec)) return sourceAssets;
  return exeDir.empty() ? std::filesystem::path("assets") : exeDir / "assets";
}

std::filesystem::path AssetPaths::ExecutableDir() {
  std::error_code ec;
  // A Linux path; where it cannot be read the result is empty, and Resolve falls back to "assets"
  // in the working directory.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path AssetPaths::Root() {
#ifdef BLINKBOW_SOURCE_ASSETS
  const std::filesystem::path source = BLINKBOW_SOURCE_ASSETS;
#else
  const std::filesystem::path source;
#endif
  return Resolve(std::getenv("BLINKBOW_ASSETS"), source, ExecutableDir());
}

}  // namespace engine
