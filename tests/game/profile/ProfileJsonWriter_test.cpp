/*
 * Checks the JSON text writer in two parts: the quoting of single strings, through a helper that
 * hands AppendQuoted an empty buffer, and the fluent calls that nest objects and arrays. Both
 * compare the whole output text, so a stray space, comma or changed escape fails.
 */
#include "game/profile/ProfileJsonWriter.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace game {
namespace {

std::string Quoted(const std::string& text) {
  std::string out;
  ProfileJsonWriter::AppendQuoted(out, text);
  return out;
}

TEST(ProfileJsonWriter, EscapesExactlyTheProfileSet) {
  struct Case {
    std::string in, out;
  };
  // Each bad byte gets its own U+FFFD: the three bytes ED A0 80 give three replacements, and the
  // cut-off E5 BC gives two. The NUL case passes length 7, because a plain literal would end at
  // the NUL.
  const Case cases[] = {
      {"plain", R"("plain")"},
      {"a\"b", R"("a\"b")"},
      {"back\\slash", R"("back\\slash")"},
      {"\n\r\t\b\f", R"("\n\r\t\b\f")"},
      {std::string("nul\0end", 7), R"("nul\u0000end")"},
      {"\x01\x1A\x1F", R"("\u0001\u001A\u001F")"},  // upper-case hex
      {"/ and \x7F stay", "\"/ and \x7F stay\""},
      {"Zo\xC3\xAB \xE5\xBC\x93 \xF0\x9F\x8F\xB9", "\"Zo\xC3\xAB \xE5\xBC\x93 \xF0\x9F\x8F\xB9\""},
      // Malformed UTF-8 (stray continuation, overlong, surrogate, cut-off sequence) becomes U+FFFD.
      {"a\x80z", "\"a\xEF\xBF\xBDz\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"end\xE5\xBC", "\"end\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Quoted(c.in), c.out) << c.out;
}

TEST(ProfileJsonWriter, WritesCompactNestedStructure) {
  ProfileJsonWriter w;
  w.BeginObject();
  w.Key("a").Int(1);
  // The first EndArray closes the empty inner array, the second the one opened under the key.
  w.Key("k\"ey").BeginArray().Null().String("x").Null().BeginObject().EndObject().BeginArray().EndArray().EndArray();
  w.Key("e").BeginObject().EndObject();
  w.Key("min").Int(std::numeric_limits<std::int64_t>::min());
  w.Key("max").Int(std::numeric_limits<std::int64_t>::max());
  w.EndObject();
  EXPECT_EQ(w.Text(),
            R"({"a":1,"k\"ey":[null,"x",null,{},[]],"e":{},)"
            R"("min":-9223372036854775808,"max":9223372036854775807})");
}

}  // namespace
}  // namespace game
