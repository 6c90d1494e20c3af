/*
 * Converts single JSON values into engine types with strict checks on type, length and range. Each
 * reader returns an empty string on success or a description of the problem, and writes its output
 * only on success, so a refused value leaves the target unchanged. The vector, rotation and colour
 * readers share ReadFloats for their elements, which in turn applies ReadFloat's limits.
 */
#include "engine/assets/JsonValues.hpp"

#include <cfloat>
#include <climits>
#include <cmath>

namespace engine::jsonvalues {

namespace {
std::string Expected(const char* what, const json& j) { return std::string("expected ") + what + ", got " + Describe(j); }

// Reads n numbers of an array into out[0..n).
std::string ReadFloats(const json& j, float* out, size_t n) {
  // Holds the elements until all have parsed, so a bad one leaves `out` untouched. The callers
  // check the array's length first, and n must not exceed 4.
  float tmp[4];
  for (size_t i = 0; i < n; ++i) {
    std::string p = ReadFloat(j[i], tmp[i]);
    if (!p.empty()) return "element " + std::to_string(i) + ": " + p;
  }
  for (size_t i = 0; i < n; ++i) out[i] = tmp[i];
  return {};
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Marks a character that is not a hex digit; ReadColor tests for a negative result.
  return -1;
}
}  // namespace

std::string Describe(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a string";
    case json::value_t::object: return "an object";
    case json::value_t::array:
      // The length is included because a wrong element count is a common reason for refusing an
      // array.
      return j.size() == 1 ? "an array of 1 value" : "an array of " + std::to_string(j.size()) + " values";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "a number";
    default: return "an unreadable value";
  }
}

std::string ReadBool(const json& j, bool& out) {
  if (!j.is_boolean()) return Expected("true or false", j);
  out = j.get<bool>();
  return {};
}

std::string ReadInt(const json& j, int& out) {
  // Tested before is_number_integer, which is also true for unsigned values; reading a huge one as
  // int64_t would change its value before the range check.
  if (j.is_number_unsigned()) {
    auto v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(INT_MAX)) return "value " + j.dump() + " is out of range for an integer";
    out = static_cast<int>(v);
    return {};
  }
  if (j.is_number_integer()) {
    auto v = j.get<int64_t>();
    if (v < INT_MIN || v > INT_MAX) return "value " + j.dump() + " is out of range for an integer";
    out = static_cast<int>(v);
    return {};
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // Whole numbers in float form are accepted: 3.0 and 1e3 give 3 and 1000, while 3.5 is refused.
    if (!std::isfinite(d) || d != std::floor(d)) return "expected an integer, got " + j.dump();
    if (d < INT_MIN || d > INT_MAX) return "value " + j.dump() + " is out of range for an integer";
    out = static_cast<int>(d);
    return {};
  }
  return Expected("an integer", j);
}

std::string ReadFloat(const json& j, float& out) {
  if (!j.is_number()) return Expected("a number", j);
  double d = j.get<double>();
  // Checked as a double, before narrowing: 1e39 is finite here but does not fit a float.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return "value " + j.dump() + " is out of range for a float";
  out = static_cast<float>(d);
  return {};
}

std::string ReadString(const json& j, std::string& out) {
  if (!j.is_string()) return Expected("a string", j);
  out = j.get<std::string>();
  return {};
}

std::string ReadVector2(const json& j, Vector2& out) {
  if (!j.is_array() || j.size() != 2) return Expected("[x, y]", j);
  float v[2];
  if (auto p = ReadFloats(j, v, 2); !p.empty()) return p;
  out = {v[0], v[1]};
  return {};
}

std::string ReadVector3(const json& j, Vector3& out) {
  if (!j.is_array() || (j.size() != 2 && j.size() != 3)) return Expected("[x, y, z] or [x, y]", j);
  // With two elements z stays 0: [2, 3] gives (2, 3, 0).
  float v[3] = {0, 0, 0};
  if (auto p = ReadFloats(j, v, j.size()); !p.empty()) return p;
  out = {v[0], v[1], v[2]};
  return {};
}

std::string ReadScale(const json& j, Vector3& out) {
  if (j.is_number()) {
    float s = 1;
    if (auto p = ReadFloat(j, s); !p.empty()) return p;
    // One number scales uniformly: 2 gives (2, 2, 2).
    out = {s, s, s};
    return {};
  }
  if (!j.is_array() || (j.size() != 2 && j.size() != 3)) return Expected("[x, y, z], [x, y] or one number", j);
  // The default is 1, not 0, so a two-element scale keeps its depth: [2, 3] gives (2, 3, 1).
  float v[3] = {1, 1, 1};
  if (auto p = ReadFloats(j, v, j.size()); !p.empty()) return p;
  out = {v[0], v[1], v[2]};
  return {};
}

std::string ReadEuler(const json& j, Quaternion& out) {
  if (j.is_number()) {
    float z = 0;
    if (auto p = ReadFloat(j, z); !p.empty()) return p;
    // A lone 90 means the same as [0, 0, 90].
    out = Quaternion::Euler(0, 0, z);
    return {};
  }
  if (!j.is_array() || j.size() != 3) return Expected("Euler degrees [x, y, z] or a z angle", j);
  float v[3];
  if (auto p = ReadFloats(j, v, 3); !p.empty()) return p;
  out = Quaternion::Euler(v[0], v[1], v[2]);
  return {};
}

std::string ReadColor(const json& j, Color& out) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    // Seven characters are '#' and six digits; nine add two for alpha.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return "expected \"#RRGGBB\" or \"#RRGGBBAA\", got " + j.dump();
    unsigned v = 0;
    for (size_t i = 1; i < s.size(); ++i) {
      int d = HexDigit(s[i]);
      if (d < 0) return "expected \"#RRGGBB\" or \"#RRGGBBAA\", got " + j.dump();
      // Each digit shifts the earlier ones up four bits, so "#FF8000" becomes 0xFF8000. Eight
      // digits fill exactly 32 bits.
      v = (v << 4) | static_cast<unsigned>(d);
    }
    // The flag says whether the low byte is alpha, which the number alone cannot show.
    out = Color::FromHex(v, s.size() == 9);
    return {};
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return Expected("[r, g, b], [r, g, b, a] or \"#RRGGBB\"", j);
  // Alpha defaults to 1 when only three elements are given.
  float v[4] = {0, 0, 0, 1};
  if (auto p = ReadFloats(j, v, j.size()); !p.empty()) return p;
  // Colour arrays are limited to 0..1, so byte-style values such as 255 are refused rather than
  // clamped.
  for (size_t i = 0; i < j.size(); ++i)
    if (v[i] < 0.0f || v[i] > 1.0f) return "colour element " + std::to_string(i) + " = " + j[i].dump() + " is outside 0..1";
  out = {v[0], v[1], v[2], v[3]};
  return {};
}

}  // namespace engine::jsonvalues
