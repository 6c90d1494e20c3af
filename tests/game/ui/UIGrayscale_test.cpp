/*
 * Greys a two-image UI tree and restores it, reading a non-default material as grey and a disabled
 * component as a shine switched off.
 */
#include "game/ui/UIGrayscale.hpp"

#include <gtest/gtest.h>

#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "support/TestWorld.hpp"

namespace game {
namespace {

TEST(UIGrayscale, ApplyGreysEveryGraphicAndSwitchesTheShinesOffAndBack) {
  testing_support::TestWorld w;
  engine::RectTransform* root = engine::RectTransform::Create(w.scene(), "NavButton", nullptr);
  auto* own = root->gameObject().AddComponent<engine::Image>();
  engine::RectTransform* child = engine::RectTransform::Create(w.scene(), "Icon", &root->transform());
  auto* icon = child->gameObject().AddComponent<engine::Image>();
  auto* gray = root->gameObject().AddComponent<UIGrayscale>();

  gray->SetupSelf();
  ASSERT_EQ(gray->graphics.size(), 1u);
  EXPECT_EQ(gray->graphics[0].get(), own);
  gray->SetupChildren();
  // The tree holds two images and SetupSelf has already taken the root's, so a size of 2 means the
  // second setup doesn't list it twice.
  EXPECT_EQ(gray->graphics.size(), 2u);

  gray->shines.emplace_back(icon);  // any component stands in for a shine effect
  gray->Apply(true);
  EXPECT_FALSE(own->material.isDefault());
  EXPECT_FALSE(icon->material.isDefault());
  // The icon is listed both as graphic and as shine, so it is greyed and disabled at once.
  EXPECT_FALSE(icon->enabled());
  gray->Apply(false);
  EXPECT_TRUE(own->material.isDefault());
  EXPECT_TRUE(icon->material.isDefault());
  EXPECT_TRUE(icon->enabled());
}

}  // namespace
}  // namespace game
