/*
 * Checks AMF3 decoding and encoding against byte sequences worked out by hand, and then against
 * each other. Input goes through one helper to the reader, whose result carries a value, an error
 * and an offset: the end of the input on success, the place of the fault on failure. The reading
 * tests cover the markers, the reference tables, malformed and truncated data, and the limits on
 * depth and decoded size. The writing tests pin exact bytes first and then feed the output back to
 * the reader.
 */
#include "platform/value/amf3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using val::Value;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The span only views the vector, which lives through the call even when the caller passes a
// braced list. Default limits apply unless a test sets its own.
val::amf3::ReadResult readBytes(const Bytes& b, const val::amf3::ReadLimits& limits = {}) {
  return val::amf3::read(std::span<const std::uint8_t>(b.data(), b.size()), limits);
}

// One fixture per marker, written by hand.
struct MarkerCase {
  const char* label;
  Bytes bytes;
  Value expected;
};

TEST(Amf3Read, EachMarker) {
  // Matches the typed case below, whose traits byte 0x23 means inline object, inline traits, no
  // dynamic members and a sealed count of 2 (2 * 16 + 3). The class name is not a member, so it is
  // set apart.
  Value sealedPoint = Value::object({{"x", 1}, {"y", 2.5}});
  sealedPoint.setClassName("Pt");
  // Integers carry 7 bits per byte, the high bit saying that more follow, and a fourth byte gives
  // all 8: 0x81 0x00 is 1 * 128 + 0 = 128. Lengths are doubled with the low bit set for inline
  // data, so 0x07 means 3 bytes follow. In an array the 0x01 after the length is the empty key
  // that ends the associative part.
  const MarkerCase cases[] = {
      {"undefined", {0x00}, Value()},
      {"null", {0x01}, Value(nullptr)},
      {"false", {0x02}, Value(false)},
      {"true", {0x03}, Value(true)},
      {"int 0", {0x04, 0x00}, Value(0)},
      {"int 127 (1 byte)", {0x04, 0x7F}, Value(127)},
      {"int 128 (2 bytes)", {0x04, 0x81, 0x00}, Value(128)},
      {"int 16384 (3 bytes)", {0x04, 0x81, 0x80, 0x00}, Value(16384)},
      {"int 2^28-1", {0x04, 0xBF, 0xFF, 0xFF, 0xFF}, Value((1 << 28) - 1)},
      {"int -2^28 (sign-extended)", {0x04, 0xC0, 0x80, 0x80, 0x00}, Value(-(1 << 28))},
      {"int -1", {0x04, 0xFF, 0xFF, 0xFF, 0xFF}, Value(-1)},
      {"double 1.5", {0x05, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0}, Value(1.5)},
      {"double 2^28", {0x05, 0x41, 0xB0, 0, 0, 0, 0, 0, 0}, Value(268435456.0)},
      {"string", {0x06, 0x07, 'a', 'b', 'c'}, Value("abc")},
      {"empty string", {0x06, 0x01}, Value("")},
      {"xml document", {0x07, 0x09, '<', 'a', '/', '>'}, Value("<a/>")},
      {"xml", {0x0B, 0x09, '<', 'b', '/', '>'}, Value("<b/>")},
      {"date", {0x08, 0x01, 0x42, 0x6D, 0x1A, 0x94, 0xA2, 0x00, 0, 0}, Value::date(1e12)},
      {"byte array", {0x0C, 0x07, 1, 2, 3}, Value::bytes({1, 2, 3})},
      {"dense array", {0x09, 0x05, 0x01, 0x04, 0x01, 0x06, 0x03, 'x'}, Value::array({1, "x"})},
      {"array with associative part",
       {0x09, 0x03, 0x03, 'a', 0x04, 0x05, 0x01, 0x04, 0x07},
       Value::object({{"0", 7}, {"a", 5}})},
      {"anonymous dynamic object",
       {0x0A, 0x0B, 0x01, 0x03, 'k', 0x03, 0x01},
       Value::object({{"k", true}})},
      {"typed sealed object",
       {0x0A, 0x23, 0x05, 'P', 't', 0x03, 'x', 0x03, 'y', 0x04, 0x01, 0x05, 0x40, 0x04, 0, 0, 0, 0, 0, 0},
       sealedPoint},
      {"sealed then dynamic members keep stream order",
       {0x0A, 0x1B, 0x01, 0x03, 's', 0x04, 0x01, 0x03, 'd', 0x04, 0x02, 0x01},
       Value::object({{"s", 1}, {"d", 2}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto r = readBytes(c.bytes);
    ASSERT_TRUE(r.ok()) << r.error;
    // The reader must consume the whole input; a right value with bytes left over is still a
    // failure.
    EXPECT_EQ(r.offset, c.bytes.size());
    // Kinds are compared separately so that an int and a double of the same number cannot pass for
    // each other.
    EXPECT_EQ(r.value.kind(), c.expected.kind());
    EXPECT_TRUE(r.value.deepEquals(c.expected)) << r.value.debugString() << " vs " << c.expected.debugString();
    if (c.expected.isObject()) {
      // Member order and class name are checked explicitly, whatever deepEquals makes of them.
      EXPECT_EQ(r.value.keys(), c.expected.keys());
      EXPECT_EQ(r.value.className(), c.expected.className());
    }
  }
}

// A reference is the table index doubled with the low bit clear, so 0x02 names entry 1. Strings,
// objects and traits are numbered in separate tables.
TEST(Amf3Read, ReferenceTables) {
  // Strings: ["abc", ref 0]; keys share the table with values.
  auto s = readBytes({0x09, 0x05, 0x01, 0x06, 0x07, 'a', 'b', 'c', 0x06, 0x00});
  ASSERT_TRUE(s.ok()) << s.error;
  EXPECT_EQ(s.value[1], "abc");

  // Objects: [{}, ref 1] (the array itself is entry 0); the reference shares the record.
  auto o = readBytes({0x09, 0x05, 0x01, 0x0A, 0x0B, 0x01, 0x01, 0x0A, 0x02});
  ASSERT_TRUE(o.ok()) << o.error;
  EXPECT_TRUE(o.value[0].isObject());
  EXPECT_TRUE(o.value[0].sameRecord(o.value[1]));

  // Traits: [{a:1}, {a:2}] where the second object reuses the sealed traits.
  auto t = readBytes({0x09, 0x05, 0x01, 0x0A, 0x13, 0x01, 0x03, 'a', 0x04, 0x01, 0x0A, 0x01, 0x04, 0x02});
  ASSERT_TRUE(t.ok()) << t.error;
  EXPECT_EQ(t.value[0]["a"], 1);
  EXPECT_EQ(t.value[1]["a"], 2);
  // In the second object, 0x01 means an inline object with traits reference 0. Sharing traits
  // shares the member names, not the record.
  EXPECT_FALSE(t.value[0].sameRecord(t.value[1]));

  // Dates and byte arrays take object-table entries too: [date, bytes, ref 2].
  auto d = readBytes({0x09, 0x07, 0x01, 0x08, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0x0C, 0x03, 9, 0x0C, 0x04});
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_TRUE(d.value[2].sameRecord(d.value[1]));
}

struct BadCase {
  const char* label;
  Bytes bytes;
  // Where the faulty item starts, not where the data runs out: the truncated double is reported at
  // 1, although its input ends at 3.
  std::size_t offset;
  const char* words;  // part of the message
};

TEST(Amf3Read, MalformedInputNamesTheOffset) {
  // In the huge cases four 0xFF bytes read as 2^29 - 1, and dropping the inline bit leaves
  // 268435455. Such a length has to be refused by comparing it with the bytes that remain.
  const BadCase cases[] = {
      {"empty", {}, 0, "end of data"},
      {"vector marker", {0x0D, 0x01}, 0, "unsupported marker 0x0D"},
      {"dictionary marker", {0x11}, 0, "unsupported marker 0x11"},
      {"bad marker inside an array", {0x09, 0x03, 0x01, 0xFF}, 3, "unsupported marker 0xFF"},
      {"string reference past the table", {0x06, 0x02}, 1, "string reference 1 past the table (0)"},
      {"object reference past the table", {0x0A, 0x04}, 1, "object reference 2 past the table (0)"},
      {"traits reference past the table", {0x0A, 0x05}, 1, "traits reference 1 past the table (0)"},
      {"externalizable", {0x0A, 0x07, 0x03, 'E'}, 1, "externalizable"},
      {"cyclic array", {0x09, 0x03, 0x01, 0x09, 0x00}, 4, "cycle"},
      {"huge string length", {0x06, 0xFF, 0xFF, 0xFF, 0xFF}, 1, "string length 268435455 beyond the data"},
      {"huge array length", {0x09, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, 1, "array length 268435455 beyond the data"},
      {"huge byte array", {0x0C, 0xFF, 0xFF, 0xFF, 0xFF}, 1, "length 268435455 beyond the data"},
      {"huge sealed count", {0x0A, 0xFF, 0xFF, 0xFF, 0xF3, 0x01}, 1, "sealed member count"},
      {"truncated double", {0x05, 0x00, 0x00}, 1, "truncated double"},
      {"truncated integer", {0x04, 0x80}, 1, "truncated integer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto r = readBytes(c.bytes);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.offset, c.offset) << r.error;
    EXPECT_NE(r.error.find(c.words), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("at byte " + std::to_string(c.offset)), std::string::npos) << r.error;
  }
}

TEST(Amf3Read, TruncationAtEveryOffsetFails) {
  Value v = Value::object({{"name", "start"},
                           {"type", 4},
                           {"ground", "4,1,3"},
                           {"coins", Value::array({Value::object({{"x", 10.5}, {"y", -3}}),
                                                   Value::object({{"x", 400}, {"y", -3}})})},
                           {"bytes", Value::bytes({1, 2, 3})},
                           {"when", Value::date(5)}});
  // The same record appears twice, so the encoded form ends with an object reference and the cuts
  // run through that too.
  v["again"] = v["coins"];
  Bytes full = val::amf3::write(v);
  // The complete bytes must decode, or the failures of the prefixes would prove nothing.
  ASSERT_TRUE(readBytes(full).ok());
  for (std::size_t n = 0; n < full.size(); ++n) {
    // A separate copy ends exactly at n, so a read past the end cannot quietly find the rest of
    // the full data.
    Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    auto r = readBytes(cut);
    EXPECT_FALSE(r.ok()) << "prefix of " << n << " bytes decoded";
    EXPECT_LE(r.offset, n);
  }
}

TEST(Amf3Read, DepthBombIsRefused) {
  // 100000 nested one-element arrays: refused at the bound, no deep recursion.
  Bytes bomb;
  for (int i = 0; i < 100000; ++i) bomb.insert(bomb.end(), {0x09, 0x03, 0x01});
  bomb.push_back(0x01);
  auto r = readBytes(bomb);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error.find("nesting deeper than 128"), std::string::npos) << r.error;
  // Each level takes 3 bytes (marker, length 1, empty key). After 128 accepted levels the next
  // array starts at byte 384, and that is where reading stops.
  EXPECT_EQ(r.offset, 128u * 3);

  // Objects nest the same way.
  Bytes objs;
  // Each object's member "a" holds the next object. None is closed, so the depth error has to come
  // before the end of the data is reached.
  for (int i = 0; i < 1000; ++i) objs.insert(objs.end(), {0x0A, 0x0B, 0x01, 0x03, 'a'});
  auto o = readBytes(objs);
  ASSERT_FALSE(o.ok());
  EXPECT_NE(o.error.find("nesting deeper"), std::string::npos) << o.error;

  // Within the bound it reads.
  Bytes ok;
  for (int i = 0; i < 100; ++i) ok.insert(ok.end(), {0x09, 0x03, 0x01});
  ok.push_back(0x01);
  EXPECT_TRUE(readBytes(ok).ok());
}

TEST(Amf3Read, StringReferenceFanOutIsBounded) {
  // A 1000-byte string used 10000 times would decode to 10 MB.
  Bytes b = {0x09, 0x81, 0x9C, 0x23 /* 10001 elements */, 0x01, 0x06, 0x8F, 0x51};
  b.insert(b.end(), 1000, 'x');
  // Each reference costs 2 bytes and stands for 1000 decoded ones: about 21 KB of input asks for
  // 10 MB. A check against the input length alone would let this through.
  for (int i = 0; i < 10000; ++i) b.insert(b.end(), {0x06, 0x00});
  val::amf3::ReadLimits limits;
  limits.maxMaterializedBytes = 1 << 20;
  auto r = readBytes(b, limits);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error.find("size limit"), std::string::npos) << r.error;
  // The same bytes pass under a larger limit, which shows that the limit caused the refusal and
  // not the format.
  limits.maxMaterializedBytes = 64 << 20;
  auto ok = readBytes(b, limits);
  ASSERT_TRUE(ok.ok()) << ok.error;
  EXPECT_EQ(ok.value.size(), 10001u);
}

TEST(Amf3Write, KnownBytes) {
  // An object is written with dynamic members: traits 0x0B, an empty class name, the key and value
  // pairs, then 0x01 as the empty key that ends them.
  EXPECT_EQ(val::amf3::write(Value::object({{"a", 1}})), (Bytes{0x0A, 0x0B, 0x01, 0x03, 'a', 0x04, 0x01, 0x01}));
  // Integers outside 29 bits become doubles.
  EXPECT_EQ(val::amf3::write(Value((1 << 28) - 1)), (Bytes{0x04, 0xBF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(val::amf3::write(Value(-(1 << 28))), (Bytes{0x04, 0xC0, 0x80, 0x80, 0x00}));
  EXPECT_EQ(val::amf3::write(Value(1 << 28)), (Bytes{0x05, 0x41, 0xB0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(val::amf3::write(Value(-(1 << 28) - 1))[0], 0x05);
  // Repeated strings, records and traits use the tables.
  Value o = Value::object();
  // The array is object entry 0 and o is entry 1, so its second use is the reference 0x02. The
  // last object is a new record, yet it reuses the traits, hence 0x0A 0x01.
  EXPECT_EQ(val::amf3::write(Value::array({"ab", "ab", o, o, Value::object()})),
            (Bytes{0x09, 0x0B, 0x01, 0x06, 0x05, 'a', 'b', 0x06, 0x00, 0x0A, 0x0B, 0x01, 0x01, 0x0A, 0x02, 0x0A,
                   0x01, 0x01}));
}

TEST(Amf3Write, RoundTrip) {
  Value shared = Value::object({{"x", 1}});
  Value typed = Value::object({{"p", "q"}});
  typed.setClassName("flash.geom.Point");
  // The checks below pick elements by position: 6 and 8 lie on either side of the 29-bit limit, 22
  // and 23 are the shared record, 24 the typed object, 25 the one with an empty key.
  Value v = Value::array({Value(), nullptr, true, false, 0, -1, (1 << 28) - 1, -(1 << 28), 1 << 28,
                          INT32_MAX, INT32_MIN, 0.5, -0.0, std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(), "", "text", "text", "ünïcode",
                          Value::date(1234.5), Value::bytes({0, 255, 7}), Value::array(), shared, shared,
                          typed, Value::object({{"", "empty key"}, {"b", 2}}),
                          Value::object({{"nested", Value::array({Value::object({{"deep", "yes"}})})}})});
  auto bytes = val::amf3::write(v);
  auto r = readBytes(bytes);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.offset, bytes.size());
  // The list contains a NaN, so this comparison has to treat NaN as equal to NaN.
  EXPECT_TRUE(r.value.deepEquals(v)) << r.value.debugString();
  EXPECT_TRUE(r.value[22].sameRecord(r.value[23]));
  EXPECT_EQ(r.value[24].className(), "flash.geom.Point");
  // An empty name ends the dynamic members in AMF3, so the "" key needs another form in the bytes.
  // It must still come back, and in its place.
  EXPECT_EQ(r.value[25].keys(), (std::vector<std::string>{"", "b"}));
  EXPECT_TRUE(r.value[6].isInt());
  EXPECT_TRUE(r.value[8].isDouble());
}

TEST(Amf3Write, CycleIsWrittenAsReferenceAndRefusedOnRead) {
  Value a = Value::array({1});
  a.push(a);
  auto bytes = val::amf3::write(a);
  // The final 0x09 0x00 refers to object entry 0, the outer array itself.
  EXPECT_EQ(bytes, (Bytes{0x09, 0x05, 0x01, 0x04, 0x01, 0x09, 0x00}));
  auto r = readBytes(bytes);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find("cycle"), std::string::npos);
  // Breaks the cycle, since the array would otherwise go on holding itself after the test.
  a.elements()->clear();
}

}  // namespace
