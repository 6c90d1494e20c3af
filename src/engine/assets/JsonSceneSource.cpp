/*
 * Loads a scene file as a job that advances by one stage or slice per Step. Begin creates the job;
 * Parse checks the document and makes the builder, BuildSlice adds top-level objects to the
 * staging scene, and a last step resolves references. The stage decides what the next Step does
 * and how progress is computed. Any exception or reported problem ends in Fail, which undoes the
 * build and leaves the job in a final state.
 */
#include "engine/assets/JsonSceneSource.hpp"

#include "engine/assets/JsonFile.hpp"
#include "engine/assets/JsonValues.hpp"
#include "engine/assets/ObjectBuilder.hpp"
#include "engine/core/Engine.hpp"

namespace engine {

bool JsonSceneSource::CanLoad(const std::string& name) const {
  if (!CheckAssetName(name).empty()) return false;
  // The error_code form makes a file system error read as "cannot load" rather than throw.
  std::error_code ec;
  return std::filesystem::is_regular_file(folder_ / (name + ".json"), ec);
}

std::unique_ptr<SceneLoadJob> JsonSceneSource::Begin(const std::string& name, Scene& staging) {
  // A bad name reaches the job as a missing file, so its error says which.
  std::filesystem::path file = CheckAssetName(name).empty() ? folder_ / (name + ".json") : folder_ / "<bad name>";
  return std::make_unique<JsonSceneLoadJob>(std::move(file), staging, objectsPerStep_);
}

JsonSceneLoadJob::JsonSceneLoadJob(std::filesystem::path file, Scene& staging, int objectsPerStep)
    : file_(std::move(file)), staging_(staging), objectsPerStep_(objectsPerStep) {}

// Defined here because unique_ptr needs the complete ObjectBuilder, which the header only
// declares.
JsonSceneLoadJob::~JsonSceneLoadJob() = default;

float JsonSceneLoadJob::Step() {
  try {
    switch (stage_) {
      case Stage::Parse: Parse(); break;
      case Stage::Build: BuildSlice(); break;
      case Stage::Bind:
        builder_->ResolveRefs();
        stage_ = Stage::Done;
        break;
      // Both states are final, so further steps change nothing.
      case Stage::Done:
      case Stage::Failed: break;
    }
  } catch (const std::exception& e) {
    Fail(e.what());
  }
  // A failed job keeps the progress it had reached.
  if (stage_ != Stage::Failed) progress_ = Progress();
  return progress_;
}

void JsonSceneLoadJob::Parse() {
  if (!Engine::Exists()) return Fail(file_.string() + ": scenes are built only while an engine runs");
  doc_ = ReadJsonFile(file_, error_);
  if (!doc_) return Fail(error_);
  const std::string label = file_.string();
  if (!doc_->is_object()) return Fail(label + ": a scene file holds {\"scene\": ..., \"objects\": [...]}");
  for (auto it = doc_->begin(); it != doc_->end(); ++it)
    if (it.key() != "scene" && it.key() != "objects")
      return Fail(label + ": unknown key '" + it.key() + "' (scene keys: scene, objects)");
  if (auto it = doc_->find("scene"); it != doc_->end() && !it->is_string())
    return Fail(label + ": field scene: expected the scene's name, got " + jsonvalues::Describe(*it));
  auto objects = doc_->find("objects");
  if (objects == doc_->end() || !objects->is_array())
    return Fail(label + ": field objects: expected a list of objects");
  // Points into doc_, which the job holds for its whole life so this stays valid between steps.
  objects_ = &*objects;
  builder_ = std::make_unique<ObjectBuilder>(label, staging_, true);
  stage_ = Stage::Build;
}

void JsonSceneLoadJob::BuildSlice() {
  // With 10 objects and 4 per step the slices are 4, 4 and 2. next_ counts across steps and
  // advances only after a tree is built. An empty list goes straight on to binding.
  for (int n = 0; n < objectsPerStep_ && next_ < objects_->size(); ++n, ++next_)
    builder_->BuildTree((*objects_)[next_], nullptr, "Object", "objects[" + std::to_string(next_) + "]");
  if (next_ >= objects_->size()) stage_ = Stage::Bind;
}

float JsonSceneLoadJob::Progress() const {
  switch (stage_) {
    case Stage::Parse: return 0.0f;
    case Stage::Build:
    case Stage::Bind: {
      // Parsing counts as the first tenth, binding as the last.
      float built = objects_->empty() ? 1.0f : static_cast<float>(next_) / static_cast<float>(objects_->size());
      return 0.1f + 0.8f * built;
    }
    case Stage::Done: return 1.0f;
    case Stage::Failed: return progress_;
  }
  return 0.0f;
}

void JsonSceneLoadJob::Fail(std::string message) {
  // The fallback text keeps error_ from being empty after a failure.
  error_ = message.empty() ? file_.string() + ": load failed" : std::move(message);
  stage_ = Stage::Failed;
  // There is no builder yet when parsing fails.
  if (builder_) builder_->DestroyBuilt();
}

}  // namespace engine
