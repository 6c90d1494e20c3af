/*
 * Picks the data folder from the environment and, on request, creates it, reporting failure as an
 * empty string with an optional message.
 */
#include "engine/core/DataFolder.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {
// A string cannot be built from the null that getenv returns for an unset variable. Mapping it to
// empty makes unset and empty variables alike, so both fall through to the next choice.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}
}  // namespace

std::string DataFolderPath() {
  namespace fs = std::filesystem;
  if (std::string dir = Env("BLINKBOW_DATA_DIR"); !dir.empty()) return dir;
  if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute())
    return (fs::path(xdg) / "blinkbow").string();
  if (std::string home = Env("HOME"); !home.empty()) return (fs::path(home) / ".local/share/blinkbow").string();
  return {};
}

std::string DefaultDataFolder(std::string* error) {
  std::string folder = DataFolderPath();
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return std::string();
  };
  if (folder.empty()) return fail("none of BLINKBOW_DATA_DIR, XDG_DATA_HOME and HOME is set");
  std::error_code ec;
  // Makes missing parents too, and an existing folder is not an error.
  std::filesystem::create_directories(folder, ec);
  if (ec) return fail("cannot create " + folder + ": " + ec.message());
  if (!std::filesystem::is_directory(folder, ec)) return fail(folder + " is not a folder");
  if (error) error->clear();
  return folder;
}

}  // namespace engine
