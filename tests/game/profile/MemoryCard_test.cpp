/*
 * Saves small structs to a temporary data folder and reads them back, checking the objects, the
 * file's JSON and the error texts. Each struct lists its members in a Fields method, and the names
 * given there become the keys in the file and the paths in errors. The fixture points the
 * application's persistent data path at its own folder, and the tests look at or overwrite the
 * .dat files there directly. Failures are expected to come back as an empty result or false plus a
 * message, with the file left in place.
 */
#include "game/profile/MemoryCard.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "support/TestWorld.hpp"

namespace {

namespace fs = std::filesystem;
using Brellow::MemoryCard;

enum class Mood { Calm, Angry };
}  // namespace

// A template of the engine namespace cannot be specialized inside the unnamed namespace, which is
// why that one is closed here and reopened below. The names follow the order of the enumerators,
// so Mood::Angry is written as "Angry".
template <>
struct engine::EnumNames<Mood> {
  static constexpr std::string_view names[] = {"Calm", "Angry"};
};

namespace {

// The list element of Journey::slots, there to exercise nested objects and error paths such as
// data.slots[0].count.
struct Slot {
  std::string item;
  int count = 0;
  void Fields(engine::FieldVisitor& v) {
    v("item", item);
    v("count", count);
  }
  bool operator==(const Slot&) const = default;
};

struct Journey {
  std::string name;
  int level = 0;
  float seconds = 0.0f;
  engine::Vector3 spawn;
  Mood mood = Mood::Calm;
  std::vector<Slot> slots;
  void Fields(engine::FieldVisitor& v) {
    v("name", name);
    v("level", level);
    v("seconds", seconds);
    v("spawn", spawn);
    v("mood", mood);
    v("slots", slots);
  }
  // Compares every member, so one left out of Fields would come back with its default and make the
  // round trip unequal, provided Sample gives it another value.
  bool operator==(const Journey&) const = default;
};

// Holds a reference to a live scene object, the kind of field that can be saved only while it is
// empty.
struct Linked {
  engine::Ref<engine::SceneObject> target;
  void Fields(engine::FieldVisitor& v) { v("target", target); }
};

class MemoryCardTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Application::SetPersistentDataPath(folder.path().string()); }
  // TearDown runs before the fixture's members are destroyed, so the application stops using the
  // path before folder goes away.
  void TearDown() override { engine::Application::SetPersistentDataPath({}); }
  fs::path FileOf(const std::string& name) const { return folder.path() / (name + ".dat"); }
  void Write(const std::string& name, const std::string& text) const { std::ofstream(FileOf(name)) << text; }
  // Members differ from their defaults so that a lost one shows. The floats are exact in binary,
  // which lets them be compared with ==, and the quotes in the second item's name test escaping.
  static Journey Sample() {
    return {"wide-eyed otter", 7, 93.25f, {1.5f, -2.0f, 0.0f}, Mood::Angry, {{"bow", 1}, {"hat \"red\"", 3}}};
  }

  testing_support::TempFolder folder;
};

TEST_F(MemoryCardTest, SaveThenLoadGivesAnEqualObjectAndDeleteRemovesIt) {
  std::string error;
  // Load gives an empty optional for a missing file and for a damaged one alike; only the error
  // text tells them apart, and it stays empty when nothing was saved.
  EXPECT_FALSE(MemoryCard::Load<Journey>("journey", &error)) << "nothing saved yet";
  EXPECT_EQ(error, "") << "a missing file is no error";

  ASSERT_TRUE(MemoryCard::Save(Sample(), "journey", &error)) << error;
  ASSERT_TRUE(fs::exists(FileOf("journey")));
  std::optional<Journey> loaded = MemoryCard::Load<Journey>("journey", &error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(*loaded, Sample());

  Journey changed = Sample();
  // The second save is shorter than the first, so leftovers of the old slots or text would show up
  // in the comparison.
  changed.slots.pop_back();
  ASSERT_TRUE(MemoryCard::Save(changed, "journey"));
  EXPECT_EQ(MemoryCard::Load<Journey>("journey"), changed) << "a second save replaces the first";

  EXPECT_TRUE(MemoryCard::DeleteSaveFile("journey", &error)) << error;
  EXPECT_FALSE(fs::exists(FileOf("journey")));
  EXPECT_FALSE(MemoryCard::Load<Journey>("journey"));
  EXPECT_TRUE(MemoryCard::DeleteSaveFile("journey")) << "deleting what is not there is fine";
}

TEST_F(MemoryCardTest, TheFileIsVersionedJsonOfTheDeclaredFields) {
  ASSERT_TRUE(MemoryCard::Save(Sample(), "journey"));
  std::stringstream text;
  text << std::ifstream(FileOf("journey")).rdbuf();
  const nlohmann::json doc = nlohmann::json::parse(text.str());
  EXPECT_EQ(doc["format"], "blinkbow.memorycard");
  EXPECT_EQ(doc["version"], 1);
  EXPECT_EQ(doc["data"]["name"], "wide-eyed otter");
  EXPECT_EQ(doc["data"]["mood"], "Angry");
  EXPECT_EQ(doc["data"]["slots"][1]["count"], 3);
  EXPECT_EQ(doc.size(), 3u) << "no type name in the file: the loader builds what it is asked for";
}

TEST_F(MemoryCardTest, ADamagedFileIsReportedAndNothingOfItIsUsed) {
  ASSERT_TRUE(MemoryCard::Save(Sample(), "journey"));
  std::stringstream good;
  good << std::ifstream(FileOf("journey")).rdbuf();
  const std::string whole = good.str();
  const struct {
    const char* what;
    // Owns its text because the first case is built from a temporary substring, to which a plain
    // pointer would dangle.
    std::string text;
    const char* says;
  } cases[] = {
      {"cut short", whole.substr(0, whole.size() / 2), "not JSON"},
      {"empty", "", "not JSON"},
      {"another format", R"({"format":"other","version":1,"data":{}})", "not a memory card file"},
      {"newer version", R"({"format":"blinkbow.memorycard","version":2,"data":{}})", "newer version"},
      {"no data", R"({"format":"blinkbow.memorycard","version":1})", "no data object"},
      {"wrong type of a field", R"({"format":"blinkbow.memorycard","version":1,"data":{"name":"a","level":"seven"}})",
       "field data.level"},
      {"bad list element", R"({"format":"blinkbow.memorycard","version":1,"data":{"slots":[{"item":"bow","count":1.5}]}})",
       "data.slots[0].count"},
      {"unknown member", R"({"format":"blinkbow.memorycard","version":1,"data":{"name":"a","gold":9}})", "gold"},
      {"unknown enum value", R"({"format":"blinkbow.memorycard","version":1,"data":{"mood":"Sleepy"}})", "mood"},
  };
  for (const auto& c : cases) {
    // Overwrites the previous case's file, so the cases do not depend on each other.
    Write("journey", c.text);
    std::string error;
    EXPECT_FALSE(MemoryCard::Load<Journey>("journey", &error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(FileOf("journey").string()), std::string::npos) << c.what << ": names the file: " << error;
    EXPECT_TRUE(fs::exists(FileOf("journey"))) << c.what << ": the file is kept for inspection";
  }
}

TEST_F(MemoryCardTest, NamesThatWouldLeaveTheDataFolderAreRefused) {
  // The data path becomes "inner", one level below the temporary folder. A name such as
  // "../outside" that slipped through would land next to it, where the test can see it and no
  // other folder is touched.
  const fs::path outside = folder.path() / "outside";
  fs::create_directories(folder.path() / "inner");
  engine::Application::SetPersistentDataPath((folder.path() / "inner").string());
  // The length in std::string("x\0y", 3) keeps the embedded zero; without it the name would end at
  // "x" and be an ordinary one.
  for (const std::string& name :
       {std::string("../outside"), std::string(".."), std::string("a/b"), std::string("a\\b"),
        (folder.path() / "outside").string(), std::string(""), std::string("x\0y", 3), std::string("..hidden")}) {
    std::string error;
    EXPECT_FALSE(MemoryCard::Save(Sample(), name, &error)) << name;
    EXPECT_NE(error.find("refused save name"), std::string::npos) << name << ": " << error;
    EXPECT_FALSE(MemoryCard::Load<Journey>(name, &error)) << name;
    EXPECT_NE(error.find("refused"), std::string::npos) << name;
    EXPECT_FALSE(MemoryCard::DeleteSaveFile(name, &error)) << name;
  }
  EXPECT_FALSE(fs::exists(outside.string() + ".dat"));
  // Must come before the save below, which does put a file into this folder.
  EXPECT_TRUE(fs::is_empty(folder.path() / "inner"));
  EXPECT_TRUE(MemoryCard::Save(Sample(), "plain name.v2")) << "a dot and a space are fine";
}

TEST_F(MemoryCardTest, ReferencesToLiveObjectsCannotBeSaved) {
  testing_support::TestWorld world;
  Linked linked;
  // Once the target is set, the save has to fail naming the field and must not leave a file
  // behind.
  linked.target = world.Create("Someone");
  std::string error;
  EXPECT_FALSE(MemoryCard::Save(linked, "linked", &error));
  EXPECT_NE(error.find("field target"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(FileOf("linked")));
  EXPECT_TRUE(MemoryCard::Save(Linked{}, "linked")) << "an empty reference is written as null";
}

}  // namespace
