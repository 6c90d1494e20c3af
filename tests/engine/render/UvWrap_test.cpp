/*
 * Checks how WrapPieces cuts a texture span at whole numbers, where f0..f1 is the share of the
 * drawn length and t0..t1 the texture range shown there. A table gives the exact cuts, and the
 * calls after it cover a span with too many repeats and one of no length.
 */
#include "engine/render/UvWrap.hpp"

#include <gtest/gtest.h>

namespace {

struct WrapCase {
  float u0, u1;
  std::vector<engine::UvPiece> pieces;
};

TEST(UvWrap, ASpanIsCutAtWholeNumbersIntoPiecesInsideTheTexture) {
  // From 0.25 to 1.25 the cut falls at 1, which is 0.75 of the way along: the first piece shows
  // 0.25 to 1, the second 0 to 0.25.
  const WrapCase cases[] = {
      {0.0f, 1.0f, {{0, 1, 0, 1}}},
      {0.25f, 1.25f, {{0, 0.75f, 0.25f, 1}, {0.75f, 1, 0, 0.25f}}},
      {-0.5f, 0.5f, {{0, 0.5f, 0.5f, 1}, {0.5f, 1, 0, 0.5f}}},
      {3.0f, 5.0f, {{0, 0.5f, 0, 1}, {0.5f, 1, 0, 1}}},
      {0.2f, 0.6f, {{0, 1, 0.2f, 0.6f}}},
  };
  for (const WrapCase& c : cases) {
    engine::UvPiece out[engine::kMaxUvPieces];
    const int n = engine::WrapPieces(c.u0, c.u1, out);
    // Must stop the test on a mismatch, as the loop below indexes the expected pieces by n.
    ASSERT_EQ(n, static_cast<int>(c.pieces.size())) << c.u0 << ".." << c.u1;
    for (int i = 0; i < n; ++i) {
      const engine::UvPiece& e = c.pieces[static_cast<size_t>(i)];
      EXPECT_NEAR(out[i].f0, e.f0, 1e-5f);
      EXPECT_NEAR(out[i].f1, e.f1, 1e-5f);
      EXPECT_NEAR(out[i].t0, e.t0, 1e-5f);
      EXPECT_NEAR(out[i].t1, e.t1, 1e-5f);
    }
  }
  engine::UvPiece out[engine::kMaxUvPieces];
  EXPECT_EQ(engine::WrapPieces(0.0f, 100.0f, out), engine::kMaxUvPieces) << "a long span stays bounded";
  // Even when capped, the last piece ends at 1, so the drawn length has no gap at its end.
  EXPECT_FLOAT_EQ(out[engine::kMaxUvPieces - 1].f1, 1.0f);
  EXPECT_EQ(engine::WrapPieces(1.0f, 1.0f, out), 1) << "an empty span draws the texture once";
}

}  // namespace
