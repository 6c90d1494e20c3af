#pragma once
// Scene loading: at once (switch at the end of this frame) or in the background (built a step per
// frame into a staging scene, switched in when done), keep-alive objects, and whether a name loads.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Scene;
class SceneObject;

/// One background build; each Step() does a slice of the work and returns progress in 0..1.
class SceneLoadJob {
 public:
  virtual ~SceneLoadJob() = default;
  virtual float Step() = 0;
  virtual bool done() const = 0;
  /// Non-empty when the build failed.
  virtual const std::string& error() const = 0;
};

/// Where scenes not registered in code come from (the JSON asset folder).
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual bool CanLoad(const std::string& name) const = 0;
  virtual std::unique_ptr<SceneLoadJob> Begin(const std::string& name, Scene& staging) = 0;
};

struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
  /// While false, a finished build waits at progress 0.9 without switching.
  bool allowSceneActivation = true;
  std::string error;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  SceneManager();
  ~SceneManager();

  void Register(const std::string& name, Builder build);
  void SetSource(SceneSource* source) { source_ = source; }
  bool CanLoad(const std::string& name) const;

  /// Switches at the end of this frame; false (and nothing changes) when the name is unknown.
  bool LoadScene(const std::string& name);
  /// Builds over the following frames; poll the operation's progress.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  /// Builds and switches immediately (start-up and tests); false with error on failure.
  bool LoadSceneNow(const std::string& name, std::string* error = nullptr);

  Scene& ActiveScene() { return *active_; }
  Scene& KeepAliveScene() { return *keepAlive_; }
  /// Moves obj's root (and so its tree) to the keep-alive scene.
  void DontDestroyOnLoad(SceneObject* obj);
  const std::string& lastError() const { return lastError_; }

  static SceneManager& Current();

 private:
  friend class Engine;
  std::unique_ptr<SceneLoadJob> BeginJob(const std::string& name, Scene& staging, std::string& error);
  /// Frame hooks called by the engine.
  void StepBackgroundLoad();
  void ApplyPendingSwitch();
  void SwitchTo(std::unique_ptr<Scene> next);

  std::map<std::string, Builder> builders_;
  SceneSource* source_ = nullptr;
  std::unique_ptr<Scene> active_, keepAlive_;
  std::string pendingName_;
  bool pending_ = false;
  struct Background {
    std::unique_ptr<Scene> staging;
    std::unique_ptr<SceneLoadJob> job;
    std::shared_ptr<AsyncOperation> op;
  };
  std::unique_ptr<Background> background_;
  std::string lastError_;
};

}  // namespace engine
