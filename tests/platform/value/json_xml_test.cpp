/*
 * Checks the text forms of values: JSON, the base64 helpers and the XML helpers built on pugixml.
 * JSON tests write a value, compare the exact text and parse it back, then try lookalike markers
 * and faulty input. Kinds that JSON lacks travel as objects with one reserved member, such as
 * __date or __bytes. Failed parses report an error that includes the byte offset, which the tests
 * compare with positions counted by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/value/json.h"
#include "platform/value/xml.h"

using val::Value;

namespace {

TEST(Json, RoundTripKeepsOrderKindsAndSpecialNumbers) {
  Value v = Value::object({{"z", 1},
                           {"a", 2.0},
                           {"m", Value::array({"s", true, nullptr, Value()})},
                           {"nan", std::numeric_limits<double>::quiet_NaN()},
                           {"inf", -std::numeric_limits<double>::infinity()},
                           {"bytes", Value::bytes({0, 1, 2, 250, 251})},
                           {"date", Value::date(86400000)},
                           {"big", std::int64_t{1} << 40}});
  std::string text, error;
  ASSERT_TRUE(val::writeJson(v, text, error)) << error;
  // The exact text matters: 2.0 keeps its decimal point so that it reads back as a double while 1
  // stays an int, and 2^40 is written as a double too.
  EXPECT_EQ(text,
            "{\"z\":1,\"a\":2.0,\"m\":[\"s\",true,null,{\"__undefined\":true}],\"nan\":{\"__number\":\"NaN\"},"
            "\"inf\":{\"__number\":\"-Infinity\"},\"bytes\":{\"__bytes\":\"AAEC+vs=\"},\"date\":{\"__date\":"
            "86400000.0},\"big\":1099511627776.0}");
  auto r = val::parseJson(text);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.value.deepEquals(v)) << r.value.debugString();
  EXPECT_EQ(r.value.keys(), v.keys());
  EXPECT_TRUE(r.value["z"].isInt());
  EXPECT_TRUE(r.value["a"].isDouble());
  EXPECT_TRUE(r.value["m"][3].isUndefined());
  EXPECT_TRUE(r.value["bytes"].isBytes());

  // The nlohmann bridge agrees with the text form.
  EXPECT_TRUE(val::fromJson(val::toJson(v)).deepEquals(v));
  // nlohmann::json sorts keys; the content is the same.
  Value sorted = val::fromJson(nlohmann::json::parse(text));
  // The parsed text began with "z"; the sorted map puts "a" first, so members are compared by key
  // and not by position.
  EXPECT_EQ(sorted.keys().front(), "a");
  for (const auto& k : v.keys()) EXPECT_TRUE(sorted[k].deepEquals(v[k])) << k;
}

// A marker counts only with a fitting payload and no other member. Here one number word is
// unknown, one text is not base64, and one object has an extra member, so each stays plain data.
TEST(Json, MarkerLookalikesStayObjects) {
  auto r = val::parseJson(R"({"a":{"__number":"seven"},"b":{"__bytes":"!!"},"c":{"__undefined":true,"x":1}})");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.value["a"].isObject());
  EXPECT_TRUE(r.value["b"].isObject());
  EXPECT_TRUE(r.value["c"].isObject());
}

TEST(Json, ErrorsAndDepth) {
  auto bad = val::parseJson("{\"a\": [1, 2,, 3]}");
  EXPECT_FALSE(bad.ok());
  EXPECT_NE(bad.error.find("at byte"), std::string::npos) << bad.error;
  EXPECT_FALSE(val::parseJson("").ok());
  EXPECT_FALSE(val::parseJson("{} trailing").ok());
  // The byte 0xFF cannot occur in UTF-8.
  EXPECT_FALSE(val::parseJson("\"\xff\"").ok());

  std::string deep(100000, '[');
  // The text is also unfinished, so the message must name the depth limit of 64, reached long
  // before the end.
  auto d = val::parseJson(deep, 64);
  ASSERT_FALSE(d.ok());
  EXPECT_NE(d.error.find("deeper than 64"), std::string::npos) << d.error;

  // A cycle cannot be written.
  Value o = Value::object();
  o["self"] = o;
  std::string text, error;
  // The object contains itself, so the depth bound of 32 is what ends the walk.
  EXPECT_FALSE(val::writeJson(o, text, error, -1, 32));
  EXPECT_NE(error.find("deeper"), std::string::npos);
  // Removes the object's hold on itself before it goes out of scope.
  o.clear();
}

// A fault names its kind and byte offset and quotes nothing of the text:
// the text may be a file of the player's (or a link to any file at all).
TEST(Json, ErrorsNameTheOffsetAndNeverQuoteTheText) {
  struct Case {
    const char* label;
    std::string text;
    std::size_t offset;
    const char* kind;
  };
  // Offsets count from 0. In the nesting case the outer object is level 1 and the brackets at
  // bytes 5, 6 and 7 are levels 2 to 4, so the bracket at byte 8 is the first one too deep. In the
  // cut text the offset equals its length, 9.
  const Case cases[] = {
      {"invalid UTF-8 in a string", "{\"a\":\"ok\xff\"}", 8, "ill-formed UTF-8"},
      {"invalid UTF-8 in a key", "{\"k\xc3(\":1}", 4, "ill-formed UTF-8"},  // at the byte that breaks it
      {"a word that is no literal", "{\"a\":rsecret}", 5, "invalid literal"},
      {"a control character", "[\"a\tb\"]", 3, "control character U+0009"},
      {"cut short", "{\"a\":[1,2", 9, "unexpected end of input"},
      {"text after the value", "{}  junk", 4, "invalid literal"},
      {"nested too deep", "{\"a\":[[[[[1]]]]]}", 8, "nested deeper than 4 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The bound of 4 affects just the nesting case; the other texts go no deeper than 2.
    auto r = val::parseJson(c.text, 4);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.offset, c.offset) << r.error;
    EXPECT_NE(r.error.find(c.kind), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("at byte " + std::to_string(c.offset)), std::string::npos) << r.error;
    // nlohmann's own messages quote the input after "last read", so its absence shows that they
    // are not passed on.
    EXPECT_EQ(r.error.find("last read"), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find("secret"), std::string::npos) << r.error;
    // Printable ASCII only: neither a control character nor a broken byte from the input may reach
    // the message.
    for (unsigned char ch : r.error) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << r.error;
  }
}

TEST(Base64, RoundTripAllLengths) {
  std::vector<std::uint8_t> data;
  // Lengths 0 to 9 cover each remainder by 3, and with it no padding, one sign and two. The data
  // grows after the comparison, so the first pass tests the empty input.
  for (int n = 0; n < 10; ++n) {
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(val::base64Decode(val::base64Encode(data), back));
    EXPECT_EQ(back, data);
    data.push_back(static_cast<std::uint8_t>(n * 37 + 200));
  }
  std::vector<std::uint8_t> out;
  // Refused for its length, which is no multiple of 4; the next text has the right length but
  // padding in the middle.
  EXPECT_FALSE(val::base64Decode("abc", out));
  EXPECT_FALSE(val::base64Decode("a=bc", out));
}

TEST(Xml, Helpers) {
  // The text opens with a UTF-8 byte order mark, which must not count as content before the root.
  auto doc = val::xml::parse(std::string_view(
      "\xEF\xBB\xBF<root a=\"1\" n=\" 2.5 \" f=\"true\"><item id=\"x\">hello <![CDATA[<world>]]></item>"
      "<other/><item id=\"y\"/><!-- c --><item/></root>"));
  ASSERT_TRUE(doc.ok()) << doc.error;
  auto root = doc.root();
  EXPECT_STREQ(root.name(), "root");
  EXPECT_EQ(val::xml::attr(root, "a"), "1");
  EXPECT_EQ(val::xml::attr(root, "missing"), "");
  // An empty node gives an empty text, so lookups can be chained without testing each step.
  EXPECT_EQ(val::xml::attr(pugi::xml_node(), "a"), "");
  EXPECT_EQ(val::xml::attrNumber(root, "n"), 2.5);
  // The value 2.5 is cut to 2, and the spaces around it are ignored.
  EXPECT_EQ(val::xml::attrInt(root, "n"), 2);
  EXPECT_EQ(val::xml::attrInt(root, "missing", -1), -1);
  EXPECT_TRUE(val::xml::attrBool(root, "f"));
  auto items = val::xml::children(root, "item");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(val::xml::attr(items[0], "id"), "x");
  EXPECT_EQ(val::xml::attr(items[1], "id"), "y");
  // Plain text and the CDATA section after it are joined into one string.
  EXPECT_EQ(val::xml::text(items[0]), "hello <world>");
  // Three items and "other" make 4; the comment between them is not counted.
  EXPECT_EQ(val::xml::children(root).size(), 4u);
  EXPECT_TRUE(val::xml::child(root, "other"));
  EXPECT_FALSE(val::xml::child(root, "none"));

  auto bad = val::xml::parse(std::string_view("<a><b></a>"));
  EXPECT_FALSE(bad.ok());
  EXPECT_NE(bad.error.find("at byte"), std::string::npos) << bad.error;
  // After a failed parse the root is an empty node, which tests as false.
  EXPECT_FALSE(bad.root());
  EXPECT_FALSE(val::xml::parse(std::string_view("")).ok());
}

}  // namespace
