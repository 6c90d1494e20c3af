/*
 * Checks how an analytics event becomes one line of JSON, how the desktop service appends such
 * lines to analytics.jsonl, and how a bound service receives events. Formatting is a function of
 * an event and a time, so the desktop tests pass a clock that returns kWhen and can compare whole
 * lines. The data path and the bound service are shared by the process: a test that changes either
 * one sets it back to empty or null before it ends.
 */
#include "platform/DesktopAnalytics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Application.hpp"
#include "platform/RecordingAnalytics.hpp"
#include "support/CountingNew.hpp"
#include "support/TestWorld.hpp"

namespace platform {
namespace {

using namespace std::chrono;

// Printed as 2024-05-01T09:30:00.250Z. The 250 ms show that the fraction is written, and with
// three digits.
const system_clock::time_point kWhen = sys_days{2024y / May / 1} + 9h + 30min + 250ms;

// A file that cannot be opened gives an empty list, so a missing file shows up as a wrong line
// count in the caller.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Analytics, LineHoldsNameParameterAndUtcTime) {
  struct Case {
    AnalyticsEvent event;
    const char* expected;
  };
  // Comparing the raw text also pins the key order: event, then the parameter if there is one,
  // then time. A tutorial step event without a name leaves the step key out.
  const Case cases[] = {
      {AnalyticsEvent(AnalyticsEventKind::MainMenuLoaded),
       R"({"event":"main_menu_loaded","time":"2024-05-01T09:30:00.250Z"})"},
      {AnalyticsEvent(AnalyticsEventKind::LevelStarted, 7),
       R"({"event":"level_started","level":7,"time":"2024-05-01T09:30:00.250Z"})"},
      {AnalyticsEvent(AnalyticsEventKind::TutorialStepStarted, 0, "kill_1"),
       R"({"event":"tutorial_step_started","step":"kill_1","time":"2024-05-01T09:30:00.250Z"})"},
      {AnalyticsEvent(AnalyticsEventKind::TutorialStepCompleted),
       R"({"event":"tutorial_step_completed","time":"2024-05-01T09:30:00.250Z"})"},
      // A parameter belongs to its event only.
      {AnalyticsEvent(AnalyticsEventKind::LevelFailed, 3, "stray"),
       R"({"event":"level_failed","time":"2024-05-01T09:30:00.250Z"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatAnalyticsLine(c.event, kWhen), c.expected);
}

TEST(Analytics, AwkwardStepNameStaysInsideOneValidLine) {
  // Holds quotes, a line feed, a backslash, a control byte and a tab. Its tail would close the
  // string and add a second event key if the quotes were written unescaped.
  const std::string step = "say \"hi\"\n\\ \x01\t}, \"event\":\"forged";
  const std::string line = FormatAnalyticsLine(AnalyticsEvent(AnalyticsEventKind::TutorialStepStarted, 0, step), kWhen);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_EQ(line,
            R"({"event":"tutorial_step_started","step":"say \"hi\"\n\\ \u0001\t}, \"event\":\"forged",)"
            R"("time":"2024-05-01T09:30:00.250Z"})");
  // Parsing the line back shows that the escapes decode to the very same bytes and that the event
  // name is still the real one.
  const auto parsed = nlohmann::json::parse(line);
  EXPECT_EQ(parsed["step"], step);
  EXPECT_EQ(parsed["event"], "tutorial_step_started");

  // Bytes that are not UTF-8 would make the whole line unreadable; they become U+FFFD.
  const std::string bad = FormatAnalyticsLine(AnalyticsEvent(AnalyticsEventKind::TutorialStepStarted, 0, "a\xff" "b"), kWhen);
  // One bad byte becomes one replacement character, and its neighbours a and b stay. The literal
  // is split because a hex escape would otherwise take the b as a further digit.
  EXPECT_EQ(nlohmann::json::parse(bad)["step"], "a\xEF\xBF\xBD" "b");
}

TEST(Analytics, UtcTimeFormat) {
  EXPECT_EQ(FormatUtcIso8601(system_clock::time_point{}), "1970-01-01T00:00:00.000Z");
  // A time before 1970 has a negative count, so it must be rounded down and not towards zero: -1
  // ms is second -1 plus 999 ms, the last second of the day before.
  EXPECT_EQ(FormatUtcIso8601(system_clock::time_point{} - 1ms), "1969-12-31T23:59:59.999Z");
  EXPECT_EQ(FormatUtcIso8601(sys_days{2024y / February / 29} + 23h + 59min + 59s + 999ms), "2024-02-29T23:59:59.999Z");
}

TEST(Analytics, DesktopFormAppendsOneLinePerEventToTheDataFolder) {
  testing_support::TempFolder folder;
  engine::Application::SetPersistentDataPath(folder.path().string());
  {
    // Stands for a line from an earlier run, which must stay first in the file. The temporary
    // stream closes at the end of this statement, so the line is on disk before the service
    // writes.
    std::ofstream(folder.path() / "analytics.jsonl") << R"({"event":"main_menu_loaded","time":"earlier"})" << "\n";
  }
  // No folder is given here, so the service writes below the persistent data path set above.
  DesktopAnalytics analytics({}, [] { return kWhen; });
  analytics.LevelStarted(2);
  analytics.GameplayStarted();
  analytics.TutorialStepStarted("kill \"2\"");
  analytics.LevelCompleted();
  engine::Application::SetPersistentDataPath("");

  const auto lines = ReadLines(folder.path() / "analytics.jsonl");
  // One old line and four new ones. The assertion ends the test here if lines are missing, before
  // the indexing below could run past the end.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], R"({"event":"main_menu_loaded","time":"earlier"})");
  EXPECT_EQ(nlohmann::json::parse(lines[1])["level"], 2);
  EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "gameplay_started");
  EXPECT_EQ(nlohmann::json::parse(lines[3])["step"], "kill \"2\"");
  EXPECT_EQ(nlohmann::json::parse(lines[4])["event"], "level_completed");
  EXPECT_FALSE(analytics.reportedFailure());
}

// Tutorial steps are sent in play: the desktop form writes them from a kept path and line. The
// path follows the data folder when that changes.
TEST(Analytics, DesktopEventsInPlayTakeNoHeapBlockAndFollowTheDataFolder) {
  testing_support::TempFolder folder, other;
  engine::Application::SetPersistentDataPath(folder.path().string());
  DesktopAnalytics analytics({}, [] { return kWhen; });
  analytics.LevelStarted(2);  // the first event makes the path and the line's room
  // Both events are built before counting starts, so the cost of holding the step name is not
  // charged to Send.
  const AnalyticsEvent step(AnalyticsEventKind::TutorialStepStarted, 0, "kill_1");
  const AnalyticsEvent done(AnalyticsEventKind::TutorialStepCompleted);
  allocations = 0;
  counting = true;
  analytics.Send(step);
  analytics.Send(done);
  analytics.Send(AnalyticsEvent(AnalyticsEventKind::LevelStarted, 12));
  // Counting stops before the next check, because the test library may allocate for itself.
  counting = false;
  EXPECT_EQ(allocations, 0);
  // The service is the same object as before, so it has to notice the new folder although it keeps
  // its path between events.
  engine::Application::SetPersistentDataPath(other.path().string());
  analytics.Send(done);
  engine::Application::SetPersistentDataPath("");

  const auto lines = ReadLines(folder.path() / "analytics.jsonl");
  // The first event and the three counted ones; the fifth went to the other folder alone.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], FormatAnalyticsLine(step, kWhen));
  EXPECT_EQ(lines[3], R"({"event":"level_started","level":12,"time":"2024-05-01T09:30:00.250Z"})");
  EXPECT_EQ(ReadLines(other.path() / "analytics.jsonl"), std::vector<std::string>{FormatAnalyticsLine(done, kWhen)});
}

TEST(Analytics, UnwritableFolderIsReportedOnceAndNeverThrows) {
  testing_support::TempFolder folder;
  // Opening a file does not create its parent folders, so each write below fails.
  const auto missing = folder.path() / "no" / "such" / "folder";
  DesktopAnalytics analytics(missing.string(), [] { return kWhen; });
  testing::internal::CaptureStderr();
  analytics.LevelFailed();
  analytics.LevelFailed();
  analytics.MainMenuLoaded();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(analytics.reportedFailure());
  // Three events are lost but only the first failure is printed, so a broken folder cannot flood
  // the error output during play.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(Analytics, WithoutDataFolderEventsAreDroppedQuietly) {
  engine::Application::SetPersistentDataPath("");
  DesktopAnalytics analytics;
  testing::internal::CaptureStderr();
  analytics.MainMenuLoaded();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // Having nowhere to write is a state of its own: no path, no message and no failure flag.
  EXPECT_EQ(analytics.FilePath(), "");
  EXPECT_FALSE(analytics.reportedFailure());
}

TEST(Analytics, BoundServiceReceivesEventsInOrder) {
  RecordingAnalytics recorder;
  Analytics::Bind(&recorder);
  Analytics::Current().TutorialStepStarted("kill_1");
  Analytics::Current().TutorialStepCompleted();
  Analytics::Current().LevelStarted(4);
  // The recorder lives on this test's stack, so it must be unbound before the test returns.
  // Current then still gives a service, just not this one.
  Analytics::Bind(nullptr);
  EXPECT_NE(&Analytics::Current(), &recorder);

  const std::vector<AnalyticsEvent> expected = {
      AnalyticsEvent(AnalyticsEventKind::TutorialStepStarted, 0, "kill_1"),
      AnalyticsEvent(AnalyticsEventKind::TutorialStepCompleted),
      AnalyticsEvent(AnalyticsEventKind::LevelStarted, 4),
  };
  EXPECT_EQ(recorder.events, expected);
}

}  // namespace
}  // namespace platform
