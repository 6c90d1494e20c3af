#pragma once
// Where the text assets live: $BLINKBOW_ASSETS when set; else the source tree's assets folder
// (BLINKBOW_SOURCE_ASSETS, compiled in) when it exists; else "assets" beside the executable.
#include <filesystem>
#include <string>

namespace engine {

class AssetPaths {
 public:
  static std::filesystem::path Root();
  /// The rule of Root() with its inputs given (env may be null or empty).
  static std::filesystem::path Resolve(const char* env, const std::filesystem::path& sourceAssets,
                                       const std::filesystem::path& exeDir);
  static std::filesystem::path Templates(const std::filesystem::path& root) { return root / "templates"; }
  static std::filesystem::path Scenes(const std::filesystem::path& root) { return root / "scenes"; }
  /// The folder of the running executable (empty when unknown).
  static std::filesystem::path ExecutableDir();
};

}  // namespace engine
