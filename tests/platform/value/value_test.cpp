/*
 * Pins down the conversion, comparison, record, array and construction behaviour of Value. Scalar
 * rules are checked through tables, where a row gives an input and the expected result of several
 * calls, so a new rule is usually a new row. The record tests rest on one fact: copying an object
 * or array value shares its record, and clone() is what separates them. The tests share no mutable
 * state and can run in any order.
 */
#include "platform/value/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using val::Value;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// One input with its expected boolean, number, 32-bit integer and string form. The four are
// checked together because they can disagree: the string "0" is true as a boolean yet 0 as a
// number.
struct ConversionCase {
  const char* label;
  Value value;
  bool boolean;
  double number;  // NaN compared as NaN
  std::int32_t integer;
  const char* text;
};

TEST(ValueConversions, Table) {
  // The integer column wraps modulo 2^32 after dropping the fraction: 4294967301 is 2^32 + 5 and
  // gives 5, while -2147483649 wraps round to INT32_MAX. NaN and the infinities give 0. Arrays
  // become numbers by way of their joined text, so an empty array is "" and then 0, {5} is "5" and
  // then 5, and {1, {2, 3}} is "1,2,3", which is no number. In the text form, 1e20 is still
  // written out in digits and 1e21 switches to an exponent.
  const ConversionCase cases[] = {
      {"undefined", Value(), false, kNaN, 0, "undefined"},
      {"null", Value(nullptr), false, 0, 0, "null"},
      {"true", Value(true), true, 1, 1, "true"},
      {"false", Value(false), false, 0, 0, "false"},
      {"int 0", Value(0), false, 0, 0, "0"},
      {"int -7", Value(-7), true, -7, -7, "-7"},
      {"double 2", Value(2.0), true, 2, 2, "2"},
      {"double -0", Value(-0.0), false, -0.0, 0, "0"},
      {"double 2.5", Value(2.5), true, 2.5, 2, "2.5"},
      {"double -2.5", Value(-2.5), true, -2.5, -2, "-2.5"},
      {"double 0.1", Value(0.1), true, 0.1, 0, "0.1"},
      {"double 1/3", Value(1.0 / 3), true, 1.0 / 3, 0, "0.3333333333333333"},
      {"double 1e21", Value(1e21), true, 1e21, -559939584, "1e+21"},
      {"double 1e20", Value(1e20), true, 1e20, 1661992960, "100000000000000000000"},
      {"double 1.5e-7", Value(1.5e-7), true, 1.5e-7, 0, "1.5e-7"},
      {"double 0.000001", Value(0.000001), true, 0.000001, 0, "0.000001"},
      {"double 123456789.125", Value(123456789.125), true, 123456789.125, 123456789, "123456789.125"},
      {"NaN", Value(kNaN), false, kNaN, 0, "NaN"},
      {"Infinity", Value(kInf), true, kInf, 0, "Infinity"},
      {"-Infinity", Value(-kInf), true, -kInf, 0, "-Infinity"},
      {"2^31 wraps", Value(2147483648.0), true, 2147483648.0, INT32_MIN, "2147483648"},
      {"2^32+5 wraps", Value(4294967301.0), true, 4294967301.0, 5, "4294967301"},
      {"-2^31-1 wraps", Value(-2147483649.0), true, -2147483649.0, INT32_MAX, "-2147483649"},
      {"int64 beyond 32 bits", Value(std::int64_t{1} << 40), true, 1099511627776.0, 0, "1099511627776"},
      {"empty string", Value(""), false, 0, 0, ""},
      {"string false", Value("false"), true, kNaN, 0, "false"},
      {"string 0", Value("0"), true, 0, 0, "0"},
      {"string padded", Value("  12.5\n"), true, 12.5, 12, "  12.5\n"},
      {"string blank", Value(" \t "), true, 0, 0, " \t "},
      {"string hex", Value("0x1F"), true, 31, 31, "0x1F"},
      {"string exp", Value("1e3"), true, 1000, 1000, "1e3"},
      {"string .5", Value(".5"), true, 0.5, 0, ".5"},
      {"string 5.", Value("5."), true, 5, 5, "5."},
      {"string -Infinity", Value("-Infinity"), true, -kInf, 0, "-Infinity"},
      {"string 12px", Value("12px"), true, kNaN, 0, "12px"},
      {"string 1e", Value("1e"), true, kNaN, 0, "1e"},
      {"string inf", Value("inf"), true, kNaN, 0, "inf"},
      {"string nan", Value("nan"), true, kNaN, 0, "nan"},
      {"string -0x10", Value("-0x10"), true, kNaN, 0, "-0x10"},
      {"string 1e400", Value("1e400"), true, kInf, 0, "1e400"},
      {"string 1e-400", Value("1e-400"), true, 0, 0, "1e-400"},
      {"empty array", Value::array(), true, 0, 0, ""},
      {"array [5]", Value::array({5}), true, 5, 5, "5"},
      {"array join", Value::array({1, nullptr, Value(), "a", 2.5}), true, kNaN, 0, "1,,,a,2.5"},
      {"nested array", Value::array({1, Value::array({2, 3})}), true, kNaN, 0, "1,2,3"},
      {"object", Value::object({{"a", 1}}), true, kNaN, 0, "[object Object]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.value.toBoolean(), c.boolean);
    double n = c.value.toNumber();
    // NaN compares unequal to itself, so EXPECT_EQ would fail on a correct result. The equality in
    // the other branch takes -0.0 and 0 as the same, so the sign of a zero isn't checked here.
    if (std::isnan(c.number))
      EXPECT_TRUE(std::isnan(n)) << n;
    else
      EXPECT_EQ(n, c.number);
    EXPECT_EQ(c.value.toInt(), c.integer);
    EXPECT_EQ(c.value.toString(), c.text);
  }
}

TEST(ValueConversions, NumberToStringRoundTripsShortest) {
  // The values sit at the edges of the format: the smallest and largest finite doubles, a sum that
  // isn't the double nearest 0.3, and 1e-6 and 1e-7 on either side of the switch to an exponent.
  for (double d : {0.1 + 0.2, 5e-324, 1.7976931348623157e308, 123e-20, 4.35, 100.0, 1e-6, 1e-7})
    EXPECT_EQ(val::stringToNumber(val::numberToString(d)), d) << val::numberToString(d);
  // 0.1 + 0.2 differs from 0.3 in its last bits, so the shortest text that reads back as the same
  // double needs 17 digits.
  EXPECT_EQ(val::numberToString(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(val::numberToString(5e-324), "5e-324");
  EXPECT_EQ(val::numberToString(1.7976931348623157e308), "1.7976931348623157e+308");
}

TEST(ValueConversions, CyclicArrayJoinsAsEmpty) {
  Value a = Value::array({1});
  // Pushes a handle to the array's own record, so the array now holds itself as element 1. The
  // join writes "1", the comma, and nothing for the inner occurrence, where plain recursion would
  // not end.
  a.push(a);
  EXPECT_EQ(a.toString(), "1,");
  a.elements()->clear();  // break the cycle
}

// Two operands and the expected answers of looseEquals and strictEquals.
struct EqCase {
  Value a, b;
  bool loose, strict;
};

TEST(ValueEquality, LooseAndStrict) {
  Value obj = Value::object();
  Value arr = Value::array({1, 2});
  // Loose equality converts when the kinds differ: " 1 " becomes 1, true becomes 1 (so 2 is not
  // equal to true), and {7} becomes "7" and then 7. "false" becomes NaN, which is why it doesn't
  // equal false. Undefined and null equal each other but neither 0 nor false. Objects and arrays
  // are compared by record, so two separate arrays {1, 2} differ even loosely. Int 1 and double
  // 1.0 are strictly equal, as both are one number kind to a script.
  const EqCase cases[] = {
      {Value(), Value(nullptr), true, false},
      {Value(), Value(), true, true},
      {Value(nullptr), Value(0), false, false},
      {Value(), Value(false), false, false},
      {Value(1), Value(1.0), true, true},
      {Value(1), Value("1"), true, false},
      {Value(" 1 "), Value(1), true, false},
      {Value(""), Value(0), true, false},
      {Value("0"), Value(false), true, false},
      {Value("false"), Value(false), false, false},
      {Value(true), Value(1), true, false},
      {Value(true), Value("1"), true, false},
      {Value(2), Value(true), false, false},
      {Value(kNaN), Value(kNaN), false, false},
      {Value("a"), Value("a"), true, true},
      {Value("a"), Value("b"), false, false},
      {obj, obj, true, true},
      {obj, Value::object(), false, false},
      {obj, Value("[object Object]"), true, false},
      {arr, Value("1,2"), true, false},
      {Value::array({7}), Value(7), true, false},
      {arr, Value::array({1, 2}), false, false},
      {obj, Value(nullptr), false, false},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << i++ << ": " << c.a.debugString() << " vs " << c.b.debugString());
    EXPECT_EQ(c.a.looseEquals(c.b), c.loose);
    // Conversion must not depend on which side an operand stands, so the loose check runs both
    // ways.
    EXPECT_EQ(c.b.looseEquals(c.a), c.loose);
    EXPECT_EQ(c.a.strictEquals(c.b), c.strict);
  }
}

TEST(ValueRecords, CopiesShareTheRecord) {
  Value vars = Value::object({{"empire", "china"}});
  Value copy = vars;
  copy["challenge"] = "kill";
  EXPECT_EQ(vars["challenge"], "kill");
  EXPECT_TRUE(vars.sameRecord(copy));

  // clone() gives a record of its own, so the write to deep must not show through vars.
  Value deep = vars.clone();
  deep["empire"] = "rome";
  EXPECT_EQ(vars["empire"], "china");
  EXPECT_FALSE(deep.sameRecord(vars));
}

TEST(ValueRecords, ObjectKeepsInsertionOrderAndReadsNeverCreate) {
  Value o = Value::object();
  o["empire"] = "china";
  o["challenge"] = "kill";
  o["star"] = 2;
  o["empire"] = "egypt";  // overwriting keeps the position
  EXPECT_EQ(o.keys(), (std::vector<std::string>{"empire", "challenge", "star"}));

  EXPECT_TRUE(o["missing"].isUndefined());
  // Indexing the undefined result again is allowed and gives undefined, so a long path can be read
  // without testing each step.
  EXPECT_TRUE(o["missing"]["deeper"].isUndefined());
  EXPECT_FALSE(o.has("missing"));
  // The size is still 3 after the two reads of "missing": only an assignment adds a key.
  EXPECT_EQ(o.size(), 3u);

  EXPECT_TRUE(o.remove("challenge"));
  // The result says whether the key was present, so removing it a second time gives false.
  EXPECT_FALSE(o.remove("challenge"));
  EXPECT_EQ(o.keys(), (std::vector<std::string>{"empire", "star"}));

  // Non-objects read as undefined and ignore writes.
  Value n = 5;
  EXPECT_TRUE(n["x"].isUndefined());
  n["x"] = 1;
  EXPECT_TRUE(n.isInt());
  EXPECT_EQ(n, 5);
}

TEST(ValueRecords, NestedWritesGoThroughSharedRecords) {
  Value data = Value::object();
  data["empires"] = Value::object();
  // The inner index yields a handle on the stored record, not a detached copy, so writes several
  // levels down land in data.
  data["empires"]["china"] = Value::object();
  data["empires"]["china"]["coins"] = 10;
  data["empires"]["china"]["coins"] = data["empires"]["china"]["coins"].toInt() + 5;
  EXPECT_EQ(data["empires"]["china"].getInt("coins"), 15);
  // Integer keys on objects are decimal strings.
  Value unlocked = Value::object();
  unlocked[4] = true;
  EXPECT_TRUE(unlocked.has("4"));
  EXPECT_TRUE(unlocked["4"].toBoolean());
}

TEST(ValueRecords, LargeObjectLookupAfterRemovals) {
  Value o = Value::object();
  for (int i = 0; i < 200; ++i) o[std::to_string(i * 7)] = i;
  // Removes the entries with i = 0, 3, ... 198, that is 67 of 200. Lookups of the remaining 133
  // must still find their own values after so many gaps have appeared.
  for (int i = 0; i < 200; i += 3) EXPECT_TRUE(o.remove(std::to_string(i * 7)));
  for (int i = 0; i < 200; ++i) {
    std::string k = std::to_string(i * 7);
    EXPECT_EQ(o.has(k), i % 3 != 0) << k;
    if (i % 3) {
      EXPECT_EQ(o[k], i);
    }
  }
  // Key "0" went with i = 0, so the oldest survivor is i = 1, key "7".
  EXPECT_EQ(o.keys().front(), "7");
}

TEST(ValueRecords, Arrays) {
  Value a = Value::array({"a", "b"});
  EXPECT_EQ(a.push(3), 3u);
  EXPECT_EQ(a[2], 3);
  EXPECT_EQ(a["1"], "b");  // index keys reach elements
  EXPECT_TRUE(a[10].isUndefined());
  EXPECT_TRUE(a[-1].isUndefined());
  // The array has 3 elements here. Writing index 5 makes the size 6, with 3 and 4 undefined; they
  // join as empty text but still count as elements and keep their keys.
  a[5] = "f";  // grows, filled with undefined
  EXPECT_EQ(a.size(), 6u);
  EXPECT_TRUE(a[4].isUndefined());
  EXPECT_EQ(a.toString(), "a,b,3,,,f");
  EXPECT_EQ(a.pop(), "f");
  EXPECT_EQ(a.keys(), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
}

TEST(ValueTyped, GettersWithDefaults) {
  // The get functions convert what they find, so "12" reads as 12. The default stands in for a
  // missing key or a null, but not for a stored 0 or false-like value.
  Value o = Value::object({{"n", "12"}, {"z", 0}, {"nul", nullptr}, {"s", 3.5}});
  EXPECT_EQ(o.getInt("n"), 12);
  EXPECT_EQ(o.getInt("missing", 7), 7);
  EXPECT_EQ(o.getInt("nul", 7), 7);
  EXPECT_EQ(o.getInt("z", 7), 0);
  EXPECT_EQ(o.getNumber("s"), 3.5);
  EXPECT_EQ(o.getString("s"), "3.5");
  EXPECT_EQ(o.getString("missing", "x"), "x");
  EXPECT_FALSE(o.getBool("z", true));
  EXPECT_TRUE(o.getBool("missing", true));
  // The as functions don't convert: a value of another kind gives the empty string or the default
  // passed in, even where a conversion exists.
  EXPECT_EQ(Value(3).asString(), "");
  EXPECT_EQ(Value(3.5).asInt(9), 9);
}

TEST(ValueConstruction, IntegralWidthsAndKinds) {
  EXPECT_TRUE(Value(5u).isInt());
  EXPECT_TRUE(Value(std::int64_t{INT32_MAX}).isInt());
  // One past INT32_MAX no longer fits the 32-bit integer kind and is held as a double, as is the
  // unsigned 0x80000000 below.
  EXPECT_TRUE(Value(std::int64_t{INT32_MAX} + 1).isDouble());
  EXPECT_TRUE(Value(std::uint32_t{0x80000000u}).isDouble());
  EXPECT_TRUE(Value(std::string("x")).isString());
  EXPECT_TRUE(Value(std::string_view("x")).isString());
  EXPECT_TRUE(Value::date(0).isDate());
  EXPECT_EQ(Value::date(0).toString(), "1970-01-01T00:00:00.000Z");
  // The base is midnight on 29 February 2000, and 3723004 ms adds 1 h, 2 min, 3 s and 4 ms. The
  // year divides by 400, so the leap day exists although it is a century year.
  EXPECT_EQ(Value::date(951782400000.0 + 3723004).toString(), "2000-02-29T01:02:03.004Z");
  EXPECT_TRUE(Value::bytes({1, 2}).toBoolean());
  static_assert(sizeof(Value) <= 48, "scalars are stored inline");
}

}  // namespace
