#pragma once
// Scenes from JSON files: FOLDER/NAME.json is
//   {"scene": "Level1", "objects": [ ...objects in the format of ObjectBuilder.hpp... ]}
// ("scene" is optional). A load is a job the scene manager steps once per frame: first it reads
// and parses the file, then builds a few top-level objects per step into the staging scene, then
// binds the object paths (which may point anywhere in the scene, "/Top/Child"). Progress rises
// with each step. The first error stops the job, destroys what it built and is reported as
// "FILE: OBJECT/PATH: component T: field F: problem".
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/SceneManager.hpp"

namespace engine {

class ObjectBuilder;

class JsonSceneSource final : public SceneSource {
 public:
  /// objectsPerStep: top-level objects built per Step() of a load (at least 1).
  explicit JsonSceneSource(std::filesystem::path folder, int objectsPerStep = 4)
      : folder_(std::move(folder)), objectsPerStep_(objectsPerStep < 1 ? 1 : objectsPerStep) {}
  const std::filesystem::path& folder() const { return folder_; }
  bool CanLoad(const std::string& name) const override;
  std::unique_ptr<SceneLoadJob> Begin(const std::string& name, Scene& staging) override;

 private:
  std::filesystem::path folder_;
  int objectsPerStep_;
};

class JsonSceneLoadJob final : public SceneLoadJob {
 public:
  JsonSceneLoadJob(std::filesystem::path file, Scene& staging, int objectsPerStep);
  ~JsonSceneLoadJob() override;
  float Step() override;
  bool done() const override { return stage_ == Stage::Done; }
  const std::string& error() const override { return error_; }

 private:
  enum class Stage { Parse, Build, Bind, Done, Failed };
  void Parse();
  void BuildSlice();
  float Progress() const;
  void Fail(std::string message);

  std::filesystem::path file_;
  Scene& staging_;
  int objectsPerStep_;
  Stage stage_ = Stage::Parse;
  std::shared_ptr<const nlohmann::json> doc_;
  const nlohmann::json* objects_ = nullptr;
  std::unique_ptr<ObjectBuilder> builder_;
  size_t next_ = 0;
  float progress_ = 0;
  std::string error_;
};

}  // namespace engine
