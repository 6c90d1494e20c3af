/*
 * Loads scenes by name and swaps them in. A load fills a separate staging scene through a job,
 * taken from a registered builder or from the scene source, so the active scene stays in place
 * until the job succeeds. LoadScene only queues a name, and LoadSceneAsync sets up a job that
 * StepBackgroundLoad advances. ApplyPendingSwitch then carries out both kinds of switch through
 * SwitchTo. Objects kept alive sit in a scene of their own that SwitchTo does not touch.
 */
#include "engine/core/SceneManager.hpp"

#include <cstdio>

#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

namespace detail {
extern int g_buildDepth;
}

namespace {
// A scene registered in code builds in one step.
class BuilderJob final : public SceneLoadJob {
 public:
  BuilderJob(SceneManager::Builder b, Scene& s) : build_(std::move(b)), scene_(s) {}
  float Step() override {
    if (!done_) {
      build_(scene_);
      done_ = true;
    }
    return 1.0f;
  }
  bool done() const override { return done_; }
  const std::string& error() const override { return error_; }

 private:
  SceneManager::Builder build_;
  Scene& scene_;
  bool done_ = false;
  std::string error_;
};

// Steps a job with new objects held back from waking.
float StepJob(SceneLoadJob& job) {
  // A depth rather than a flag, so a step nested within another does not end the holding back
  // early.
  ++detail::g_buildDepth;
  float p = job.Step();
  --detail::g_buildDepth;
  return p;
}
}  // namespace

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("Untitled")), keepAlive_(std::make_unique<Scene>("KeepAlive")) {}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Current() { return Engine::Get().scenes(); }

void SceneManager::Register(const std::string& name, Builder build) { builders_[name] = std::move(build); }

bool SceneManager::CanLoad(const std::string& name) const {
  if (builders_.count(name)) return true;
  return source_ && source_->CanLoad(name);
}

std::unique_ptr<SceneLoadJob> SceneManager::BeginJob(const std::string& name, Scene& staging, std::string& error) {
  // Builders registered in code win over the source when both know the name. The job gets its own
  // copy of the builder.
  if (auto it = builders_.find(name); it != builders_.end()) return std::make_unique<BuilderJob>(it->second, staging);
  if (source_ && source_->CanLoad(name)) return source_->Begin(name, staging);
  error = "no scene named '" + name + "'";
  return nullptr;
}

bool SceneManager::LoadScene(const std::string& name) {
  if (!CanLoad(name)) {
    lastError_ = "no scene named '" + name + "'";
    return false;
  }
  // Only one name is held, so of several calls before the next ApplyPendingSwitch the last one
  // wins. True means the name is known, not that the load has succeeded.
  pending_ = true;
  pendingName_ = name;
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  auto bg = std::make_unique<Background>();
  bg->staging = std::make_unique<Scene>(name);
  bg->op = op;
  std::string error;
  bg->job = BeginJob(name, *bg->staging, error);
  // An unknown name gives back an operation that is already done and carries the error; a
  // background load in progress is left alone.
  if (!bg->job) {
    op->error = error;
    op->isDone = true;
    lastError_ = error;
    return op;
  }
  background_ = std::move(bg);
  return op;
}

bool SceneManager::LoadSceneNow(const std::string& name, std::string* errorOut) {
  auto staging = std::make_unique<Scene>(name);
  std::string error;
  auto job = BeginJob(name, *staging, error);
  while (job && !job->done() && job->error().empty()) StepJob(*job);
  if (job && !job->error().empty()) error = job->error();
  // On failure the half-built staging objects are destroyed and the active scene stays as it was.
  if (!job || !error.empty()) {
    lastError_ = error;
    if (errorOut) *errorOut = error;
    Engine::Get().DestroySceneObjects(*staging);
    return false;
  }
  SwitchTo(std::move(staging));
  return true;
}

void SceneManager::StepBackgroundLoad() {
  if (!background_) return;
  auto& bg = *background_;
  if (!bg.job->done() && bg.job->error().empty()) {
    float p = StepJob(*bg.job);
    // Loading fills the first 0.9 of the progress, so a step at 0.5 shows as 0.45. The rest comes
    // when the scene is switched in.
    bg.op->progress = p * 0.9f;
  }
  if (!bg.job->error().empty()) {
    bg.op->error = bg.job->error();
    bg.op->isDone = true;
    lastError_ = bg.op->error;
    std::fprintf(stderr, "scene '%s': %s\n", bg.staging->name().c_str(), lastError_.c_str());
    Engine::Get().DestroySceneObjects(*bg.staging);
    background_.reset();
    return;
  }
  if (bg.job->done()) bg.op->progress = 0.9f;
}

void SceneManager::ApplyPendingSwitch() {
  if (background_ && background_->job->done() && background_->op->allowSceneActivation) {
    // Moved out first, so that code run by the switch can start another background load without
    // destroying this one.
    auto bg = std::move(background_);
    SwitchTo(std::move(bg->staging));
    bg->op->progress = 1.0f;
    bg->op->isDone = true;
  }
  if (pending_) {
    // Cleared before loading, so a LoadScene call made by waking objects stays queued for the next
    // call.
    pending_ = false;
    std::string error;
    if (!LoadSceneNow(pendingName_, &error))
      std::fprintf(stderr, "scene '%s': %s\n", pendingName_.c_str(), error.c_str());
  }
}

// The order matters: the unloading notice goes out while the old objects still exist, and the new
// scene is already active when its roots wake. RootObjects returns a copy, so objects created
// during waking do not disturb the loop.
void SceneManager::SwitchTo(std::unique_ptr<Scene> next) {
  Engine& e = Engine::Get();
  e.NotifySceneUnloading(*active_);
  e.DestroySceneObjects(*active_);
  active_ = std::move(next);
  for (SceneObject* root : active_->RootObjects()) root->Awaken();
}

void SceneManager::DontDestroyOnLoad(SceneObject* obj) {
  if (!obj) return;
  // The whole tree moves, starting from the root, so parent and children never end up owned by
  // different scenes.
  SceneObject* root = &obj->transform().root()->gameObject();
  Scene* from = root->scene();
  if (!from || from == keepAlive_.get()) return;
  std::vector<SceneObject*> subtree;
  root->CollectSubtree(subtree);
  for (SceneObject* o : subtree) keepAlive_->Adopt(from->Release(o));
}

}  // namespace engine
