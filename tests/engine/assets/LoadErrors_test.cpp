/*
 * Feeds broken template and scene files to the JSON loader and checks that each failure names its
 * place and leaves no object, component or Awake call behind. Small test components, Mover and
 * Keeper, declare fields of many kinds, and string helpers wrap one broken fragment in an
 * otherwise valid tree. The tests write that text into the fixture's folder, load it by name and
 * read Templates::LastError. A valid case guards the helpers, and the last test damages valid
 * files at random.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "AssetTestFixture.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Scene.hpp"

using namespace engine;
using testing_support::AssetTest;
using testing_support::ExpectContainsAll;

namespace {
enum class Gait { Walk, Run };
}  // namespace
// A specialization has to stand in a namespace that encloses the template, so the unnamed
// namespace is closed before it and opened again after.
template <>
struct engine::EnumNames<Gait> {
  // Indexed by the enumerator's value, so the order must follow the enum. Error messages list the
  // names in this order too.
  static constexpr std::string_view names[] = {"Walk", "Run"};
};

namespace {
// Counts the Awake calls of all Movers since SetUp, which shows whether a failed load has already
// started any part of the tree.
int g_awakes = 0;

// A plain struct with its own Fields, used as a list element, so that errors can point inside a
// list, as in steps[1].cuont.
struct Step {
  int count = 1;
  void Fields(FieldVisitor& v) { v("count", count); }
};

// Has one field of each kind the loader must convert: number, integer, enum, colour, template,
// reference and list of structs.
class Mover : public Component {
 public:
  ENGINE_COMPONENT(Mover)
  float speed = 1;
  int hops = 0;
  Gait gait = Gait::Walk;
  Color tint;
  TemplateRef spawn;
  Ref<Mover> target;
  std::vector<Step> steps;
  // The order of these calls is the order in which an unknown-field error lists the known names;
  // one case expects "speed, hops".
  void Fields(FieldVisitor& v) override {
    v("speed", speed);
    v("hops", hops);
    v("gait", gait);
    v("tint", tint);
    v("spawn", spawn);
    v("target", target);
    v("steps", steps);
  }
  void Awake() override { ++g_awakes; }
};

// Declares ranges and a required reference, as physics parts and level controllers do.
class Keeper : public Component {
 public:
  ENGINE_COMPONENT(Keeper)
  float reach = 1;
  Vector2 size{1, 1};
  std::vector<Vector2> points;
  Ref<Mover> partner;
  void Fields(FieldVisitor& v) override {
    v("reach", reach, FieldRange{0.0f, 10.0f});
    v("size", size, kSizeRange);
    v("points", points, kCoordinateRange);
    // A required reference fails the load both when it is left out and when it is null.
    v("partner", partner, kRequired);
  }
};

// The tree of most cases: root A and child Ok carry components before child B, where the case
// puts its broken keys, so every failure has built parts to clean up.
std::string WithTree(const std::string& rootExtra, const std::string& childExtra) {
  // Both arguments are spliced in after an existing key, so a non-empty one has to begin with a
  // comma. WithTree("", R"(, "layer": 40)") ends in {"name": "B", "layer": 40}]}.
  return R"({"name": "A", "components": [{"type": "Mover"}])" + rootExtra +
         R"(, "children": [{"name": "Ok", "components": [{"type": "Mover"}]}, {"name": "B")" + childExtra + "}]}";
}
// Takes the fields without a leading comma, since the comma after the type is already written. An
// empty string would leave that comma dangling and make the file invalid.
std::string MoverOnB(const std::string& fields) { return WithTree("", R"(, "components": [{"type": "Mover", )" + fields + "}]"); }

// One row of the table: the files to write, by template name, and the fragments that must all
// appear in the error.
struct BadCase {
  const char* what;
  std::map<std::string, std::string> templates;  // "bad" is the one instantiated
  std::vector<const char*> expect;
};

// Supplies a partner that resolves, so that only the added fields can fail; they begin with a
// comma. The row with a null partner repeats the key and counts on the later one taking effect.
std::string KeeperOnB(const std::string& fields) {
  return WithTree("", R"(, "components": [{"type": "Keeper", "partner": "~")" + fields + "}]");
}

// Expected fragments follow the error's path from file to object, component and field, such as
// "A/B: component Keeper: field reach". Rows with a second file check that the error also names
// the inner template or the whole cycle. The template "ghost" is never written, so it stays
// unknown.
std::vector<BadCase> Cases() {
  return {
      {"number above its range", {{"bad", KeeperOnB(R"(, "reach": 1e30)")}},
       {"A/B: component Keeper: field reach", "1e+30 is out of range 0 .. 10"}},
      {"negative size", {{"bad", KeeperOnB(R"(, "size": [-5, 0])")}}, {"field size", "-5 is out of range"}},
      {"zero size", {{"bad", KeeperOnB(R"(, "size": [2, 0])")}}, {"field size", "0 is out of range"}},
      {"list element out of range", {{"bad", KeeperOnB(R"(, "points": [[0, 0], [1e9, 0]])")}},
       {"field points", "1e+09 is out of range"}},
      {"required reference left out", {{"bad", WithTree("", R"(, "components": [{"type": "Keeper"}])")}},
       {"A/B: component Keeper: field partner", "is required", "Mover"}},
      {"required reference set to null", {{"bad", KeeperOnB(R"(, "partner": null)")}}, {"field partner", "is required"}},
      {"position far outside the world", {{"bad", WithTree("", R"(, "position": [1e30, 0])")}},
       {"A/B: field position", "out of range"}},
      {"absurd scale", {{"bad", WithTree("", R"(, "scale": [1, 1e30])")}}, {"A/B: field scale", "out of range"}},
      {"unknown component", {{"bad", WithTree("", R"(, "components": [{"type": "Nope"}])")}},
       {"bad.json", "A/B", "component Nope", "unknown component type", "registered: ", "Mover"}},
      {"unknown field", {{"bad", MoverOnB(R"("sped": 2)")}},
       {"bad.json: A/B: component Mover: field sped: unknown field", "speed, hops"}},
      {"mistyped field", {{"bad", MoverOnB(R"("speed": "fast")")}},
       {"A/B: component Mover: field speed", "expected a number, got a string"}},
      {"fraction for an int", {{"bad", MoverOnB(R"("hops": 1.5)")}}, {"field hops", "expected an integer"}},
      {"bad enum", {{"bad", MoverOnB(R"("gait": "Sideways")")}},
       {"field gait", "unknown value 'Sideways'", "one of: Walk, Run"}},
      {"colour out of range", {{"bad", MoverOnB(R"("tint": [2, 0, 0])")}}, {"field tint", "outside 0..1"}},
      {"bad hex colour", {{"bad", MoverOnB(R"("tint": "#12345")")}}, {"field tint", "#RRGGBB"}},
      {"dangling path", {{"bad", MoverOnB(R"("target": "Ok/Nope")")}},
       {"A/B: component Mover: field target", "path 'Ok/Nope' names no object", "expected Mover"}},
      {"path to object lacking the type", {{"bad", WithTree("", R"(, "components": [{"type": "Mover", "target": "B/C"}], "children": [{"name": "C"}])")}},
       {"field target", "object 'B/C' has no Mover"}},
      {"scene path in a template", {{"bad", MoverOnB(R"("target": "/A")")}}, {"field target", "only scene files"}},
      {"unknown field in a list element", {{"bad", MoverOnB(R"("steps": [{"count": 2}, {"cuont": 1}])")}},
       {"field steps[1].cuont", "unknown field", "count"}},
      {"unknown template field", {{"bad", MoverOnB(R"("spawn": "ghost")")}},
       {"field spawn", "unknown template 'ghost'", "ghost.json"}},
      {"unknown template instance", {{"bad", WithTree("", R"(, "template": "ghost")")}},
       {"A/B: field template", "unknown template 'ghost'"}},
      {"broken nested template", {{"bad", WithTree("", R"(, "template": "inner")")}, {"inner", R"({"layer": "x"})"}},
       {"bad.json: A/B: field template: template 'inner' failed", "inner.json: inner: field layer"}},
      {"invalid JSON", {{"bad", "{\n  \"name\": \"A\",\n  \"layer\": }\n"}}, {"bad.json", "invalid JSON", "line 3"}},
      {"template file holding a list", {{"bad", "[]"}}, {"bad.json", "holds one object"}},
      {"layer out of range", {{"bad", WithTree("", R"(, "layer": 40)")}}, {"A/B: field layer", "out of range 0..31"}},
      {"unknown object key", {{"bad", WithTree("", R"(, "positon": [1, 2])")}}, {"A/B", "unknown key 'positon'"}},
      {"children not a list", {{"bad", WithTree("", R"(, "children": {"name": "C"})")}},
       {"A/B: field children", "expected a list of objects"}},
      {"component without a type", {{"bad", WithTree("", R"(, "components": [{"speed": 1}])")}},
       {"A/B: field components[0]", "\"type\""}},
      {"name with a slash", {{"bad", WithTree("", R"(, "name": "x/y")")}}, {"field name", "must not contain '/'"}},
      {"self-including template", {{"bad", WithTree("", R"(, "template": "bad")")}},
       {"instantiates itself", "bad -> bad"}},
      {"templates including each other", {{"bad", WithTree("", R"(, "template": "other")")}, {"other", R"({"template": "bad"})"}},
       {"other.json", "instantiates itself", "bad -> other -> bad"}},
  };
}

class LoadErrors : public AssetTest {
 protected:
  void SetUp() override {
    // Runs before every test, so registering the same components repeatedly has to be accepted.
    ENGINE_REGISTER_COMPONENTS(Mover, Keeper);
    AssetTest::SetUp();
    g_awakes = 0;
  }
};
}  // namespace

TEST_F(LoadErrors, EachBadInputIsNamedAndLeavesNothingBuilt) {
  for (const BadCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    // Every row reuses the name "bad", so the templates loaded so far are dropped and the new file
    // is read.
    Templates::Clear();
    for (const auto& [name, text] : c.templates) WriteTemplate(name, text);
    EXPECT_EQ(Instantiate("bad"), nullptr);
    ExpectContainsAll(Templates::LastError(), c.expect);
    EXPECT_EQ(world.scene().objectCount(), 0u);
    EXPECT_EQ(world.engine().componentCount(), 0u);
    // A and Ok come before the faulty B and have Movers of their own, so zero means Awake waits
    // until the whole tree has been built.
    EXPECT_EQ(g_awakes, 0);
  }
}

TEST_F(LoadErrors, AGoodCaseOfTheSameShapeLoads) {
  // Guards the table: its tree prefix itself is valid.
  WriteTemplate("good", MoverOnB(R"("speed": 2, "gait": "Run", "target": "Ok", "steps": [{"count": 2}])"));
  SceneObject* root = Instantiate("good");
  ASSERT_NE(root, nullptr) << Templates::LastError();
  Mover* b = root->transform().Find("B")->gameObject().GetComponent<Mover>();
  // Ok is a sibling of B and not its child, so the path is resolved from the root of the template
  // and not from the object holding the field.
  EXPECT_EQ(b->target.get(), root->transform().Find("Ok")->gameObject().GetComponent<Mover>());
  // One Mover each on A, Ok and B.
  EXPECT_EQ(g_awakes, 3);
  // Range ends are inside the range.
  WriteTemplate("kept", KeeperOnB(R"(, "reach": 10, "size": [0.5, 1e4], "points": [[-1e5, 1e5]])"));
  EXPECT_NE(Instantiate("kept"), nullptr) << Templates::LastError();
}

TEST_F(LoadErrors, TemplateNamesCannotLeaveTheFolder) {
  WriteTemplate("ok", "{}");
  // Two of these names lead to the file just written, so they must be refused for their form and
  // not because nothing is found.
  for (const char* name : {"../templates/ok", "/etc/passwd", "a//b", "./ok", ""}) {
    EXPECT_EQ(Instantiate(name), nullptr) << name;
    EXPECT_NE(Templates::LastError().find("name"), std::string::npos) << Templates::LastError();
  }
}

TEST_F(LoadErrors, HostileShapesFailCleanly) {
  // Enough open brackets to exhaust the stack of a parser that recurses without a limit.
  std::string deepJson(100000, '[');
  std::string deepObjects;
  // Valid JSON this time, 200 objects deep, so it passes the parser and has to be stopped by the
  // loader's own limit of 64.
  for (int i = 0; i < 200; ++i) deepObjects += R"({"children": [)";
  deepObjects += "{}";
  for (int i = 0; i < 200; ++i) deepObjects += "]}";
  // Each number overflows a different type: 1e400 a double, the twenty nines a 64-bit integer, and
  // 1e39 only a float, whose largest value is about 3.4e38. The bytes ff fe are never valid UTF-8.
  // The string with a zero byte is given its length of 12, or it would end at that byte.
  const std::pair<std::string, const char*> cases[] = {
      {deepJson, "invalid JSON"},
      {deepObjects, "nested deeper than 64"},
      {R"({"layer": 1e400})", "invalid JSON"},
      {R"({"layer": 99999999999999999999})", "out of range"},
      {std::string("{\"name\": \"\xff\xfe\"}"), "invalid JSON"},
      {std::string("{\"name\"\0: 1}", 12), "invalid JSON"},
      {R"({"components": [{"type": "Mover", "speed": 1e39}]})", "out of range for a float"},
      {"", "invalid JSON"},
  };
  for (const auto& [text, fragment] : cases) {
    Templates::Clear();
    WriteTemplate("bad", text);
    EXPECT_EQ(Instantiate("bad"), nullptr);
    EXPECT_NE(Templates::LastError().find(fragment), std::string::npos) << Templates::LastError().substr(0, 300);
    EXPECT_EQ(world.scene().objectCount(), 0u);
  }
}

// Random byte damage to valid files never crashes (run under the asan preset too), and every
// outcome is whole: a tree that loads is complete, one that fails leaves nothing.
TEST_F(LoadErrors, DamagedFilesNeverCrashOrLeaveHalfTrees) {
  WriteTemplate("arrow", R"({"name": "Arrow"})");
  // Valid before the damage and using nearly every field kind, so an edit can hit any of the
  // conversions.
  const std::string templateText = MoverOnB(
      R"("speed": 2.5, "hops": 3, "gait": "Run", "tint": "#FF8000", "spawn": "arrow", "target": "Ok", "steps": [{"count": 2}])");
  // Adds what only scenes have: several objects, and a reference by scene path from Gate to a part
  // of another object.
  const std::string sceneText = R"({"scene": "s", "objects": [)" + templateText + R"(, {"template": "arrow", "position": [1, 2]},
      {"name": "Gate", "components": [{"type": "Mover", "target": "/A/B"}]}]})";
  // A fixed seed, used only through raw values and remainders, gives the same damage on each run,
  // so a failure can be repeated.
  std::mt19937 rng(1234);
  int loaded = 0, failed = 0;
  for (int i = 0; i < 600; ++i) {
    // Even rounds damage the template and odd ones the scene, 300 each.
    const bool scene = i % 2 == 1;
    std::string text = scene ? sceneText : templateText;
    int edits = 1 + static_cast<int>(rng() % 4);
    // Cutting or erasing can leave nothing, and a remainder by a size of zero is undefined, so the
    // edits stop there.
    for (int k = 0; k < edits && !text.empty(); ++k) {
      size_t at = rng() % text.size();
      switch (rng() % 4) {
        case 0: text[at] = static_cast<char>(rng() % 256); break;
        case 1: text.erase(at, 1 + rng() % 8); break;
        // Twelve characters that carry meaning in JSON, which damage the structure more often than
        // random bytes do. The 12 must match the length of the string.
        case 2: text.insert(at, 1, "{}[]\",:0-e\\/"[rng() % 12]); break;
        case 3: text.resize(at); break;
      }
    }
    Templates::Clear();
    if (scene) {
      WriteScene("s", text);
      std::string error;
      if (world.engine().scenes().LoadSceneNow("s", &error)) {
        ++loaded;
      } else {
        ++failed;
        EXPECT_FALSE(error.empty());
      }
      // Done after failure as well; it clears whatever did load, so the counts below start from an
      // empty world in the next round.
      world.engine().DestroySceneObjects(world.scene());
    } else {
      WriteTemplate("bad", text);
      if (SceneObject* root = Instantiate("bad")) {
        ++loaded;
        // Destroyed at once, because the counts are checked below without a frame in between.
        world.engine().DestroyImmediate(root);
      } else {
        ++failed;
        EXPECT_FALSE(Templates::LastError().empty());
      }
    }
    // ASSERT and not EXPECT: leftovers would spoil every later round, so the test stops at the
    // first and prints the text that caused it.
    ASSERT_EQ(world.scene().objectCount(), 0u) << text;
    ASSERT_EQ(world.engine().componentCount(), 0u) << text;
  }
  // Both outcomes must have occurred, or one half of the checks above would never have been run.
  EXPECT_GT(loaded, 0);
  EXPECT_GT(failed, 0);
}
