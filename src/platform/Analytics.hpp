#pragma once
// Fire-and-forget progress events. Nothing here leaves the device: the desktop form keeps a local
// log, the test form a list.
#include <string>
#include <string_view>

namespace platform {

enum class AnalyticsEventKind {
  MainMenuLoaded,
  LevelStarted,  // carries the level number
  GameplayStarted,
  LevelCompleted,
  LevelFailed,
  TutorialStepStarted,  // carries the step name
  TutorialStepCompleted,
};

struct AnalyticsEvent {
  explicit AnalyticsEvent(AnalyticsEventKind k, int levelNumber = 0, std::string stepName = {})
      : kind(k), level(levelNumber), step(std::move(stepName)) {}

  AnalyticsEventKind kind;
  int level = 0;     // LevelStarted only
  std::string step;  // TutorialStepStarted only

  bool operator==(const AnalyticsEvent&) const = default;
};

/// The event's name in logs: "main_menu_loaded", "level_started", ...
std::string_view AnalyticsEventName(AnalyticsEventKind kind);

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void Send(const AnalyticsEvent& event) = 0;

  void MainMenuLoaded() { Send(AnalyticsEvent(AnalyticsEventKind::MainMenuLoaded)); }
  void LevelStarted(int level) { Send(AnalyticsEvent(AnalyticsEventKind::LevelStarted, level)); }
  void GameplayStarted() { Send(AnalyticsEvent(AnalyticsEventKind::GameplayStarted)); }
  void LevelCompleted() { Send(AnalyticsEvent(AnalyticsEventKind::LevelCompleted)); }
  void LevelFailed() { Send(AnalyticsEvent(AnalyticsEventKind::LevelFailed)); }
  void TutorialStepStarted(std::string step) {
    Send(AnalyticsEvent(AnalyticsEventKind::TutorialStepStarted, 0, std::move(step)));
  }
  void TutorialStepCompleted() { Send(AnalyticsEvent(AnalyticsEventKind::TutorialStepCompleted)); }

  /// The service of this run; a process-wide DesktopAnalytics until one is bound.
  static Analytics& Current();
  /// nullptr goes back to the desktop form. The bound object must outlive its binding.
  static void Bind(Analytics* analytics);
};

}  // namespace platform
