/*
 * Maps event kinds to their log names and holds the process-wide pointer that selects the current
 * analytics service.
 */
#include "platform/Analytics.hpp"

#include "platform/DesktopAnalytics.hpp"

namespace platform {

namespace {
Analytics* g_current = nullptr;
}

std::string_view AnalyticsEventName(AnalyticsEventKind kind) {
  switch (kind) {
    case AnalyticsEventKind::MainMenuLoaded: return "main_menu_loaded";
    case AnalyticsEventKind::LevelStarted: return "level_started";
    case AnalyticsEventKind::GameplayStarted: return "gameplay_started";
    case AnalyticsEventKind::LevelCompleted: return "level_completed";
    case AnalyticsEventKind::LevelFailed: return "level_failed";
    case AnalyticsEventKind::TutorialStepStarted: return "tutorial_step_started";
    case AnalyticsEventKind::TutorialStepCompleted: return "tutorial_step_completed";
  }
  // Reached only by a value outside the enumerators, since each one returns above.
  return "unknown";
}

Analytics& Analytics::Current() {
  // Built on the first call, even if another service is bound by then.
  static DesktopAnalytics fallback;
  return g_current ? *g_current : fallback;
}
void Analytics::Bind(Analytics* analytics) { g_current = analytics; }

}  // namespace platform
