/*
 * Checks that a JSON template becomes the right object tree. The fixture writes one large
 * template, archer, whose root holds a component with many kinds of field; the tests instantiate
 * it, nest it in another template, dump it back to JSON and clone it. Component types describe
 * themselves through Fields, and a key passed there is the key in the file. Types are registered
 * in SetUp, before a template that names them is instantiated.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AssetTestFixture.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/ObjectDump.hpp"
#include "engine/core/Scene.hpp"

using namespace engine;
using testing_support::AssetTest;

namespace {
enum class BodyKind { Dynamic, Kinematic, Static };
}  // namespace
// Entries follow the enumerator order, so Static, value 2, is names[2]; a new enumerator needs its
// name at the same position. The specialization has to sit outside the unnamed namespace, which is
// why that one is closed and opened again.
template <>
struct engine::EnumNames<BodyKind> {
  static constexpr std::string_view names[] = {"Dynamic", "Kinematic", "Static"};
};

namespace {
class Head : public Component {
 public:
  ENGINE_COMPONENT(Head)
  Color tint = Color::white();
  void Fields(FieldVisitor& v) override { v("tint", tint); }
};

class Body : public Component {
 public:
  ENGINE_COMPONENT(Body)
  float mass = 1;
  BodyKind kind = BodyKind::Dynamic;
  void Fields(FieldVisitor& v) override {
    v("mass", mass);
    v("kind", kind);
  }
};

// A plain struct, not a component: its own Fields lets it nest as a JSON object or as an element
// of a list, references included.
struct Wave {
  int count = 1;
  float delay = 0;
  Ref<Transform> anchor;
  void Fields(FieldVisitor& v) {
    v("count", count);
    v("delay", delay);
    v("anchor", anchor);
  }
};

// One field of every kind the loader reads.
class Everything : public Component {
 public:
  // Defaults differ from archer's values where it matters: flag starts false and count 0 against
  // true and -7, so a field the loader skipped shows up.
  ENGINE_COMPONENT(Everything)
  bool flag = false;
  int count = 0;
  unsigned mask = 0;
  float speed = 0;
  std::string label;
  Vector2 aim;
  Vector3 offset;
  Quaternion turn, tilt;
  Color rgba, hex, hexAlpha;
  TemplateRef spawn;
  BodyKind kind = BodyKind::Dynamic;
  Ref<Head> head;
  Ref<SceneObject> self, nothing;
  Ref<Transform> root;
  Ref<Body> childBody;
  std::vector<int> ints;
  std::vector<bool> bools;
  std::vector<Ref<Head>> heads;
  Wave wave;
  std::vector<Wave> waves;
  void Fields(FieldVisitor& v) override {
    v("flag", flag);
    v("count", count);
    v("mask", mask);
    v("speed", speed);
    v("label", label);
    v("aim", aim);
    v("offset", offset);
    v("turn", turn);
    v("tilt", tilt);
    v("rgba", rgba);
    v("hex", hex);
    v("hexAlpha", hexAlpha);
    v("spawn", spawn);
    v("kind", kind);
    v("head", head);
    v("self", self);
    v("nothing", nothing);
    v("root", root);
    v("childBody", childBody);
    v("ints", ints);
    v("bools", bools);
    v("heads", heads);
    v("wave", wave);
    v("waves", waves);
  }
};

// Listed before its siblings: its Awake sees them only if waking waits for the whole tree.
class SiblingReader : public Component {
 public:
  ENGINE_COMPONENT(SiblingReader)
  Ref<Head> head;
  // The start values mark what Awake failed to see: -1 means no sibling Body, a clear tint means
  // an unbound head.
  float seenMass = -1;
  Color seenTint = Color::clear();
  int awakes = 0;
  void Fields(FieldVisitor& v) override { v("head", head); }
  void Awake() override {
    ++awakes;
    if (Body* b = GetComponent<Body>()) seenMass = b->mass;
    if (head) seenTint = head->tint;
  }
};

// Numbers compared loosely (Euler angles come back through quaternions).
bool NearlyEqual(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
  // Runs before the type check because JSON keeps integers and floats as separate types, and 1
  // must match 1.0.
  if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) < 1e-3;
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_object()) {
    // Sizes are already equal, so finding each key of a in b proves the key sets match; key order
    // plays no part.
    for (auto it = a.begin(); it != a.end(); ++it)
      if (!b.contains(it.key()) || !NearlyEqual(it.value(), b[it.key()])) return false;
    return true;
  }
  if (a.is_array()) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!NearlyEqual(a[i], b[i])) return false;
    return true;
  }
  return a == b;
}

// Root and child both carry a Body, with mass 2 and 3, so a path bound to the wrong object gives a
// wrong number. Paths start at the object that holds the component, a dot is that object and a
// tilde the root of the tree. SiblingReader comes first and the root's Body last to put the waking
// order to the test.
const char* kArcher = R"json({
  "name": "Archer", "layer": 8, "tag": "Player", "scale": 1.5,
  "components": [
    {"type": "SiblingReader", "head": "Body/Head"},
    {"type": "Everything",
     "flag": true, "count": -7, "mask": 5, "speed": 2.5, "label": "hi", "aim": [1, 2], "offset": [3, 4],
     "turn": 90, "tilt": [0, 0, 45], "rgba": [0.5, 0.25, 1], "hex": "#FF8000", "hexAlpha": "#00FF0080",
     "spawn": "arrow", "kind": "Static",
     "head": "Body/Head", "self": ".", "nothing": null, "root": "~", "childBody": "Body",
     "ints": [1, 2, 3], "bools": [true, false], "heads": ["Body/Head", "~/Body/Head2"],
     "wave": {"count": 4, "anchor": "Body"},
     "waves": [{"count": 2}, {"count": 3, "delay": 0.5, "anchor": "Body/Head"}]},
    {"type": "Body", "mass": 2, "kind": "Kinematic"}
  ],
  "children": [
    {"name": "Body", "position": [0, 1], "rotation": [0, 0, 30], "components": [{"type": "Body", "mass": 3}],
     "children": [
       {"name": "Head", "position": [0, 0.5, 0], "components": [{"type": "Head", "tint": "#FF000080"}]},
       {"name": "Head2", "active": false, "components": [{"type": "Head"}]}
     ]}
  ]
})json";

class TemplateLoading : public AssetTest {
 protected:
  void SetUp() override {
    ENGINE_REGISTER_COMPONENTS(Head, Body, Everything, SiblingReader);
    AssetTest::SetUp();
    // archer's spawn field names arrow, and spawn.get() in the first test needs that template to
    // exist.
    WriteTemplate("arrow", R"({"name": "Arrow"})");
    WriteTemplate("archer", kArcher);
  }
};
}  // namespace

TEST_F(TemplateLoading, BuildsTreeWithEveryFieldKindAndBindsPathsToTheRightInstances) {
  // archer gives its root no position, so x = 5 can only come from the call.
  SceneObject* root = Instantiate("archer", {5, 0, 0});
  ASSERT_NE(root, nullptr) << Templates::LastError();
  EXPECT_EQ(root->name, "Archer");
  EXPECT_EQ(root->layer, 8);
  EXPECT_EQ(root->tag, "Player");
  EXPECT_FLOAT_EQ(root->transform().localScale().y, 1.5f);
  EXPECT_FLOAT_EQ(root->transform().position().x, 5.0f);

  Transform* bodyT = root->transform().Find("Body");
  Transform* headT = root->transform().Find("Body/Head");
  Transform* head2T = root->transform().Find("Body/Head2");
  ASSERT_TRUE(bodyT && headT && head2T);
  EXPECT_FLOAT_EQ(bodyT->localPosition().y, 1.0f);
  EXPECT_NEAR(bodyT->localEulerAngles().z, 30.0f, 1e-3f);
  EXPECT_FLOAT_EQ(headT->localPosition().y, 0.5f);
  EXPECT_FALSE(head2T->gameObject().activeSelf());

  auto* e = root->GetComponent<Everything>();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->flag);
  EXPECT_EQ(e->count, -7);
  EXPECT_EQ(e->mask, 5u);
  EXPECT_FLOAT_EQ(e->speed, 2.5f);
  EXPECT_EQ(e->label, "hi");
  EXPECT_FLOAT_EQ(e->aim.y, 2.0f);
  EXPECT_FLOAT_EQ(e->offset.y, 4.0f);
  // offset has two numbers in the file, [3, 4], so z is left at 0.
  EXPECT_FLOAT_EQ(e->offset.z, 0.0f);
  // A bare number is a turn about z in degrees, while tilt spells out three Euler angles.
  EXPECT_NEAR(e->turn.eulerAngles().z, 90.0f, 1e-3f);
  EXPECT_NEAR(e->tilt.eulerAngles().z, 45.0f, 1e-3f);
  // Three components leave alpha at 1; the eight-digit hex form below carries its own alpha, 0x80.
  EXPECT_EQ(e->rgba, Color(0.5f, 0.25f, 1.0f, 1.0f));
  EXPECT_EQ(e->hex, Color::FromHex(0xFF8000));
  EXPECT_EQ(e->hexAlpha, Color::FromHex(0x00FF0080, true));
  EXPECT_EQ(e->spawn.name, "arrow");
  EXPECT_NE(e->spawn.get(), nullptr);
  EXPECT_EQ(e->kind, BodyKind::Static);
  EXPECT_EQ(e->ints, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(e->bools, (std::vector<bool>{true, false}));
  EXPECT_EQ(e->wave.count, 4);
  EXPECT_FLOAT_EQ(e->wave.delay, 0.0f) << "a field the file leaves out keeps its default";
  ASSERT_EQ(e->waves.size(), 2u);
  EXPECT_EQ(e->waves[1].count, 3);
  EXPECT_FLOAT_EQ(e->waves[1].delay, 0.5f);

  Head* head = headT->gameObject().GetComponent<Head>();
  EXPECT_EQ(head->tint, Color::FromHex(0xFF000080, true));
  EXPECT_EQ(e->head.get(), head);
  EXPECT_EQ(e->self.get(), root);
  EXPECT_FALSE(e->nothing);
  EXPECT_EQ(e->root.get(), &root->transform());
  EXPECT_EQ(e->childBody.get(), bodyT->gameObject().GetComponent<Body>()) << "the child's Body, not the root's";
  EXPECT_FLOAT_EQ(e->childBody->mass, 3.0f);
  ASSERT_EQ(e->heads.size(), 2u);
  EXPECT_EQ(e->heads[0].get(), head);
  // Head2 is inactive, yet the path still reaches it.
  EXPECT_EQ(e->heads[1].get(), head2T->gameObject().GetComponent<Head>());
  EXPECT_EQ(e->wave.anchor.get(), bodyT);
  EXPECT_FALSE(e->waves[0].anchor);
  EXPECT_EQ(e->waves[1].anchor.get(), headT);
  EXPECT_EQ(root->GetComponent<Body>()->kind, BodyKind::Kinematic);
}

TEST_F(TemplateLoading, AwakeRunsOnceAfterAllFieldsSiblingsAndPathsAreSet) {
  SceneObject* root = Instantiate("archer");
  ASSERT_NE(root, nullptr) << Templates::LastError();
  auto* reader = root->GetComponent<SiblingReader>();
  EXPECT_EQ(reader->awakes, 1);
  // 2 is the root Body's value in the file: -1 would mean no sibling yet, and 1 a sibling still on
  // its default.
  EXPECT_FLOAT_EQ(reader->seenMass, 2.0f) << "the sibling after it existed with its field set";
  EXPECT_EQ(reader->seenTint, Color::FromHex(0xFF000080, true)) << "the path was bound and the child's field set";
}

TEST_F(TemplateLoading, TemplateInstancesTakeOverridesAndKeepTheirOwnPaths) {
  // Left replaces fields, adds a component and adds a child; Right changes name and position
  // alone; the third entry changes nothing. Comparing them shows that an override stays in its own
  // instance.
  WriteTemplate("squad", R"json({
    "name": "Squad",
    "children": [
      {"template": "archer", "name": "Left", "position": [-2, 0], "layer": 3,
       "components": [{"type": "Body", "mass": 9}, {"type": "Head", "tint": [0, 1, 0]}],
       "children": [{"name": "Flag"}]},
      {"template": "archer", "name": "Right", "position": [2, 0]},
      {"template": "archer"}
    ]})json");
  SceneObject* squad = Instantiate("squad");
  ASSERT_NE(squad, nullptr) << Templates::LastError();
  Transform* left = squad->transform().Find("Left");
  Transform* right = squad->transform().Find("Right");
  ASSERT_TRUE(left && right);
  EXPECT_NE(squad->transform().Find("Archer"), nullptr) << "an instance without a name keeps the template's";
  EXPECT_FLOAT_EQ(left->localPosition().x, -2.0f);
  EXPECT_EQ(left->gameObject().layer, 3);
  EXPECT_EQ(right->gameObject().layer, 8);

  std::vector<Body*> leftBodies;
  // Looks at Left itself, not its children, so the Body on the child does not count towards the
  // one expected.
  left->gameObject().GetComponents(leftBodies);
  ASSERT_EQ(leftBodies.size(), 1u) << "the entry overrides the template's Body instead of adding one";
  EXPECT_FLOAT_EQ(leftBodies[0]->mass, 9.0f);
  EXPECT_EQ(leftBodies[0]->kind, BodyKind::Kinematic) << "fields left out keep the template's values";
  EXPECT_FLOAT_EQ(right->gameObject().GetComponent<Body>()->mass, 2.0f);
  ASSERT_NE(left->gameObject().GetComponent<Head>(), nullptr) << "a type the template lacks is added";
  EXPECT_EQ(left->gameObject().GetComponent<Head>()->tint, Color(0, 1, 0, 1));
  EXPECT_NE(left->Find("Flag"), nullptr);

  // Each instance's paths point into that instance.
  EXPECT_EQ(left->gameObject().GetComponent<Everything>()->head.get(), left->Find("Body/Head")->gameObject().GetComponent<Head>());
  // Left and Right hold the same path text, so only comparing pointers shows which tree it was
  // resolved in.
  EXPECT_EQ(right->gameObject().GetComponent<Everything>()->head.get(), right->Find("Body/Head")->gameObject().GetComponent<Head>());
  // The reader saw 9, not archer's 2, although it stands before Body in the component list.
  EXPECT_EQ(left->gameObject().GetComponent<SiblingReader>()->seenMass, 9.0f) << "overrides land before Awake";
}

TEST_F(TemplateLoading, DumpReadsBackAsTheSameTree) {
  SceneObject* first = Instantiate("archer");
  ASSERT_NE(first, nullptr) << Templates::LastError();
  nlohmann::ordered_json dump = DumpObject(*first);
  EXPECT_EQ(dump["components"][1]["head"], "Body/Head");
  EXPECT_EQ(dump["components"][1]["self"], ".");
  EXPECT_EQ(dump["components"][1]["root"], ".") << "the holder is the root";
  EXPECT_EQ(dump["components"][1]["wave"]["anchor"], "Body");
  EXPECT_EQ(dump["components"][1]["kind"], "Static");
  EXPECT_EQ(dump["components"][1]["spawn"], "arrow");

  // The dump becomes a template of its own, and the comparison is dump against dump: the text may
  // differ from archer, as with root, written as a dot where the file has a tilde.
  WriteTemplate("copy", dump.dump(2));
  SceneObject* second = Instantiate("copy");
  ASSERT_NE(second, nullptr) << Templates::LastError();
  nlohmann::ordered_json again = DumpObject(*second);
  EXPECT_TRUE(NearlyEqual(dump, again)) << dump.dump(2) << "\n---\n" << again.dump(2);
}

TEST_F(TemplateLoading, ACloneCarriesTheFieldsAndPointsIntoItself) {
  SceneObject* first = Instantiate("archer");
  ASSERT_NE(first, nullptr) << Templates::LastError();
  SceneObject* holder = first->scene()->CreateObject("Holder");
  std::string error;
  SceneObject* copy = CloneObject(*first, &holder->transform(), &error);
  ASSERT_NE(copy, nullptr) << error;
  EXPECT_EQ(copy->transform().parent(), &holder->transform());
  // Paths are written relative to the holder, so the two dumps agree even though the copy sits one
  // level deeper; the pointer check below then rules out a ref into the original.
  EXPECT_TRUE(NearlyEqual(DumpObject(*first), DumpObject(*copy)));
  EXPECT_EQ(copy->GetComponent<Everything>()->head.get(), copy->transform().Find("Body/Head")->gameObject().GetComponent<Head>())
      << "refs inside the tree point into the copy";
}

TEST_F(TemplateLoading, RegistryCreatesByNameAndAlias) {
  // SetUp has already registered Head under its own name, so this adds a second one; registering
  // the alias first would change what NameOf returns.
  ComponentRegistry::Register<Head>("HeadAlias");
  auto made = ComponentRegistry::Create("HeadAlias");
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<Head*>(made.get()), nullptr);
  EXPECT_EQ(ComponentRegistry::NameOf(*made), "Head") << "the first name registered is the one written out";
  EXPECT_TRUE(ComponentRegistry::IsType(*made, "Head"));
  EXPECT_FALSE(ComponentRegistry::IsType(*made, "Body"));
  // An unknown name gives null rather than an exception, so callers have to check.
  EXPECT_EQ(ComponentRegistry::Create("NoSuchType"), nullptr);
}
