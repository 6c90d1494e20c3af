#pragma once
// Plain values from JSON, shared by the field reader and the object keys (position, rotation...).
// Each reader leaves `out` alone and returns the problem when the value does not fit, or an
// empty string on success.
//   numbers          1, -2.5 (a float field takes any number; an int field takes integers only)
//   Vector2          [x, y]            Vector3  [x, y, z] or [x, y] (z = 0)
//   scale            [x, y, z], [x, y] (z = 1) or one number for all three
//   rotation         Euler degrees [x, y, z] (applied z, x, y) or one number: the z angle
//   Color            [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA"
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Quaternion.hpp"

namespace engine::jsonvalues {

using nlohmann::json;

/// "a string", "an array of 3 values", "null", ... for messages.
std::string Describe(const json& j);

std::string ReadBool(const json& j, bool& out);
std::string ReadInt(const json& j, int& out);
std::string ReadFloat(const json& j, float& out);
std::string ReadString(const json& j, std::string& out);
std::string ReadVector2(const json& j, Vector2& out);
std::string ReadVector3(const json& j, Vector3& out);
std::string ReadScale(const json& j, Vector3& out);
std::string ReadEuler(const json& j, Quaternion& out);
std::string ReadColor(const json& j, Color& out);

}  // namespace engine::jsonvalues
