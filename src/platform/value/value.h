#pragma once
// val::Value: the loosely typed value the game passes around (state vars,
// save data, decoded level data, tracker parameters, XML attributes).
//
// Kinds: undefined, null, bool, int32, double, string, array, object
// (string keys in insertion order), plus two kinds the AMF 3 format carries:
// byte array (a shared record) and date (milliseconds since the epoch, held
// inline). Scalars, strings and dates live inside the Value; arrays, objects
// and byte arrays are records held by shared_ptr, so copying a Value shares
// the record (a change through one copy is seen through every other).
//
// Conversions follow the ECMAScript rules the original runtime used
// (ToBoolean, ToNumber, ToInt32, ToString, abstract equality); see README.md.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace val {

enum class Kind : std::uint8_t { Undefined, Null, Bool, Int, Double, String, Array, Object, Bytes, Date };

// The kind's name as a trace line would show it ("undefined", "int", ...).
const char* kindName(Kind kind);

class Value;
struct ArrayRecord;
struct ObjectRecord;
struct BytesRecord;

// A date: milliseconds since 1970-01-01T00:00:00Z (may be NaN: invalid date).
struct Date {
  double ms = 0;
};

class Value {
 public:
  class Slot;

  // Construction. Integral values that fit a signed 32-bit integer become
  // Int, larger ones Double.
  Value() = default;
  Value(std::nullptr_t) : v_(NullTag{}) {}
  Value(bool b) : v_(b) {}
  template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
  Value(T n) : v_(fromIntegral(n)) {}
  Value(double d) : v_(d) {}
  Value(float f) : v_(static_cast<double>(f)) {}
  Value(const char* s) : v_(std::string(s ? s : "")) {}
  Value(char* s) : v_(std::string(s ? s : "")) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(Date d) : v_(d) {}
  // Any other pointer would silently become a bool.
  template <typename T>
  Value(T*) = delete;

  static Value undefined() { return Value(); }
  static Value null() { return Value(nullptr); }
  // A new empty object / array record, or one filled from a list:
  //   Value::object({{"empire", "china"}, {"star", 2}}), Value::array({1, "a"}).
  static Value object();
  static Value object(std::initializer_list<std::pair<std::string, Value>> entries);
  static Value array();
  static Value array(std::initializer_list<Value> elements);
  static Value array(std::vector<Value> elements);
  static Value bytes(std::vector<std::uint8_t> data = {});
  static Value date(double ms) { return Value(Date{ms}); }

  // Kind tests. isNumber is true for Int and Double.
  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isUndefined() const { return kind() == Kind::Undefined; }
  bool isNull() const { return kind() == Kind::Null; }
  bool isNullish() const { return isUndefined() || isNull(); }
  bool isBool() const { return kind() == Kind::Bool; }
  bool isInt() const { return kind() == Kind::Int; }
  bool isDouble() const { return kind() == Kind::Double; }
  bool isNumber() const { return isInt() || isDouble(); }
  bool isString() const { return kind() == Kind::String; }
  bool isArray() const { return kind() == Kind::Array; }
  bool isObject() const { return kind() == Kind::Object; }
  bool isBytes() const { return kind() == Kind::Bytes; }
  bool isDate() const { return kind() == Kind::Date; }

  // ECMAScript conversions.
  bool toBoolean() const;
  double toNumber() const;
  std::int32_t toInt() const;      // ToInt32: truncate, NaN/inf -> 0, wrap to 32 bits
  std::uint32_t toUint() const;    // ToUint32
  std::string toString() const;

  // Typed reads with a default: the default when the value is undefined or
  // null, else the conversion above.
  bool boolOr(bool def) const { return isNullish() ? def : toBoolean(); }
  std::int32_t intOr(std::int32_t def) const { return isNullish() ? def : toInt(); }
  double numberOr(double def) const { return isNullish() ? def : toNumber(); }
  std::string stringOr(std::string_view def) const { return isNullish() ? std::string(def) : toString(); }
  // The same on a member of an object (or an element of an array, by index).
  bool getBool(std::string_view key, bool def = false) const { return get(key).boolOr(def); }
  std::int32_t getInt(std::string_view key, std::int32_t def = 0) const { return get(key).intOr(def); }
  double getNumber(std::string_view key, double def = 0) const { return get(key).numberOr(def); }
  std::string getString(std::string_view key, std::string_view def = "") const { return get(key).stringOr(def); }

  // Direct access to the payload; the fallback when the kind differs.
  bool asBool(bool def = false) const;
  std::int32_t asInt(std::int32_t def = 0) const;
  double asDouble(double def = 0) const;  // Int or Double
  const std::string& asString() const;    // "" when not a string
  double asDateMs() const;                // NaN when not a date

  // Members and elements.
  //   v["key"]  on an object: the member (undefined when missing);
  //             on an array: the element when the key is an index ("3");
  //             anything else: undefined. Reading never creates a member.
  //   v[i]      on an array: the element (undefined past the end);
  //             on an object: the member named by the decimal index.
  // On a non-const Value the result is a Slot: it reads like a Value and
  // assigning to it writes through (v["a"]["b"] = 1 sets b inside the
  // record held at a). Writing into a Value that is not an object/array
  // does nothing. Note `auto x = v["k"]` keeps a Slot; write
  // `Value x = v["k"]` for a plain copy.
  Value get(std::string_view key) const;
  Value get(std::size_t index) const;
  Value operator[](std::string_view key) const { return get(key); }
  Value operator[](const char* key) const { return get(std::string_view(key)); }
  Value operator[](std::size_t index) const { return get(index); }
  Value operator[](int index) const;
  Slot operator[](std::string_view key);
  Slot operator[](const char* key);
  Slot operator[](std::size_t index);
  Slot operator[](int index);

  // Writes a member / element. An array grows (filled with undefined) to
  // reach the index. Returns false when this is not an object/array.
  bool set(std::string_view key, Value value);
  bool set(std::size_t index, Value value);

  bool has(std::string_view key) const;  // object member / array index present
  bool remove(std::string_view key);     // true when a member was removed
  // Appends to an array; returns the new length (0 when not an array).
  std::size_t push(Value value);
  // Removes and returns the last element of an array (undefined when empty).
  Value pop();
  // Object keys in insertion order; array indices "0".."n-1"; else empty.
  std::vector<std::string> keys() const;
  // Elements of an array, members of an object, bytes of a byte array,
  // characters of a string; 0 otherwise.
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  // Removes every member / element.
  void clear();

  // Records (nullptr when the kind differs). Game code rarely needs them.
  const std::vector<Value>* elements() const;
  std::vector<Value>* elements();
  using Entry = std::pair<std::string, Value>;
  const std::vector<Entry>* entries() const;
  const std::vector<std::uint8_t>* byteData() const;
  std::vector<std::uint8_t>* byteData();
  // An object's class name (AMF 3 typed objects); "" for anonymous objects.
  const std::string& className() const;
  void setClassName(std::string name);

  // Whether both Values hold the same record (always false for non-records).
  bool sameRecord(const Value& other) const;
  // A deep copy: new records all the way down (shared sub-records stay
  // shared within the copy).
  Value clone() const;

  // ECMAScript == and === (records compare by identity; Int and Double
  // compare by number).
  bool looseEquals(const Value& other) const;
  bool strictEquals(const Value& other) const;
  // Same kinds (Int and Double counted as numbers) and, for records, the
  // same content recursively. NaN equals NaN here (tests compare trees).
  bool deepEquals(const Value& other) const;

  // Strict equality, so that tests can write EXPECT_EQ(v["a"], 3).
  friend bool operator==(const Value& a, const Value& b) { return a.strictEquals(b); }

  // Debug text: JSON-like, for test messages and traces.
  std::string debugString() const;

 private:
  struct NullTag {};
  using Storage = std::variant<std::monostate, NullTag, bool, std::int32_t, double, std::string,
                               std::shared_ptr<ArrayRecord>, std::shared_ptr<ObjectRecord>,
                               std::shared_ptr<BytesRecord>, Date>;

  template <typename T>
  static Storage fromIntegral(T n) {
    if constexpr (std::is_signed_v<T>) {
      if (static_cast<long long>(n) >= INT32_MIN && static_cast<long long>(n) <= INT32_MAX)
        return Storage(std::in_place_index<3>, static_cast<std::int32_t>(n));
    } else {
      if (static_cast<unsigned long long>(n) <= static_cast<unsigned long long>(INT32_MAX))
        return Storage(std::in_place_index<3>, static_cast<std::int32_t>(n));
    }
    return Storage(std::in_place_index<4>, static_cast<double>(n));
  }

  ArrayRecord* arrayRec() const;
  ObjectRecord* objectRec() const;
  BytesRecord* bytesRec() const;

  Storage v_;
};

// The result of v["key"] on a non-const Value: a copy of the member that
// writes through when assigned.
class Value::Slot : public Value {
 public:
  Slot(Value owner, std::string key, Value current)
      : Value(std::move(current)), owner_(std::move(owner)), key_(std::move(key)), index_(-1) {}
  Slot(Value owner, std::size_t index, Value current)
      : Value(std::move(current)), owner_(std::move(owner)), index_(static_cast<long long>(index)) {}
  Slot(const Slot&) = default;

  Slot& operator=(Value value) {
    if (index_ >= 0)
      owner_.set(static_cast<std::size_t>(index_), value);
    else
      owner_.set(key_, value);
    Value::operator=(std::move(value));
    return *this;
  }
  Slot& operator=(const Slot& other) { return *this = static_cast<const Value&>(other); }

 private:
  Value owner_;
  std::string key_;
  long long index_;
};

// Records. Kept public so that readers and writers can fill them directly.
struct ArrayRecord {
  std::vector<Value> items;
};

struct ObjectRecord {
  std::vector<Value::Entry> entries;  // insertion order
  std::string className;              // "" for anonymous objects
  // Index of entries by key, built once the object grows past a few members.
  std::vector<std::uint32_t> hashIndex;

  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  void set(std::string_view key, Value value);
  bool remove(std::string_view key);
  void clear();

 private:
  long long indexOf(std::string_view key) const;
  void rebuildIndex();
};

struct BytesRecord {
  std::vector<std::uint8_t> data;
};

// ECMAScript Number::toString(10) of a double ("2", "0.1", "1e+21", "NaN").
std::string numberToString(double d);
// ECMAScript StringToNumber: trims white space; "" -> 0; "0x1F" -> 31;
// "Infinity"; anything else that is not a decimal literal -> NaN.
double stringToNumber(std::string_view text);
// ECMAScript ToInt32 of a double.
std::int32_t doubleToInt32(double d);

}  // namespace val
