#pragma once
// Process-wide facts of the running program: where data lives, whether it should quit.
#include <string>

namespace engine {

class Application {
 public:
  static const std::string& persistentDataPath() { return dataPath_; }
  static void SetPersistentDataPath(std::string path) { dataPath_ = std::move(path); }
  /// Asks the frame loop to stop after this frame.
  static void Quit(int exitCode = 0) {
    quitRequested_ = true;
    exitCode_ = exitCode;
  }
  static bool quitRequested() { return quitRequested_; }
  static int exitCode() { return exitCode_; }
  static void ResetQuit() { quitRequested_ = false; exitCode_ = 0; }
  static bool isHeadless() { return headless_; }
  static void SetHeadless(bool h) { headless_ = h; }
  static const std::string& version() {
    static const std::string v = BLINKBOW_VERSION;
    return v;
  }

 private:
  static inline std::string dataPath_;
  static inline bool quitRequested_ = false;
  static inline int exitCode_ = 0;
  static inline bool headless_ = false;
};

}  // namespace engine
