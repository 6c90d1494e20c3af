// A memory-card file: refused whole or read into the asked-for type, and what is read saves to a
// file that reads back and saves to the same bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Fields.hpp"
#include "engine/core/Vector.hpp"
#include "game/profile/MemoryCard.hpp"

namespace {

struct Hit {
  int damage = 0;
  engine::Vector2 at;
  void Fields(engine::FieldVisitor& v) {
    v("damage", damage);
    v("at", at);
  }
};

// Every kind of field a save can hold.
struct Save {
  int level = 0;
  float volume = 1.0f;
  bool seen = false;
  std::string name;
  engine::Vector3 spot;
  engine::Color tint;
  std::vector<int> marks;
  std::vector<Hit> hits;
  Hit best;
  void Fields(engine::FieldVisitor& v) {
    v("level", level);
    v("volume", volume);
    v("seen", seen);
    v("name", name);
    v("spot", spot);
    v("tint", tint);
    v("marks", marks);
    v("hits", hits);
    v("best", best);
  }
};

std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    auto f = std::filesystem::temp_directory_path() / ("blinkbow-fuzz-card-" + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    engine::Application::SetPersistentDataPath(f.string());
    static const std::string kept = f.string();
    std::atexit([] { std::filesystem::remove_all(kept); });
    // Every input must reach the reader: a card without a folder would refuse them all unread.
    if (Brellow::MemoryCard::PathFor("fuzz").empty()) std::abort();
    return f;
  }();
  return folder;
}

std::string Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = Folder() / "fuzz.dat";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::string error;
  auto first = Brellow::MemoryCard::Load<Save>("fuzz", &error);
  if (!first) return 0;
  if (!Brellow::MemoryCard::Save(*first, "again", &error)) std::abort();
  const std::string written = Bytes(Folder() / "again.dat");
  auto second = Brellow::MemoryCard::Load<Save>("again", &error);
  if (!second || !Brellow::MemoryCard::Save(*second, "again", &error) || Bytes(Folder() / "again.dat") != written)
    std::abort();
  return 0;
}
