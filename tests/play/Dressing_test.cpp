// Worn equipment on the real figures: the menu stage's archer and the player's archer in a level
// carry each worn item's look at its anchors, and a worn bow stands in for the figure's own.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/render/Renderer.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/flow/MenuScene.hpp"
#include "game/profile/AvatarCustomizationPlacer.hpp"
#include "play/support/LevelSession.hpp"

namespace game {
namespace {

class Dressed : public testing_support::LevelSession {
 protected:
  /// Children of the figure's part at `path` named after the worn look of `item`.
  static int Wearing(engine::SceneObject& figure, const std::string& path, const std::string& item) {
    engine::Transform* part = figure.transform().Find(path);
    // A wrong path gives -1 and not 0, so a failed check tells a missing body part from a part
    // that wears nothing.
    if (!part) return -1;
    int n = 0;
    // Looks at direct children only and adds 1 for each exact name match. An item placed twice
    // gives 2 and fails the checks for 1.
    for (int i = 0; i < part->childCount(); ++i) n += part->GetChild(i)->gameObject().name == "wear_" + item;
    return n;
  }
  static bool OwnBowShown(engine::SceneObject& figure) {
    engine::Transform* bow = figure.transform().Find("torso/aimPivot/bow");
    auto* own = bow ? bow->gameObject().GetComponent<engine::Renderer>() : nullptr;
    // False also when the bow or its renderer is missing. CheckDressed still notices a missing
    // bow, because Wearing looks up the same path and gives -1.
    return own && own->enabled();
  }
  // Five equipped items make seven looks, since the gloves and shoes are each worn on both sides.
  void CheckDressed(engine::SceneObject& figure) {
    EXPECT_EQ(Wearing(figure, "torso/head", "hat_crown"), 1);
    EXPECT_EQ(Wearing(figure, "torso", "armor_plate"), 1);
    EXPECT_EQ(Wearing(figure, "torso/aimPivot/bow", "bow_golden"), 1);
    EXPECT_EQ(Wearing(figure, "torso/leftUpperArm/leftForearm/leftHand", "glove_gauntlet"), 1);
    EXPECT_EQ(Wearing(figure, "torso/rightUpperArm/rightForearm/rightHand", "glove_gauntlet"), 1);
    EXPECT_EQ(Wearing(figure, "torso/leftUpperLeg/leftLowerLeg/leftFoot", "shoe_winged"), 1);
    EXPECT_EQ(Wearing(figure, "torso/rightUpperLeg/rightLowerLeg/rightFoot", "shoe_winged"), 1);
    EXPECT_FALSE(OwnBowShown(figure));
  }
};

TEST_F(Dressed, TheMenuFigureAndThePlayerInALevelWearTheEquippedItems) {
  settings.SetInt("GDPR", 1);
  {
    // The profile is written through its own object and saved before the first scene loads, so the
    // game has to read the equipment back from storage.
    PlayerData seed = PlayerData::LoadPlayerData(0);
    seed.SetLevelProgress_Command(2);
    ItemSaveData& items = seed.GetItemData("Equipment");
    // The wooden bow is owned but not equipped, which leaves the golden bow as the one to be worn.
    items.OwnedItems = {"bow_wood", "hat_crown", "armor_plate", "bow_golden", "glove_gauntlet", "shoe_winged"};
    items.EquippedItems = {"hat_crown", "armor_plate", "bow_golden", "glove_gauntlet", "shoe_winged"};
    seed.Save();
  }
  std::string error;
  ASSERT_TRUE(world.engine().scenes().LoadSceneNow("Main", &error)) << error;
  ASSERT_TRUE(RunUntilScene("Menu", 6.0f)) << Scene();
  ASSERT_NE(MenuScene::Instance, nullptr);
  ASSERT_EQ(MenuScene::Instance->avatarCustomizations.size(), 1u);
  {
    // The block ends this label with the menu check, so later failures are not reported under it.
    SCOPED_TRACE("menu");
    CheckDressed(MenuScene::Instance->avatarCustomizations[0]->gameObject());
  }

  gm = GameManager::Instance;
  gm->PlayDebugLevel("Level 1");
  ASSERT_TRUE(RunUntilScene("Level 1", 6.0f)) << Scene();
  // The scene can be current before its manager has set Instance, so this is a second wait, and
  // the pointer is used only after it.
  ASSERT_TRUE(RunUntil([] { return LevelManager::Instance != nullptr; }, 1.0f));
  // Gives the player's figure two frames to be set up and dressed before its parts are searched.
  world.Frames(2);
  SCOPED_TRACE("level");
  CheckDressed(LevelManager::Instance->playerAvatar->gameObject());
}

}  // namespace
}  // namespace game
