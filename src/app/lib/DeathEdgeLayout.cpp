/*
 * Works on two copies of a scene at once: the level loaded in the engine, where the border is
 * measured and built from real objects, and the parsed JSON of its file, which receives only the
 * poses read back from those objects. LayOutScene checks the file, loads the level, measures it,
 * builds the border, writes the file and loads it again as a test. Failures travel as an error
 * string, except a missing strip template, which is thrown in LayOut and caught by its caller.
 */
#include "app/lib/DeathEdgeLayout.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "game/hazards/DeathEdge.hpp"

namespace app {

namespace {

using engine::Vector3;
using Json = nlohmann::ordered_json;

// This name is written to the file and also used to recognise an earlier border, both when
// measuring and when replacing. After a change here, borders under the old name would be measured
// as level geometry and kept beside the new one.
constexpr const char* kBorderName = "DeathBorder";
constexpr const char* kStripTemplate = "death_strip";
constexpr const char* kCloudTemplate = "death_cloud";
// Room between the level geometry and the border: arrows arc high above the walls (a full-power
// shot straight up climbs about 28 units), so the top edge stays well clear of them.
constexpr float kSideMargin = 4.0f, kBottomMargin = 2.0f, kTopMargin = 14.0f;
constexpr float kStripThickness = 6.0f;

// Widening a float exposes its binary tail: 0.1f becomes 0.100000001 as a double. Rounding to
// thousandths after the widening writes it as 0.1.
double Round3(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }
Json Vec3(Vector3 v) { return Json::array({Round3(v.x), Round3(v.y), Round3(v.z)}); }

// Checks the object itself and then each parent. Without this test an existing border would count
// as level geometry, and each run would push the new one further out by the margins.
bool UnderBorder(const engine::Transform& t) {
  for (const engine::Transform* p = &t; p; p = p->parent())
    if (p->gameObject().name == kBorderName) return true;
  return false;
}

// The box of the scene's solid, unmoving level colliders (figures, props on bodies and
// triggers left out).
bool LevelBounds(engine::Engine& e, engine::Bounds2D& out) {
  bool any = false;
  // A collider with no rigidbody counts as unmoving, as does one on a static body.
  for (engine::Collider2D* c : e.FindObjectsOfType<engine::Collider2D>()) {
    if (c->isTrigger() || c->gameObject().layer != 0 || UnderBorder(c->transform())) continue;
    if (const engine::Rigidbody2D* rb = c->attachedRigidbody(); rb && rb->bodyType() != engine::RigidbodyType2D::Static)
      continue;
    const engine::Bounds2D b = c->bounds();
    // The first box replaces the caller's starting value, so that value never enters the union.
    // When nothing qualifies, out is left untouched and the result is false.
    if (!any) out = b;
    out.min = {std::min(out.min.x, b.min.x), std::min(out.min.y, b.min.y)};
    out.max = {std::max(out.max.x, b.max.x), std::max(out.max.y, b.max.y)};
    any = true;
  }
  return any;
}

// The same name gives the same seed on every run and platform, which std::hash does not promise.
uint64_t SeedOf(const std::string& s) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Refers to the strip by its object name, so the strip must be assigned and carry its final name
// before this is called.
Json EdgeJson(const game::DeathEdge::Edge& edge) {
  return {{"dir", Vec3(edge.dir)}, {"cube", edge.cube->name}, {"cloudPrefab", edge.cloudPrefab.name},
          {"from", Vec3(edge.from)}, {"to", Vec3(edge.to)}};
}

// Positions, angles and scale are local, because these objects are saved as children of the border
// root.
Json PoseJson(const std::string& templ, const engine::SceneObject& o, bool rotated) {
  const engine::Transform& t = o.transform();
  Json j = {{"template", templ}, {"name", o.name}, {"position", Vec3(t.localPosition())}};
  if (rotated) j["rotation"] = Vec3(t.localEulerAngles());
  j["scale"] = Vec3(t.localScale());
  return j;
}

// Builds the border in the loaded scene and returns it as a scene-file object.
Json LayOut(engine::Engine& e, const std::string& scene, const engine::Bounds2D& level, int& clouds) {
  // For a level spanning x 0..20 and y 0..10 the limits are x -4..24 and y -2..24, so w is 28, h
  // is 26 and the centre is (10, 11). The right strip is then placed from (10 + 14, 11), a point
  // on the right limit.
  const float left = level.min.x - kSideMargin, right = level.max.x + kSideMargin;
  const float bottom = level.min.y - kBottomMargin, top = level.max.y + kTopMargin;
  const float w = right - left, h = top - bottom;
  const Vector3 c{(left + right) * 0.5f, (bottom + top) * 0.5f, 0.0f};

  engine::SceneObject* root = e.ActiveScene().CreateObject(kBorderName, nullptr);
  auto* border = root->AddComponent<game::DeathEdge>();
  border->width = w;
  border->height = h;
  border->leftLimit = left;
  border->rightLimit = right;
  border->bottomLimit = bottom;
  border->topLimit = top;
  struct Side {
    game::DeathEdge::Edge* edge;
    const char* name;
    Vector3 dir;
  };
  const Side sides[] = {{&border->leftEdge, "LeftEdge", {-1, 0, 0}},
                        {&border->rightEdge, "RightEdge", {1, 0, 0}},
                        {&border->bottomEdge, "BottomEdge", {0, -1, 0}},
                        {&border->topEdge, "TopEdge", {0, 1, 0}}};
  // Seeds the shared random source before any strip or cloud is made, so the draws start from the
  // same state for a given scene name.
  engine::Random::Source().Seed(SeedOf(scene));
  Json children = Json::array();
  for (const Side& s : sides) {
    engine::SceneObject* strip = engine::Instantiate(kStripTemplate, {}, {}, &root->transform());
    if (!strip) throw std::runtime_error(std::string("no template '") + kStripTemplate + "'");
    strip->name = s.name;
    game::DeathEdge::Edge& edge = *s.edge;
    edge.dir = s.dir;
    edge.cube = strip;
    edge.cloudPrefab = {kCloudTemplate};
    // Each strip stands outside its edge, kStripThickness deep; top and bottom run past the
    // corners. The cloud line is the edge itself.
    const Vector3 at = c + Vector3{s.dir.x * w * 0.5f, s.dir.y * h * 0.5f, 0.0f};
    // No x direction means the bottom or top edge, which is w wide and one thickness deep; the
    // left and right edges swap the two.
    if (s.dir.x == 0.0f)
      edge.PositionIt(w, kStripThickness, at, 2.0f * kStripThickness);
    else
      edge.PositionIt(kStripThickness, h, at, 0.0f);
    children.push_back(PoseJson(kStripTemplate, *strip, false));
  }
  // A second pass puts all four strips ahead of the clouds in the children list.
  for (const Side& s : sides) {
    s.edge->DistributeClouds();
    for (const auto& cloud : s.edge->clouds) children.push_back(PoseJson(kCloudTemplate, *cloud, true));
    clouds += static_cast<int>(s.edge->clouds.size());
  }
  Json comp = {{"type", "DeathEdge"}, {"width", Round3(w)}, {"height", Round3(h)}};
  for (const Side& s : sides) {
    // The JSON key is the strip's name with a small first letter: "LeftEdge" is stored under
    // "leftEdge".
    std::string key = s.name;
    key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
    comp[key] = EdgeJson(*s.edge);
  }
  comp["topLimit"] = Round3(top);
  comp["bottomLimit"] = Round3(bottom);
  comp["leftLimit"] = Round3(left);
  comp["rightLimit"] = Round3(right);
  return {{"name", kBorderName}, {"components", Json::array({comp})}, {"children", children}};
}

bool LayOutScene(engine::Engine& e, const std::string& scene, const std::filesystem::path& assets, std::string& error) {
  // A scene is named as the level list names it, never by a path.
  if (scene.empty() || scene.find_first_of("/\\") != std::string::npos || scene.front() == '.')
    return error = "a scene name, not a path, is expected", false;
  const std::filesystem::path path = assets / "scenes" / (scene + ".json");
  std::ifstream in(path, std::ios::binary);
  if (!in) return error = "cannot read " + path.string(), false;
  std::stringstream text;
  text << in.rdbuf();
  const std::string original = text.str();
  // With exceptions turned off, malformed text gives a discarded value, which the next test turns
  // into an error message.
  Json file = Json::parse(original, nullptr, false);
  if (file.is_discarded() || !file.is_object() || !file.contains("objects") || !file["objects"].is_array())
    return error = path.string() + " is not a scene file", false;
  // LayOut creates its objects in the active scene, so this level has to be the loaded one before
  // measuring and building start.
  if (!e.scenes().LoadSceneNow(scene, &error)) return false;
  engine::Bounds2D level;
  if (!LevelBounds(e, level)) return error = "the scene has no static level colliders to put a border around", false;
  int clouds = 0;
  Json border;
  try {
    border = LayOut(e, scene, level, clouds);
  } catch (const std::exception& ex) {
    return error = ex.what(), false;
  }
  Json& objects = file["objects"];
  bool replaced = false;
  // An earlier border is overwritten at its own place in the list, which keeps the order of the
  // other objects.
  for (Json& o : objects)
    if (o.is_object() && o.value("name", "") == kBorderName) o = border, replaced = true;
  if (!replaced) objects.push_back(border);
  // Ordered JSON keeps the keys in the order they were read, so untouched objects do not get their
  // fields shuffled.
  const std::string written = file.dump(1) + "\n";
  if (!engine::WriteFileAtomically(engine::FileOps::Posix(), path.string(), written, error)) return false;
  // The file must still load; if it does not, the old text goes back.
  std::string loadError;
  if (!e.scenes().LoadSceneNow(scene, &loadError)) {
    std::string restoreError;
    engine::WriteFileAtomically(engine::FileOps::Posix(), path.string(), original, restoreError);
    return error = "the laid-out scene does not load (" + loadError + "); the file is unchanged", false;
  }
  // Files are written as the game's scene files are laid out (one value a line, one-space indent).
  const bool reformatted = Json::parse(original).dump(1) + "\n" != original;
  std::printf("%s: death border %.1f x %.1f around x %.1f..%.1f, y %.1f..%.1f, %d clouds%s%s\n", scene.c_str(),
              static_cast<double>(border["components"][0]["width"].get<double>()),
              static_cast<double>(border["components"][0]["height"].get<double>()), static_cast<double>(level.min.x),
              static_cast<double>(level.max.x), static_cast<double>(level.min.y), static_cast<double>(level.max.y),
              clouds, replaced ? " (replaced)" : "", reformatted ? "; the file was reformatted" : "");
  return true;
}

}  // namespace

int RunDeathEdgeLayout(engine::Engine& engine, const std::vector<std::string>& scenes,
                       const std::filesystem::path& assets) {
  int failed = 0;
  // A failed scene is reported and counted, and the remaining ones are still processed.
  for (const std::string& scene : scenes) {
    std::string error;
    if (!LayOutScene(engine, scene, assets, error)) {
      std::fprintf(stderr, "blinkbow: cannot lay out the death border of '%s': %s\n", scene.c_str(), error.c_str());
      ++failed;
    }
  }
  return failed == 0 ? 0 : 2;
}

}  // namespace app
