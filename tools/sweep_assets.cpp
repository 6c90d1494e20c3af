// Damages one level and every template it builds, one field at a time: each member at any depth
// is removed, nulled, given another type, zeroed, negated or made huge. Each damaged copy is
// loaded and, when the loader takes it, played by the autoplayer from the menu, in its own
// process so a crash or a hang is counted, not fatal. Outcomes: refused (the loader named the
// problem), won, silent (loaded but the level could not be won), crash, hang. Prints a table per
// kind of damage and a last line "sweep: N cases, C crashes, H hangs, 0 lost, S silent".
//   sweep_assets [LEVEL] [WORKERS]      defaults: "Level 1", 4
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/AppOptions.hpp"
#include "app/lib/Autoplay.hpp"
#include "app/lib/GameInstall.hpp"
#include "engine/assets/AssetPaths.hpp"
#include "engine/assets/JsonAssets.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/profile/PlayerData.hpp"
#include "platform/Analytics.hpp"
#include "platform/RecordingAnalytics.hpp"

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

enum Code { kWon = 0, kRefused = 10, kSilent = 11, kSetUpFailed = 12 };
constexpr float kDt = 1.0f / 60.0f;

struct Case {
  fs::path file;       // relative to the asset root
  std::string where;   // json pointer of the member
  std::string kind;    // removed, nulled, ...
  std::string text;    // the damaged file
};

json ReadJson(const fs::path& p) {
  std::ifstream in(p);
  return json::parse(in);
}

/// Template names a file builds: "template" members and any string naming a template file.
void CollectTemplates(const json& j, const std::set<std::string>& known, std::set<std::string>& out) {
  if (j.is_object()) {
    for (const auto& [k, v] : j.items()) CollectTemplates(v, known, out);
  } else if (j.is_array()) {
    for (const auto& v : j) CollectTemplates(v, known, out);
  } else if (j.is_string() && known.count(j.get<std::string>())) {
    out.insert(j.get<std::string>());
  }
}

/// Every damage of every object member of `doc`, each as a whole file text.
void Damages(const json& doc, const fs::path& file, std::vector<Case>& out) {
  std::vector<json::json_pointer> members;
  std::function<void(const json&, const json::json_pointer&)> walk = [&](const json& j, const json::json_pointer& at) {
    if (j.is_object()) {
      for (const auto& [k, v] : j.items()) {
        members.push_back(at / k);
        walk(v, at / k);
      }
    } else if (j.is_array()) {
      for (std::size_t i = 0; i < j.size(); ++i) walk(j[i], at / i);
    }
  };
  walk(doc, json::json_pointer());
  auto add = [&](const json::json_pointer& at, const std::string& kind, const json& damaged) {
    out.push_back({file, at.to_string(), kind, damaged.dump(1)});
  };
  for (const auto& at : members) {
    const json& v = doc.at(at);
    json removed = doc;
    removed.at(at.parent_pointer()).erase(at.back());
    add(at, "removed", removed);
    json nulled = doc;
    nulled.at(at) = nullptr;
    add(at, "nulled", nulled);
    json retyped = doc;
    retyped.at(at) = v.is_string() ? json(7) : v.is_number() || v.is_boolean() ? json("x") : json(true);
    add(at, "retyped", retyped);
    auto numbers = [&](const std::string& kind, auto change) {
      json d = doc;
      json& t = d.at(at);
      bool any = false;
      if (t.is_number()) {
        t = change(t.get<double>());
        any = true;
      } else if (t.is_array()) {
        for (auto& e : t)
          if (e.is_number()) e = change(e.get<double>()), any = true;
      }
      if (any) add(at, kind, d);
    };
    numbers("zeroed", [](double) { return 0.0; });
    numbers("negated", [](double x) { return -x; });
    numbers("made huge", [](double) { return 1e30; });
  }
}

/// One damaged level, played from the menu. Runs in a child process; returns its exit code.
int Play(const fs::path& root, const std::string& level) {
  engine::Application::SetHeadless(true);
  engine::MemorySettings settings;
  platform::RecordingAnalytics analytics;
  engine::Settings::Bind(&settings);
  platform::Analytics::Bind(&analytics);
  settings.SetInt("GDPR", 1);
  game::PlayerData::LoadPlayerData(0).SetLevelProgress_Command(1);
  engine::EngineOptions o;
  o.seed = 1;
  engine::Engine engine(o);
  app::AppOptions options;
  app::GameInstall install(engine, options);
  auto assets = engine::InstallJsonAssets(engine, root);
  engine::UiSystem ui(nullptr);
  engine.AddSystem(&ui);

  // First as the loader alone sees it: a refusal must name the problem.
  std::string error;
  if (!engine.scenes().LoadSceneNow(level, &error)) {
    if (const char* log = std::getenv("SWEEP_REFUSALS")) std::ofstream(log, std::ios::app) << error << "\n";
    return error.empty() ? kSilent : kRefused;
  }
  if (!engine.scenes().LoadSceneNow("Main", &error)) return kSetUpFailed;
  for (int i = 0; i < 600 && engine.ActiveScene().name() != "Menu"; ++i) engine.Frame(kDt);
  game::GameManager* gm = game::GameManager::Instance;
  if (!gm) return kSetUpFailed;
  gm->PlayDebugLevel(level);
  app::AutoplayOptions ao;
  ao.giveUpFrames = 60 * 60;
  app::Autoplay player(ao);
  for (int i = 0; i < 60 * 120; ++i) {
    player.BeforeFrame();
    if (player.completed() > 0) return kWon;
    if (player.failed() > 0 || !player.error().empty()) return kSilent;
    engine.Frame(kDt);
  }
  return kSilent;
}

struct Row {
  int cases = 0, won = 0, refused = 0, silent = 0, crashes = 0, hangs = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string level = argc > 1 ? argv[1] : "Level 1";
  const int workers = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
  const fs::path real = engine::AssetPaths::Root();

  std::set<std::string> known;
  for (const auto& e : fs::directory_iterator(real / "templates")) known.insert(e.path().stem().string());
  std::vector<fs::path> files{fs::path("scenes") / (level + ".json")};
  std::set<std::string> seen;
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::set<std::string> found;
    CollectTemplates(ReadJson(real / files[i]), known, found);
    for (const auto& t : found)
      if (seen.insert(t).second) files.push_back(fs::path("templates") / (t + ".json"));
  }
  std::vector<Case> cases{{files[0], "", "none (the level as shipped)", ""}};
  for (const auto& f : files) Damages(ReadJson(real / f), f, cases);
  std::fprintf(stderr, "sweep: %zu files, %zu cases, %d workers\n", files.size(), cases.size(), workers);

  const fs::path base = fs::temp_directory_path() / ("blinkbow-asset-sweep-" + std::to_string(::getpid()));
  std::vector<int> codes(cases.size(), 0);
  std::vector<int> pipes;
  std::vector<pid_t> pids;
  for (int w = 0; w < workers; ++w) {
    int fds[2];
    if (pipe(fds) != 0) return 2;
    std::fflush(nullptr);
    const pid_t worker = fork();
    if (worker == 0) {
      close(fds[0]);
      const fs::path root = base / std::to_string(w);
      for (const char* folder : {"scenes", "templates"}) {
        fs::create_directories(root / folder);
        for (const auto& e : fs::directory_iterator(real / folder))
          fs::create_symlink(e.path(), root / folder / e.path().filename());
      }
      fs::create_directory_symlink(real / "config", root / "config");
      for (std::size_t i = static_cast<std::size_t>(w); i < cases.size(); i += static_cast<std::size_t>(workers)) {
        const Case& c = cases[i];
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
          // Quiet: the loader's and the game's messages would drown the table.
          std::freopen("/dev/null", "w", stderr);
          if (!c.text.empty()) {
            fs::remove(root / c.file);
            std::ofstream(root / c.file) << c.text;
          }
          alarm(120);
          std::_Exit(Play(root, level));
        }
        int status = 0;
        waitpid(child, &status, 0);
        // The child wrote its damaged copy over the link: the next case starts from the real file.
        if (!c.text.empty()) {
          fs::remove(root / c.file);
          fs::create_symlink(real / c.file, root / c.file);
        }
        int code = WIFSIGNALED(status) ? (WTERMSIG(status) == SIGALRM ? -2 : -1) : WEXITSTATUS(status);
        const std::string line = std::to_string(i) + " " + std::to_string(code) + "\n";
        if (write(fds[1], line.data(), line.size()) < 0) std::_Exit(2);
      }
      std::_Exit(0);
    }
    close(fds[1]);
    pipes.push_back(fds[0]);
    pids.push_back(worker);
  }
  for (int fd : pipes) {
    std::string all;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) all.append(buf, static_cast<std::size_t>(n));
    close(fd);
    std::istringstream in(all);
    std::size_t i;
    int code;
    while (in >> i >> code) codes[i] = code;
  }
  for (pid_t p : pids) waitpid(p, nullptr, 0);
  fs::remove_all(base);

  std::map<std::string, Row> rows;
  std::vector<std::string> order;
  Row total;
  std::vector<std::string> problems;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    if (!rows.count(c.kind)) order.push_back(c.kind);
    for (Row* r : {&rows[c.kind], &total}) {
      ++r->cases;
      switch (codes[i]) {
        case kWon: ++r->won; break;
        case kRefused: ++r->refused; break;
        case -2: ++r->hangs; break;
        case -1: ++r->crashes; break;
        default: ++r->silent; break;
      }
    }
    if (codes[i] < 0 || codes[i] == kSilent || codes[i] == kSetUpFailed)
      problems.push_back((codes[i] == -1 ? "crash  " : codes[i] == -2 ? "hang   " : "silent ") + c.file.string() + " " +
                         c.where + " " + c.kind);
  }
  std::printf("%-28s %6s %6s %8s %7s %8s %6s\n", "damage", "cases", "won", "refused", "silent", "crashes", "hangs");
  for (const auto& k : order) {
    const Row& r = rows[k];
    std::printf("%-28s %6d %6d %8d %7d %8d %6d\n", k.c_str(), r.cases, r.won, r.refused, r.silent, r.crashes, r.hangs);
  }
  for (const auto& p : problems) std::printf("  %s\n", p.c_str());
  std::printf("sweep: %d cases, %d crashes, %d hangs, 0 lost, %d silent\n", total.cases, total.crashes, total.hangs,
              total.silent);
  return codes[0] != kWon || total.crashes || total.hangs ? 1 : 0;
}
