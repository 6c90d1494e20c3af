// Dressing a figure: one set of worn objects however often it is dressed, replacing and taking off
// per category, every node of a category, the outline, and a bow that hides the figure's own.
#include "game/profile/AvatarCustomizationPlacer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/ShapeRenderer.hpp"
#include "game/decor/OutlineEffect.hpp"
#include "game/support/EquipmentWorld.hpp"

namespace game {
namespace {

using engine::SceneObject;

class Dressing : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Boot(3, 0);
    figure = world.w.Create("Figure");
    figure->SetActive(false);
    head = world.w.Create("head", &figure->transform());
    for (const char* hand : {"leftHand", "rightHand"}) hands.push_back(world.w.Create(hand, &figure->transform()));
    bow = world.w.Create("bow", &figure->transform());
    bowLook = bow->AddComponent<engine::ShapeRenderer>();
    bowString = world.w.Create("bowString", &bow->transform())->AddComponent<engine::ShapeRenderer>();
    outline = figure->AddComponent<OutlineEffect>();
    placer = figure->AddComponent<AvatarCustomizationPlacer>();
    placer->outline = outline;
    auto node = [](SceneObject* o, engine::Vector3 at = {}) { return AnchorNode{&o->transform(), at, {}}; };
    placer->anchors = {{EquipmentCategory::HAT, {node(head, {0, 0.25f, 0}), node(head, {0, 0.5f, 0})}},
                       {EquipmentCategory::ARMOR, {}},
                       {EquipmentCategory::BOW, {node(bow)}},
                       {EquipmentCategory::GLOVE, {node(hands[0]), node(hands[1])}}};  // no shoe anchor
    figure->SetActive(true);
  }
  /// Worn objects of the item below `parent` that still live this frame (destroying is deferred).
  int Worn(SceneObject* parent, const char* id) {
    world.w.Frames(1);
    int n = 0;
    const std::string look = testing_support::EquipmentWorld::LookName(id);
    for (int i = 0; i < parent->transform().childCount(); ++i)
      n += parent->transform().GetChild(i)->gameObject().name == look;
    return n;
  }
  void Wear(std::initializer_list<const char*> ids) {
    for (const char* id : ids) world.equipment->UnlockItem(id, true), world.equipment->EquipItem(id);
  }

  testing_support::EquipmentWorld world;
  SceneObject *figure = nullptr, *head = nullptr, *bow = nullptr;
  std::vector<SceneObject*> hands;
  engine::ShapeRenderer *bowLook = nullptr, *bowString = nullptr;
  OutlineEffect* outline = nullptr;
  AvatarCustomizationPlacer* placer = nullptr;
};

TEST_F(Dressing, DressingTwiceWithTheSameItemsLeavesOneSet) {
  Wear({"hat_cap", "glove"});
  placer->AutoUpdate();
  const SceneObject* firstHat = placer->attachedEquipment.at(EquipmentCategory::HAT).gameObjects[0].get();
  placer->AutoUpdate();
  EXPECT_EQ(Worn(head, "hat_cap"), 2);  // one per hat node
  EXPECT_EQ(Worn(hands[0], "glove"), 1);
  EXPECT_EQ(Worn(hands[1], "glove"), 1);
  EXPECT_EQ(placer->attachedEquipment.at(EquipmentCategory::HAT).gameObjects[0].get(), firstHat);
  EXPECT_EQ(placer->attachedEquipment.count(EquipmentCategory::SHOE), 0u);  // a shoe needs an anchor
}

TEST_F(Dressing, ReplacingAndTakingOffTheHat) {
  Wear({"hat_cap"});
  placer->AutoUpdate();
  Wear({"hat_top"});
  placer->AutoUpdate();
  EXPECT_EQ(Worn(head, "hat_cap"), 0);
  EXPECT_EQ(Worn(head, "hat_top"), 2);
  const auto& hat = placer->attachedEquipment.at(EquipmentCategory::HAT);
  EXPECT_EQ(hat.data, world.Item("hat_top"));
  EXPECT_NEAR(hat.gameObjects[1]->transform().localPosition().y, 0.5f, 1e-6f);

  world.equipment->UnequipItem("hat_top");
  placer->AutoUpdate();
  EXPECT_EQ(Worn(head, "hat_top"), 0);
  EXPECT_EQ(placer->attachedEquipment.count(EquipmentCategory::HAT), 0u);
}

TEST_F(Dressing, WornPiecesJoinTheOutline) {
  const int own = outline->RendererCount();
  Wear({"hat_cap", "glove"});
  placer->AutoUpdate();
  EXPECT_EQ(outline->RendererCount(), own + 4);
  auto* piece = placer->attachedEquipment.at(EquipmentCategory::GLOVE).gameObjects[1]->GetComponent<engine::ShapeRenderer>();
  EXPECT_EQ(piece->outlineWidth, outline->width);
  EXPECT_EQ(piece->outlineColor, outline->color);
}

TEST_F(Dressing, ABowInTheBowSlotStandsInForTheFiguresOwnWoodUntilTheDefaultComesBack) {
  placer->AutoUpdate();  // the default bow: the figure's own look, nothing attached
  EXPECT_TRUE(bowLook->enabled());
  Wear({"bow_long"});
  placer->AutoUpdate();
  EXPECT_EQ(Worn(bow, "bow_long"), 1);
  EXPECT_FALSE(bowLook->enabled());
  EXPECT_TRUE(bowString->enabled());  // the figure's string stays on the worn bow
  // The next bow is put on before the last one goes at the end of the frame.
  Wear({"bow_gold"});
  placer->AutoUpdate();
  EXPECT_EQ(Worn(bow, "bow_long"), 0);
  EXPECT_EQ(Worn(bow, "bow_gold"), 1);
  EXPECT_FALSE(bowLook->enabled());
  EXPECT_TRUE(bowString->enabled());
  world.equipment->EquipItem("bow_default");
  placer->AutoUpdate();
  EXPECT_EQ(Worn(bow, "bow_long"), 0);
  EXPECT_TRUE(bowLook->enabled());
  EXPECT_TRUE(bowString->enabled());
}

TEST_F(Dressing, APieceSortsJustOverThePartItHangsFrom) {
  hands[1]->AddComponent<engine::ShapeRenderer>()->sortingOrder = 14;
  Wear({"glove"});
  placer->AutoUpdate();
  const auto& gloves = placer->attachedEquipment.at(EquipmentCategory::GLOVE).gameObjects;
  EXPECT_EQ(gloves[0]->GetComponent<engine::ShapeRenderer>()->sortingOrder, 0);  // a part with no look
  EXPECT_EQ(gloves[1]->GetComponent<engine::ShapeRenderer>()->sortingOrder, 14);
}

}  // namespace
}  // namespace game
