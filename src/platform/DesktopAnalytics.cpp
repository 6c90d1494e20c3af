#include "platform/DesktopAnalytics.hpp"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/core/Application.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/SettingsFile.hpp"

namespace platform {

namespace {

/// "2024-05-01T09:30:00.250Z" into `text` (24 characters and the terminator).
void WriteUtcIso8601(std::chrono::system_clock::time_point when, char (&text)[80]) {
  using namespace std::chrono;
  const auto ms = floor<milliseconds>(when.time_since_epoch()).count();
  // Floor division, so times before 1970 still get a millisecond part in 0..999.
  long long seconds = ms / 1000, millis = ms % 1000;
  if (millis < 0) millis += 1000, seconds -= 1;
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  if (!gmtime_r(&t, &utc)) {
    std::snprintf(text, sizeof text, "%s", "1970-01-01T00:00:00.000Z");
    return;
  }
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

/// The line into `out`, in its room. A step name that is not UTF-8 goes through nlohmann's
/// replacing writer (bad bytes become U+FFFD), as every line did before.
void WriteAnalyticsLine(const AnalyticsEvent& event, std::chrono::system_clock::time_point when, std::string& out) {
  char time[80];
  WriteUtcIso8601(when, time);
  const bool step = event.kind == AnalyticsEventKind::TutorialStepStarted;
  if (step && !engine::IsValidUtf8(event.step)) {
    nlohmann::ordered_json line;
    line["event"] = std::string(AnalyticsEventName(event.kind));
    line["step"] = event.step;
    line["time"] = std::string(time);
    out = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return;
  }
  out.clear();
  out += "{\"event\":";
  engine::AppendJsonString(out, AnalyticsEventName(event.kind));
  if (event.kind == AnalyticsEventKind::LevelStarted) {
    char level[16];
    const char* end = std::to_chars(level, level + sizeof level, event.level).ptr;
    out.append(",\"level\":").append(level, static_cast<std::size_t>(end - level));
  }
  if (step) {
    out += ",\"step\":";
    engine::AppendJsonString(out, event.step);
  }
  out += ",\"time\":";
  engine::AppendJsonString(out, time);
  out += '}';
}

}  // namespace

std::string FormatUtcIso8601(std::chrono::system_clock::time_point when) {
  char text[80];
  WriteUtcIso8601(when, text);
  return text;
}

std::string FormatAnalyticsLine(const AnalyticsEvent& event, std::chrono::system_clock::time_point when) {
  std::string line;
  WriteAnalyticsLine(event, when, line);
  return line;
}

DesktopAnalytics::DesktopAnalytics(std::string folder, Clock clock)
    : folder_(std::move(folder)), clock_(std::move(clock)) {}

std::string DesktopAnalytics::FilePath() const {
  const std::string& folder = folder_.empty() ? engine::Application::persistentDataPath() : folder_;
  if (folder.empty()) return {};
  return folder.back() == '/' ? folder + kFileName : folder + "/" + kFileName;
}

const std::string& DesktopAnalytics::KeptFilePath() {
  const std::string& folder = folder_.empty() ? engine::Application::persistentDataPath() : folder_;
  if (folder != pathFolder_) {  // the data folder changed (or this is the first event)
    pathFolder_ = folder;
    path_ = FilePath();
  }
  return path_;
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
  // The path and the line are kept: an event in play (a tutorial step) takes no heap block.
  const std::string& path = KeptFilePath();
  if (path.empty()) return;
  const auto now = clock_ ? clock_() : std::chrono::system_clock::now();
  WriteAnalyticsLine(event, now, line_);
  line_ += '\n';
  const int error = AppendLine(path, line_);
  if (error != 0 && !reportedFailure_) {
    reportedFailure_ = true;
    std::fprintf(stderr, "analytics: cannot write %s (%s); events are dropped\n", path.c_str(), std::strerror(error));
  }
}

}  // namespace platform
