#pragma once
// Analytics kept on the device: one JSON object per line, appended to analytics.jsonl in the data
// folder. A write that fails is reported once on stderr and the event is dropped; the game never
// notices.
#include <chrono>
#include <functional>
#include <string>

#include "platform/Analytics.hpp"

namespace platform {

/// {"event":"level_started","level":3,"time":"2024-05-01T09:30:00.250Z"}, no newline. The step
/// name goes through a real JSON string writer (quotes, control characters; bad UTF-8 becomes
/// U+FFFD), so no name can break the line.
std::string FormatAnalyticsLine(const AnalyticsEvent& event, std::chrono::system_clock::time_point when);

/// UTC, millisecond precision: "2024-05-01T09:30:00.250Z".
std::string FormatUtcIso8601(std::chrono::system_clock::time_point when);

class DesktopAnalytics : public Analytics {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  static constexpr const char* kFileName = "analytics.jsonl";

  /// An empty folder means the run's data folder (engine::Application::persistentDataPath()),
  /// read at each event; with no data folder at all (tests) events are dropped silently.
  explicit DesktopAnalytics(std::string folder = {}, Clock clock = {});

  void Send(const AnalyticsEvent& event) override;

  /// The file events go to now; empty without a data folder.
  std::string FilePath() const;
  bool reportedFailure() const { return reportedFailure_; }

 private:
  /// FilePath(), made again only when the data folder changes.
  const std::string& KeptFilePath();

  std::string folder_;
  Clock clock_;
  bool reportedFailure_ = false;
  std::string pathFolder_, path_;  // the folder path_ was made from, and the file in it
  std::string line_;               // the last line written, kept for its room
};

}  // namespace platform
