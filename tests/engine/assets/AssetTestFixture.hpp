#pragma once
// A headless world with the JSON asset sources installed over a temporary folder, and helpers to
// write template and scene files into it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/JsonAssets.hpp"
#include "engine/core/Template.hpp"
#include "support/TestWorld.hpp"

namespace testing_support {

class AssetTest : public ::testing::Test {
 protected:
  explicit AssetTest(int sceneObjectsPerStep = 4) : perStep_(sceneObjectsPerStep) {}
  void SetUp() override {
    engine::Templates::Clear();
    assets_ = engine::InstallJsonAssets(world.engine(), folder.path(), perStep_);
  }
  void TearDown() override {
    assets_.reset();
    engine::Templates::Clear();
  }
  void WriteTemplate(const std::string& name, const std::string& text) { Write("templates", name, text); }
  void WriteScene(const std::string& name, const std::string& text) { Write("scenes", name, text); }
  void Write(const std::string& sub, const std::string& name, const std::string& text) {
    auto path = folder.path() / sub / (name + ".json");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  TempFolder folder;
  TestWorld world;

 private:
  int perStep_;
  std::unique_ptr<engine::JsonAssets> assets_;
};

/// Expects every fragment in text, naming the missing one.
inline void ExpectContainsAll(const std::string& text, const std::vector<const char*>& fragments) {
  for (const char* f : fragments) EXPECT_NE(text.find(f), std::string::npos) << "missing '" << f << "' in: " << text;
}

}  // namespace testing_support
