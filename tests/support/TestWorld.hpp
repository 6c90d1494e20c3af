#pragma once
// A headless engine for tests: fixed frame time, seeded random source, a fresh scene.
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"

namespace testing_support {

class TestWorld {
 public:
  explicit TestWorld(uint32_t seed = 1, float frameDt = 1.0f / 60.0f) : frameDt_(frameDt) {
    engine::EngineOptions o;
    o.seed = seed;
    engine_ = std::make_unique<engine::Engine>(o);
  }
  engine::Engine& engine() { return *engine_; }
  engine::Scene& scene() { return engine_->ActiveScene(); }
  engine::SceneObject* Create(const std::string& name, engine::Transform* parent = nullptr) {
    return scene().CreateObject(name, parent);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(frameDt_);
  }
  /// Runs frames until `seconds` of real time have passed.
  void Seconds(float seconds) {
    int n = static_cast<int>(seconds / frameDt_ + 0.5f);
    Frames(n);
  }
  float frameDt() const { return frameDt_; }

 private:
  float frameDt_;
  std::unique_ptr<engine::Engine> engine_;
};

/// A fresh, empty folder under the system temp folder, removed at the end of the test.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder() { std::error_code ec; std::filesystem::remove_all(path_, ec); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline TempFolder::TempFolder() {
  // mkdtemp rather than the process id: every process under node has the same one.
  std::string pattern = (std::filesystem::temp_directory_path() / "blinkbow-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::filesystem::filesystem_error("mkdtemp", pattern, std::error_code(errno, std::generic_category()));
  path_ = pattern;
}

}  // namespace testing_support
