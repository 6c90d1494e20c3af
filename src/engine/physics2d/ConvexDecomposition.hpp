#pragma once
// Splitting a simple polygon into convex pieces Box2D can take (at most 8 vertices each):
// ear clipping, then merging neighbouring pieces while they stay convex (Hertel-Mehlhorn).
#include <box2d/b2_math.h>

#include <vector>

namespace engine {

/// Pieces are counter-clockwise. Either winding is accepted; repeated and collinear points are
/// dropped. An outline that is not simple (it crosses itself) comes back as one piece: its
/// outline as given, which the caller turns into its convex hull. Fewer than 3 usable points
/// give no piece.
std::vector<std::vector<b2Vec2>> DecomposeConvex(const std::vector<b2Vec2>& polygon, int maxVertices = 8);

}  // namespace engine
