/*
 * Checks that clearing the data handed into and out of a level resets each field, including the
 * nested match records.
 */
#include <gtest/gtest.h>

#include "game/flow/PostGameData.hpp"
#include "game/flow/PreGameData.hpp"

namespace game {
namespace {

TEST(HandOverData, ClearZeroesEveryField) {
  // The fields start out non-zero, so one that Clear skipped would keep its value and fail below.
  PreGameData pre{.worldNumber = 1, .totalWaves = 3, .playerHealth = 20};
  pre.Clear();
  EXPECT_EQ(pre.worldNumber, 0);
  EXPECT_EQ(pre.totalWaves, 0);
  EXPECT_EQ(pre.playerHealth, 0);

  PostGameData post{.matchRecords = {120, 4, 7},
                    .previousRecords = {300, 9, 12},
                    .waveNumber = 2,
                    .playerHealth = 13,
                    .coinsCollected = 55};
  post.Clear();
  EXPECT_EQ(post.matchRecords, MatchRecords{});
  EXPECT_EQ(post.previousRecords, MatchRecords{});
  EXPECT_EQ(post.waveNumber, 0);
  EXPECT_EQ(post.playerHealth, 0);
  EXPECT_EQ(post.coinsCollected, 0);
}

}  // namespace
}  // namespace game
