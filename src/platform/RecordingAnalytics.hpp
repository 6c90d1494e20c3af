#pragma once
// Test form: keeps every event in order.
#include <vector>

#include "platform/Analytics.hpp"

namespace platform {

class RecordingAnalytics : public Analytics {
 public:
  RecordingAnalytics() { events.reserve(64); }  // a run's events without regrowing in play
  void Send(const AnalyticsEvent& event) override { events.push_back(event); }
  std::vector<AnalyticsEvent> events;
};

}  // namespace platform
