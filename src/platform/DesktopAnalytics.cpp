#include "platform/DesktopAnalytics.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/core/Application.hpp"

namespace platform {

std::string FormatUtcIso8601(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const auto ms = floor<milliseconds>(when.time_since_epoch()).count();
  // Floor division, so times before 1970 still get a millisecond part in 0..999.
  long long seconds = ms / 1000, millis = ms % 1000;
  if (millis < 0) millis += 1000, seconds -= 1;
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  if (!gmtime_r(&t, &utc)) return "1970-01-01T00:00:00.000Z";
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
  return text;
}

std::string FormatAnalyticsLine(const AnalyticsEvent& event, std::chrono::system_clock::time_point when) {
  nlohmann::ordered_json line;
  line["event"] = std::string(AnalyticsEventName(event.kind));
  if (event.kind == AnalyticsEventKind::LevelStarted) line["level"] = event.level;
  if (event.kind == AnalyticsEventKind::TutorialStepStarted) line["step"] = event.step;
  line["time"] = FormatUtcIso8601(when);
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

DesktopAnalytics::DesktopAnalytics(std::string folder, Clock clock)
    : folder_(std::move(folder)), clock_(std::move(clock)) {}

std::string DesktopAnalytics::FilePath() const {
  const std::string& folder = folder_.empty() ? engine::Application::persistentDataPath() : folder_;
  if (folder.empty()) return {};
  return folder.back() == '/' ? folder + kFileName : folder + "/" + kFileName;
}

namespace {
/// Appends the whole line with one write where possible; O_APPEND keeps lines from two runs whole.
int AppendLine(const std::string& path, const std::string& line) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int error = 0;
  const char* data = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}
}  // namespace

void DesktopAnalytics::Send(const AnalyticsEvent& event) {
  const std::string path = FilePath();
  if (path.empty()) return;
  const auto now = clock_ ? clock_() : std::chrono::system_clock::now();
  const int error = AppendLine(path, FormatAnalyticsLine(event, now) + "\n");
  if (error != 0 && !reportedFailure_) {
    reportedFailure_ = true;
    std::fprintf(stderr, "analytics: cannot write %s (%s); events are dropped\n", path.c_str(), std::strerror(error));
  }
}

}  // namespace platform
