#pragma once
// A line whose width and colour change from point to point (trails, fading trajectories).
// Pixels, like the rest of the tessellator; appends to the mesh.
#include <span>
#include <vector>

#include "engine/render/Mesh.hpp"

namespace engine::Tessellate {

/// widths (pixels, full width) and colors: one per point. Points closer than a hundredth of a
/// pixel to the previous kept one are skipped. Joints are mitred; a miter longer than twice the
/// half-width is held at that length (a sharp corner comes out slightly thinner instead of
/// spiking). Round caps put half discs on the two open ends. `work` is scratch.
void VaryingPolyline(Mesh& out, std::span<const Vector2> points, std::span<const float> widths,
                     std::span<const Rgba8> colors, bool closed, bool roundCaps, std::vector<int>& work);

}  // namespace engine::Tessellate
