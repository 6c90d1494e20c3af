#pragma once
// The figures of the walking and flying enemies as code templates, each with its own body
// table and silhouette, on the enemy layer:
//   "figure_walker"  a hunched brute with long hanging arms and a big head;
//   "figure_golem"   a wide stone body, heavy arms (balanced parts, for the wind-up) and a
//                    small head between rock shoulders;
//   "figure_doctor"  a tall thin figure in a long coat and a wide-brimmed hat, with a beak mask
//                    and two-part arms (balanced parts, for the throwing poses);
//   "figure_flyer"   a round winged body with a small head, no gravity.
// Each carries a "Look" object under its head (the flyer: under its body) holding the face
// features set in front of it, so turning it in depth shows where the figure heads. The JSON
// templates enemy_walker, enemy_golem, enemy_doctor and enemy_flyer add avatar and behaviour.
namespace game {

inline constexpr const char* kWalkerFigureTemplate = "figure_walker";
inline constexpr const char* kGolemFigureTemplate = "figure_golem";
inline constexpr const char* kDoctorFigureTemplate = "figure_doctor";
inline constexpr const char* kFlyerFigureTemplate = "figure_flyer";

void RegisterEnemyFigureTemplates();

}  // namespace game
