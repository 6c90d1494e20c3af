#pragma once
// The game program: engine, settings store, assets and the frame loop.
#include <memory>

#include "app/lib/AppOptions.hpp"

namespace app {

class App {
 public:
  explicit App(AppOptions options);
  ~App();
  /// Runs to the end; returns the process exit code.
  int Run();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace app
