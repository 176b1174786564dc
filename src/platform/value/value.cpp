/*
 * Implements a dynamically typed value whose conversions, comparisons and property access follow
 * ECMAScript. Arrays, objects and byte arrays sit in records behind shared pointers, so a copied
 * Value sees the same contents and a change through one is visible through the other; clone makes
 * a separate graph. Number and string conversions rest on doubleToInt32, numberToString and
 * stringToNumber, and looseEquals builds on them in turn. ObjectRecord keeps members in insertion
 * order and adds a hash index once there are enough, which has to change in step with the entries.
 * Cycles are handled separately by each walk: a stack of active records in toString, a map in
 * clone, a depth cap in deepEquals and debugString.
 */
#include "platform/value/value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <unordered_map>

namespace val {

namespace {

// asString and className return references, so they need an object that outlives the call when the
// kind does not match.
const std::string kEmpty;

// Records currently being joined by toString (ECMAScript join gives "" for
// a cycle).
thread_local std::vector<const void*> tJoinStack;

// Tests for white space starting at byte i of UTF-8 text. len receives the sequence's length in
// bytes and is set only when the result is true.
bool isJsWhiteSpace(std::string_view s, std::size_t i, std::size_t& len) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
    len = 1;
    return true;
  }
  // U+00A0 (C2 A0), U+FEFF (EF BB BF), U+2028/2029 (E2 80 A8/A9), U+3000 (E3 80 80)
  auto at = [&](std::size_t k) -> unsigned char {
    // Reading past the end yields 0, which matches none of the continuation bytes, so a sequence
    // cut off by the end of the text is not white space.
    return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0;
  };
  if (c == 0xC2 && at(1) == 0xA0) { len = 2; return true; }
  if (c == 0xEF && at(1) == 0xBB && at(2) == 0xBF) { len = 3; return true; }
  // Besides the separators named above, E2 80 80 to 8A covers U+2000 to U+200A and E2 80 AF is
  // U+202F.
  if (c == 0xE2 && at(1) == 0x80 && (at(2) == 0xA8 || at(2) == 0xA9 || (at(2) >= 0x80 && at(2) <= 0x8A) ||
                                     at(2) == 0xAF)) { len = 3; return true; }
  if (c == 0xE3 && at(1) == 0x80 && at(2) == 0x80) { len = 3; return true; }
  return false;
}

// Returns a view into s, so the result is valid only as long as the caller's text.
std::string_view trimJs(std::string_view s) {
  std::size_t b = 0, len = 0;
  while (b < s.size() && isJsWhiteSpace(s, b, len)) b += len;
  std::size_t e = s.size();
  while (e > b) {
    // Find a white space sequence that ends exactly at e.
    bool found = false;
    for (std::size_t k = 1; k <= 3 && k <= e - b; ++k) {
      // The length has to equal k. In "a x" the test at k = 2 finds the space, but its length is
      // 1, so it does not reach the end and the x is kept.
      if (isJsWhiteSpace(s, e - k, len) && len == k) {
        e -= k;
        found = true;
        break;
      }
    }
    if (!found) break;
  }
  return s.substr(b, e - b);
}

// Whether text is a canonical array index ("0", "17", not "01" or "-1").
bool parseIndex(std::string_view key, std::size_t& out) {
  // Ten digits are enough for the largest index and keep n far from overflowing 64 bits.
  if (key.empty() || key.size() > 10) return false;
  if (key.size() > 1 && key[0] == '0') return false;
  std::uint64_t n = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<unsigned>(c - '0');
  }
  // The largest ECMAScript array index is 4294967294, because an array's length itself must fit 32
  // bits.
  if (n >= 4294967295ull) return false;
  out = static_cast<std::size_t>(n);
  return true;
}

}  // namespace

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Undefined: return "undefined";
    case Kind::Null: return "null";
    case Kind::Bool: return "bool";
    case Kind::Int: return "int";
    case Kind::Double: return "double";
    case Kind::String: return "string";
    case Kind::Array: return "array";
    case Kind::Object: return "object";
    case Kind::Bytes: return "bytes";
    case Kind::Date: return "date";
  }
  return "?";
}

// ---------------------------------------------------------------- numbers

std::int32_t doubleToInt32(double d) {
  if (!std::isfinite(d)) return 0;
  d = std::trunc(d);
  // A cast from double is defined only when the result fits, so values outside this range take the
  // modulo route.
  if (d >= -2147483648.0 && d <= 2147483647.0) return static_cast<std::int32_t>(d);
  double m = std::fmod(d, 4294967296.0);
  // fmod keeps the sign of its argument, so negatives are moved into 0..2^32-1 first. For
  // -2147483649 the sum is 2147483647; for 4294967295 nothing is added and the final cast gives
  // -1.
  if (m < 0) m += 4294967296.0;
  auto u = static_cast<std::uint32_t>(m);
  return static_cast<std::int32_t>(u);
}

// Follows ECMAScript's Number-to-string rules: shortest digits that read back as the same double,
// plain notation for middling sizes and an exponent beyond.
std::string numberToString(double d) {
  if (std::isnan(d)) return "NaN";
  // Also catches -0, which therefore prints without a sign.
  if (d == 0) return "0";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  std::string out;
  if (d < 0) {
    out = "-";
    d = -d;
  }
  // Shortest round-trip digits in scientific form: d[.ddd]e[+-]x.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  auto epos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, epos))
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exp10 = std::atoi(std::string(sci.substr(epos + 1)).c_str());
  int k = static_cast<int>(digits.size());
  // The value equals 0.digits times 10^n, so n tells where the decimal point falls. 1234.5 comes
  // as 1.2345e+03: digits "12345", k = 5, n = 4, and the point goes after the fourth digit.
  int n = exp10 + 1;
  // Whole numbers are padded with zeros up to 21 digits: 1e20 has n = 21 and is written out, 1e21
  // has n = 22 and becomes "1e+21".
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out += digits.substr(0, static_cast<std::size_t>(n));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    // For 0.000001, n is -5, giving five zeros before the 1. For 1e-7, n is -6 and the exponent
    // form is used.
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out += digits;
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'e';
    out += (n - 1 >= 0) ? '+' : '-';
    // The exponent is written from the integer, which drops the padding zero to_chars puts in:
    // "1e-7", not "1e-07".
    out += std::to_string(std::abs(n - 1));
  }
  return out;
}

// ECMAScript string-to-number. The syntax is checked by hand before from_chars converts, because
// from_chars alone would take a valid prefix or words such as "inf" and "nan".
double stringToNumber(std::string_view text) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::string_view s = trimJs(text);
  // Empty or blank text is 0, not NaN.
  if (s.empty()) return 0;
  // Hexadecimal / octal / binary integer literals (no sign allowed).
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X' || s[1] == 'o' || s[1] == 'O' ||
                                      s[1] == 'b' || s[1] == 'B')) {
    int base = (s[1] == 'x' || s[1] == 'X') ? 16 : (s[1] == 'o' || s[1] == 'O') ? 8 : 2;
    // Accumulates in a double, so a long literal loses low bits instead of overflowing. A bare
    // "0x" is too short for this branch and becomes NaN in the decimal scan below.
    double v = 0;
    for (char c : s.substr(2)) {
      int dgt;
      if (c >= '0' && c <= '9') dgt = c - '0';
      else if (c >= 'a' && c <= 'f') dgt = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') dgt = c - 'A' + 10;
      else return nan;
      if (dgt >= base) return nan;
      v = v * base + dgt;
    }
    return v;
  }
  bool neg = false;
  // s is not empty here, so body[0] exists. A lone sign leaves body empty, which fails the digit
  // check further down.
  std::string_view body = s;
  if (body[0] == '+' || body[0] == '-') {
    neg = body[0] == '-';
    body.remove_prefix(1);
  }
  if (body == "Infinity") return neg ? -std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::infinity();
  // StrUnsignedDecimalLiteral: digits [. digits] [e [+-] digits], or . digits [exp].
  std::size_t i = 0;
  std::size_t intDigits = 0, fracDigits = 0, leadingZeros = 0;
  bool nonZeroSeen = false;
  while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
    if (body[i] != '0') nonZeroSeen = true;
    else if (!nonZeroSeen) ++leadingZeros;
    ++i;
    ++intDigits;
  }
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
      ++i;
      ++fracDigits;
    }
  }
  // One side of the point may be missing, so "5." and ".5" are numbers, but "." is not.
  if (intDigits == 0 && fracDigits == 0) return nan;
  long long expVal = 0;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    bool eneg = false;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) {
      eneg = body[i] == '-';
      ++i;
    }
    std::size_t expDigits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
      // Further exponent digits are checked but no longer added once the value reaches 100000000.
      // That keeps expVal below 1000000000, and such an exponent is already far outside a double's
      // range.
      if (expVal < 100000000) expVal = expVal * 10 + (body[i] - '0');
      ++i;
      ++expDigits;
    }
    if (expDigits == 0) return nan;
    if (eneg) expVal = -expVal;
  }
  // Leftover characters make the whole text invalid: "12px" is NaN, not 12.
  if (i != body.size()) return nan;
  double v = 0;
  auto res = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // Overflow when the magnitude is large, else underflow.
    long long magnitude = static_cast<long long>(intDigits) - static_cast<long long>(leadingZeros) + expVal;
    // from_chars reports overflow and underflow with the same code, so the size estimate decides.
    // "1e400" gives 1 - 0 + 400 = 401 and infinity; "1e-400" gives -399 and 0.
    v = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (res.ec != std::errc() || res.ptr != body.data() + body.size()) {
    return nan;
  }
  // The sign was taken off before conversion, so it is applied last, and "-0" yields negative
  // zero.
  return neg ? -v : v;
}

// ---------------------------------------------------------------- records

static constexpr std::size_t kIndexThreshold = 12;

// Returns the member's position or -1. With an index, it probes an open-addressed table whose
// slots hold position + 1, 0 meaning free. The loop ends because set and rebuildIndex keep the
// table at most half full; small objects have no table and are scanned.
long long ObjectRecord::indexOf(std::string_view key) const {
  if (!hashIndex.empty()) {
    std::size_t mask = hashIndex.size() - 1;
    // The table size is a power of two, so masking replaces a modulo here and wraps the probe at
    // the end.
    std::size_t h = std::hash<std::string_view>{}(key) & mask;
    for (;;) {
      std::uint32_t slot = hashIndex[h];
      if (slot == 0) return -1;
      if (entries[slot - 1].first == key) return slot - 1;
      h = (h + 1) & mask;
    }
  }
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].first == key) return static_cast<long long>(i);
  return -1;
}

// Builds the table afresh from entries, or leaves none below the threshold. 12 entries give 32
// slots (16 is less than 24), which last until the 17th entry makes 34 exceed 32.
void ObjectRecord::rebuildIndex() {
  hashIndex.clear();
  if (entries.size() < kIndexThreshold) return;
  std::size_t cap = 16;
  while (cap < entries.size() * 2) cap *= 2;
  hashIndex.assign(cap, 0);
  std::size_t mask = cap - 1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::size_t h = std::hash<std::string_view>{}(entries[i].first) & mask;
    while (hashIndex[h] != 0) h = (h + 1) & mask;
    hashIndex[h] = static_cast<std::uint32_t>(i + 1);
  }
}

// The pointer goes into the entries vector, so adding or removing a member can invalidate it.
const Value* ObjectRecord::find(std::string_view key) const {
  long long i = indexOf(key);
  return i < 0 ? nullptr : &entries[static_cast<std::size_t>(i)].second;
}

Value* ObjectRecord::find(std::string_view key) {
  long long i = indexOf(key);
  return i < 0 ? nullptr : &entries[static_cast<std::size_t>(i)].second;
}

// Replacing a value keeps the member's place in the order; only a new key is appended.
void ObjectRecord::set(std::string_view key, Value value) {
  if (Value* existing = find(key)) {
    *existing = std::move(value);
    return;
  }
  entries.emplace_back(std::string(key), std::move(value));
  if (entries.size() >= kIndexThreshold) {
    // The 12th member finds no table and builds one. Later ones add a single slot, unless that
    // would leave the table more than half full.
    if (hashIndex.empty() || entries.size() * 2 > hashIndex.size()) {
      rebuildIndex();
    } else {
      std::size_t mask = hashIndex.size() - 1;
      std::size_t h = std::hash<std::string_view>{}(entries.back().first) & mask;
      while (hashIndex[h] != 0) h = (h + 1) & mask;
      // The entry has already been appended, so the new size is its position plus one, as the
      // slots require.
      hashIndex[h] = static_cast<std::uint32_t>(entries.size());
    }
  }
}

bool ObjectRecord::remove(std::string_view key) {
  long long i = indexOf(key);
  if (i < 0) return false;
  entries.erase(entries.begin() + i);
  // Erasing moves the later entries down by one, so their slots would point at the wrong members.
  // Removal therefore takes time linear in the member count.
  rebuildIndex();
  return true;
}

void ObjectRecord::clear() {
  entries.clear();
  hashIndex.clear();
}

// ---------------------------------------------------------------- Value

Value Value::object() {
  Value v;
  // The number is the position of the alternative in the variant. This file uses 2 for bool, 3
  // int, 4 double, 5 string, 6 array, 7 object, 8 bytes and 9 date, so reordering the variant
  // means changing them all.
  v.v_.emplace<7>(std::make_shared<ObjectRecord>());
  return v;
}

Value Value::object(std::initializer_list<std::pair<std::string, Value>> entries) {
  Value v = object();
  // Goes through set, so a repeated key keeps its first place and takes its last value.
  for (const auto& e : entries) v.objectRec()->set(e.first, e.second);
  return v;
}

Value Value::array() {
  Value v;
  v.v_.emplace<6>(std::make_shared<ArrayRecord>());
  return v;
}

Value Value::array(std::initializer_list<Value> elements) {
  Value v = array();
  v.arrayRec()->items.assign(elements.begin(), elements.end());
  return v;
}

Value Value::array(std::vector<Value> elements) {
  Value v = array();
  v.arrayRec()->items = std::move(elements);
  return v;
}

Value Value::bytes(std::vector<std::uint8_t> data) {
  Value v;
  auto rec = std::make_shared<BytesRecord>();
  rec->data = std::move(data);
  v.v_.emplace<8>(std::move(rec));
  return v;
}

// Null for other kinds, which the methods below use as their kind test. It is const yet gives a
// mutable record, because constness of a Value covers the handle and not the shared contents.
ArrayRecord* Value::arrayRec() const {
  auto* p = std::get_if<6>(&v_);
  return p ? p->get() : nullptr;
}
ObjectRecord* Value::objectRec() const {
  auto* p = std::get_if<7>(&v_);
  return p ? p->get() : nullptr;
}
BytesRecord* Value::bytesRec() const {
  auto* p = std::get_if<8>(&v_);
  return p ? p->get() : nullptr;
}

bool Value::toBoolean() const {
  switch (kind()) {
    case Kind::Undefined:
    case Kind::Null: return false;
    case Kind::Bool: return std::get<2>(v_);
    case Kind::Int: return std::get<3>(v_) != 0;
    case Kind::Double: {
      double d = std::get<4>(v_);
      return !(d == 0 || std::isnan(d));
    }
    case Kind::String: return !std::get<5>(v_).empty();
    // Arrays, objects, byte arrays and dates are true even when empty or invalid, as objects are
    // in ECMAScript.
    default: return true;
  }
}

double Value::toNumber() const {
  switch (kind()) {
    case Kind::Undefined: return std::numeric_limits<double>::quiet_NaN();
    case Kind::Null: return 0;
    case Kind::Bool: return std::get<2>(v_) ? 1 : 0;
    case Kind::Int: return std::get<3>(v_);
    case Kind::Double: return std::get<4>(v_);
    case Kind::String: return stringToNumber(std::get<5>(v_));
    case Kind::Date: return std::get<9>(v_).ms;
    // So [] becomes "" and then 0, [5] becomes 5, and [1,2] becomes "1,2" and then NaN, as does a
    // plain object.
    default: return stringToNumber(toString());  // ToPrimitive gives the string
  }
}

std::int32_t Value::toInt() const {
  if (isInt()) return std::get<3>(v_);
  return doubleToInt32(toNumber());
}

// Keeps the bit pattern of toInt, so -1 gives 4294967295.
std::uint32_t Value::toUint() const { return static_cast<std::uint32_t>(toInt()); }

std::string Value::toString() const {
  switch (kind()) {
    case Kind::Undefined: return "undefined";
    case Kind::Null: return "null";
    case Kind::Bool: return std::get<2>(v_) ? "true" : "false";
    case Kind::Int: return std::to_string(std::get<3>(v_));
    case Kind::Double: return numberToString(std::get<4>(v_));
    case Kind::String: return std::get<5>(v_);
    case Kind::Array: {
      const ArrayRecord* rec = arrayRec();
      // The array is already being joined further up this thread's call chain, so it contributes
      // nothing and the recursion ends.
      if (std::find(tJoinStack.begin(), tJoinStack.end(), rec) != tJoinStack.end()) return "";
      tJoinStack.push_back(rec);
      std::string out;
      for (std::size_t i = 0; i < rec->items.size(); ++i) {
        if (i) out += ',';
        // Undefined and null elements leave their place empty: [1,null,2] gives "1,,2".
        if (!rec->items[i].isNullish()) out += rec->items[i].toString();
      }
      // Has to match the push above; an entry left behind would make later calls treat this array
      // as a cycle.
      tJoinStack.pop_back();
      return out;
    }
    case Kind::Object: return "[object Object]";
    case Kind::Bytes: {
      const auto& d = bytesRec()->data;
      // The bytes are taken over unchanged, so the result need not be valid UTF-8.
      return std::string(d.begin(), d.end());
    }
    case Kind::Date: {
      // ISO 8601 in UTC; "Invalid Date" for NaN.
      double ms = std::get<9>(v_).ms;
      if (!std::isfinite(ms)) return "Invalid Date";
      long long t = static_cast<long long>(std::floor(ms));
      long long days = t / 86400000;
      long long rem = t % 86400000;
      // Division truncates toward zero, so times before 1970 need a correction. For t = -1, days
      // is 0 and rem is -1; this makes them -1 and 86399999, which is 1969-12-31T23:59:59.999Z.
      if (rem < 0) {
        rem += 86400000;
        --days;
      }
      // Civil date from days since the epoch (Howard Hinnant's algorithm).
      long long z = days + 719468;
      // z counts days from 1 March of year 0, and an era is 400 years or 146097 days. Day 0 of the
      // epoch has z = 719468, so era 4, doe 135080, yoe 369, doy 306 and mp 10, which ends as 1
      // January 1970.
      long long era = (z >= 0 ? z : z - 146096) / 146097;
      long long doe = z - era * 146097;
      long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
      long long y = yoe + era * 400;
      long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
      long long mp = (5 * doy + 2) / 153;
      long long d = doy - (153 * mp + 2) / 5 + 1;
      // mp counts months from March, which puts the leap day at the end of the counted year. 0 to
      // 9 are March to December, 10 and 11 January and February.
      long long m = mp < 10 ? mp + 3 : mp - 9;
      // January and February belong to the calendar year after the March in which the counted year
      // began.
      if (m <= 2) ++y;
      char buf[64];
      std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld.%03lldZ", y, m, d,
                    rem / 3600000, rem / 60000 % 60, rem / 1000 % 60, rem % 1000);
      return buf;
    }
  }
  return "";
}

// The as... accessors do not convert: a value of another kind gives the default, where toBoolean
// or toInt would compute a result. asDouble makes one exception and widens an Int.
bool Value::asBool(bool def) const { return isBool() ? std::get<2>(v_) : def; }
std::int32_t Value::asInt(std::int32_t def) const { return isInt() ? std::get<3>(v_) : def; }
double Value::asDouble(double def) const {
  if (isInt()) return std::get<3>(v_);
  if (isDouble()) return std::get<4>(v_);
  return def;
}
const std::string& Value::asString() const { return isString() ? std::get<5>(v_) : kEmpty; }
double Value::asDateMs() const {
  return isDate() ? std::get<9>(v_).ms : std::numeric_limits<double>::quiet_NaN();
}

// Returns undefined both for a missing member and for one that holds undefined; has tells them
// apart. An array answers only to canonical index text, so "01" and "length" find nothing.
Value Value::get(std::string_view key) const {
  if (const ObjectRecord* o = objectRec()) {
    const Value* v = o->find(key);
    return v ? *v : Value();
  }
  if (const ArrayRecord* a = arrayRec()) {
    std::size_t i;
    if (parseIndex(key, i) && i < a->items.size()) return a->items[i];
  }
  return Value();
}

Value Value::get(std::size_t index) const {
  if (const ArrayRecord* a = arrayRec()) return index < a->items.size() ? a->items[index] : Value();
  // Objects have only text keys, so index 3 looks up the member "3".
  if (objectRec()) return get(std::string_view(std::to_string(index)));
  return Value();
}

Value Value::operator[](int index) const {
  // A negative index is looked up as the key "-1". That may name an object's member, but an array
  // never has it and yields undefined.
  if (index < 0) return get(std::string_view(std::to_string(index)));
  return get(static_cast<std::size_t>(index));
}

// Looking up the current value does not create the member; for a missing key the Slot is given
// undefined.
Value::Slot Value::operator[](std::string_view key) { return Slot(*this, std::string(key), get(key)); }
Value::Slot Value::operator[](const char* key) { return (*this)[std::string_view(key)]; }
Value::Slot Value::operator[](std::size_t index) {
  if (objectRec()) {
    std::string k = std::to_string(index);
    return Slot(*this, k, get(std::string_view(k)));
  }
  return Slot(*this, index, get(index));
}
Value::Slot Value::operator[](int index) {
  if (index < 0) {
    std::string k = std::to_string(index);
    return Slot(*this, k, get(std::string_view(k)));
  }
  return (*this)[static_cast<std::size_t>(index)];
}

// Returns false and stores nothing when an array is given a key that is not an index, or when this
// value is neither array nor object.
bool Value::set(std::string_view key, Value value) {
  if (ObjectRecord* o = objectRec()) {
    o->set(key, std::move(value));
    return true;
  }
  if (arrayRec()) {
    std::size_t i;
    if (parseIndex(key, i)) return set(i, std::move(value));
  }
  return false;
}

bool Value::set(std::size_t index, Value value) {
  if (ArrayRecord* a = arrayRec()) {
    // Writing past the end fills the gap with undefined: set(5, x) on an empty array makes its
    // size 6.
    if (index >= a->items.size()) a->items.resize(index + 1);
    a->items[index] = std::move(value);
    return true;
  }
  if (ObjectRecord* o = objectRec()) {
    o->set(std::to_string(index), std::move(value));
    return true;
  }
  return false;
}

bool Value::has(std::string_view key) const {
  if (const ObjectRecord* o = objectRec()) return o->find(key) != nullptr;
  if (const ArrayRecord* a = arrayRec()) {
    // An index within the size counts as present even when its element is undefined.
    std::size_t i;
    return parseIndex(key, i) && i < a->items.size();
  }
  return false;
}

bool Value::remove(std::string_view key) {
  if (ObjectRecord* o = objectRec()) return o->remove(key);
  if (ArrayRecord* a = arrayRec()) {
    // Like delete on an array element: the slot becomes undefined.
    std::size_t i;
    if (parseIndex(key, i) && i < a->items.size()) {
      a->items[i] = Value();
      return true;
    }
  }
  return false;
}

// Returns the new length, so 0 means this is not an array and nothing was stored.
std::size_t Value::push(Value value) {
  ArrayRecord* a = arrayRec();
  if (!a) return 0;
  a->items.push_back(std::move(value));
  return a->items.size();
}

Value Value::pop() {
  ArrayRecord* a = arrayRec();
  if (!a || a->items.empty()) return Value();
  Value v = std::move(a->items.back());
  a->items.pop_back();
  return v;
}

std::vector<std::string> Value::keys() const {
  std::vector<std::string> out;
  if (const ObjectRecord* o = objectRec()) {
    out.reserve(o->entries.size());
    for (const auto& e : o->entries) out.push_back(e.first);
  } else if (const ArrayRecord* a = arrayRec()) {
    out.reserve(a->items.size());
    for (std::size_t i = 0; i < a->items.size(); ++i) out.push_back(std::to_string(i));
  }
  return out;
}

std::size_t Value::size() const {
  if (const ObjectRecord* o = objectRec()) return o->entries.size();
  if (const ArrayRecord* a = arrayRec()) return a->items.size();
  if (const BytesRecord* b = bytesRec()) return b->data.size();
  // For strings this is the number of UTF-8 bytes, not of characters.
  if (isString()) return std::get<5>(v_).size();
  return 0;
}

// Empties the shared record, so other Values that hold it become empty too. Kinds without a record
// are left as they are.
void Value::clear() {
  if (ObjectRecord* o = objectRec()) o->clear();
  else if (ArrayRecord* a = arrayRec()) a->items.clear();
  else if (BytesRecord* b = bytesRec()) b->data.clear();
}

const std::vector<Value>* Value::elements() const {
  const ArrayRecord* a = arrayRec();
  return a ? &a->items : nullptr;
}
std::vector<Value>* Value::elements() {
  ArrayRecord* a = arrayRec();
  return a ? &a->items : nullptr;
}
// Members are exposed for reading only, as a key changed or moved without ObjectRecord's knowledge
// would leave hashIndex pointing at the wrong entries.
const std::vector<Value::Entry>* Value::entries() const {
  const ObjectRecord* o = objectRec();
  return o ? &o->entries : nullptr;
}
const std::vector<std::uint8_t>* Value::byteData() const {
  const BytesRecord* b = bytesRec();
  return b ? &b->data : nullptr;
}
std::vector<std::uint8_t>* Value::byteData() {
  BytesRecord* b = bytesRec();
  return b ? &b->data : nullptr;
}
const std::string& Value::className() const {
  const ObjectRecord* o = objectRec();
  return o ? o->className : kEmpty;
}
void Value::setClassName(std::string name) {
  if (ObjectRecord* o = objectRec()) o->className = std::move(name);
}

// Tests identity, not contents. Kinds without a record give false, even when their values are
// equal.
bool Value::sameRecord(const Value& other) const {
  if (kind() != other.kind()) return false;
  switch (kind()) {
    case Kind::Array: return arrayRec() == other.arrayRec();
    case Kind::Object: return objectRec() == other.objectRec();
    case Kind::Bytes: return bytesRec() == other.bytesRec();
    default: return false;
  }
}

namespace {
// Copies a record once per clone call; done maps the address of a source container to its copy.
// Sharing survives: if an array holds the same object twice, the copy holds one new object twice.
Value cloneRec(const Value& v, std::unordered_map<const void*, Value>& done) {
  if (const auto* items = v.elements()) {
    auto it = done.find(items);
    if (it != done.end()) return it->second;
    Value out = Value::array();
    // Registered before the children are visited, so a cycle back to this array finds the copy
    // still being filled instead of recursing for ever. The map's Value shares its record with
    // out, so later pushes show in both.
    done.emplace(items, out);
    auto* dst = out.elements();
    dst->reserve(items->size());
    for (const auto& e : *items) dst->push_back(cloneRec(e, done));
    return out;
  }
  if (const auto* entries = v.entries()) {
    auto it = done.find(entries);
    if (it != done.end()) return it->second;
    Value out = Value::object();
    done.emplace(entries, out);
    out.setClassName(v.className());
    for (const auto& e : *entries) out.set(e.first, cloneRec(e.second, done));
    return out;
  }
  if (const auto* bytes = v.byteData()) {
    auto it = done.find(bytes);
    if (it != done.end()) return it->second;
    Value out = Value::bytes(*bytes);
    done.emplace(bytes, out);
    return out;
  }
  return v;
}
}  // namespace

Value Value::clone() const {
  std::unordered_map<const void*, Value> done;
  return cloneRec(*this, done);
}

// Int and Double compare by value, so 1 equals 1.0, and NaN equals nothing. Records are equal only
// when they are the same one, while dates compare by their time.
bool Value::strictEquals(const Value& other) const {
  if (isNumber() && other.isNumber()) {
    if (isInt() && other.isInt()) return asInt() == other.asInt();
    return asDouble() == other.asDouble();
  }
  if (kind() != other.kind()) return false;
  switch (kind()) {
    case Kind::Undefined:
    case Kind::Null: return true;
    case Kind::Bool: return asBool() == other.asBool();
    case Kind::String: return asString() == other.asString();
    case Kind::Date: return asDateMs() == other.asDateMs();
    default: return sameRecord(other);
  }
}

// ECMAScript's == as a chain of rules. Order matters: equal kinds and null or undefined are
// settled first, so the conversions below never see a nullish operand.
bool Value::looseEquals(const Value& other) const {
  const Value& x = *this;
  const Value& y = other;
  auto isRecord = [](const Value& v) { return v.isArray() || v.isObject() || v.isBytes(); };
  if (x.kind() == y.kind() || (x.isNumber() && y.isNumber())) return x.strictEquals(y);
  if (x.isNullish() && y.isNullish()) return true;
  if (x.isNullish() || y.isNullish()) return false;
  if (x.isNumber() && y.isString()) return x.asDouble() == y.toNumber();
  if (x.isString() && y.isNumber()) return x.toNumber() == y.asDouble();
  // A boolean becomes a number and the comparison starts again: true against "1" is 1 against "1",
  // which the number and string rule above finds equal.
  if (x.isBool()) return Value(x.toNumber()).looseEquals(y);
  if (y.isBool()) return x.looseEquals(Value(y.toNumber()));
  // Dates are primitive-like here: their ToPrimitive is their string.
  if ((isRecord(x) || x.isDate()) && (y.isNumber() || y.isString()))
    return Value(x.toString()).looseEquals(y);
  // The record is replaced by its text, and the rules run again on plain values: 5 against [5]
  // becomes 5 against "5" and is true.
  if ((x.isNumber() || x.isString()) && (isRecord(y) || y.isDate()))
    return x.looseEquals(Value(y.toString()));
  // What is left is a pair of different record kinds, or a record and a date; these are never
  // equal.
  return false;
}

namespace {
bool deepEq(const Value& a, const Value& b, int depth) {
  // Ends the walk over cycles and very deep data. Two separate cyclic structures of the same shape
  // therefore compare as unequal.
  if (depth > 512) return false;
  if (a.isNumber() && b.isNumber()) {
    double x = a.asDouble(), y = b.asDouble();
    // Unlike strictEquals, NaN matches NaN here, so that a value deep-equals its clone.
    return x == y || (std::isnan(x) && std::isnan(y));
  }
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Kind::Array: {
      // Saves walking a shared part, and lets an array that contains itself equal itself despite
      // the depth cap.
      if (a.sameRecord(b)) return true;
      const auto& x = *a.elements();
      const auto& y = *b.elements();
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i)
        if (!deepEq(x[i], y[i], depth + 1)) return false;
      return true;
    }
    case Kind::Object: {
      if (a.sameRecord(b)) return true;
      const auto& x = *a.entries();
      const auto& y = *b.entries();
      if (x.size() != y.size() || a.className() != b.className()) return false;
      // Members are compared position by position, so the same members in a different order are
      // not equal.
      for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i].first != y[i].first || !deepEq(x[i].second, y[i].second, depth + 1)) return false;
      return true;
    }
    case Kind::Bytes: return *a.byteData() == *b.byteData();
    case Kind::Date: {
      double x = a.asDateMs(), y = b.asDateMs();
      return x == y || (std::isnan(x) && std::isnan(y));
    }
    default: return a.strictEquals(b);
  }
}

void debugRec(const Value& v, std::string& out, int depth) {
  // Stops on cycles and very deep data, marking the place that was cut off.
  if (depth > 64) {
    out += "...";
    return;
  }
  switch (v.kind()) {
    case Kind::String: {
      out += '"';
      for (char c : v.asString()) {
        // Only quotes and backslashes are escaped, and member names not at all; the text is meant
        // for reading, not for parsing as JSON.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
      }
      out += '"';
      return;
    }
    case Kind::Array: {
      out += '[';
      bool first = true;
      for (const auto& e : *v.elements()) {
        if (!first) out += ',';
        first = false;
        debugRec(e, out, depth + 1);
      }
      out += ']';
      return;
    }
    case Kind::Object: {
      out += '{';
      bool first = true;
      for (const auto& e : *v.entries()) {
        if (!first) out += ',';
        first = false;
        out += '"' + e.first + "\":";
        debugRec(e.second, out, depth + 1);
      }
      out += '}';
      return;
    }
    case Kind::Bytes: out += "<" + std::to_string(v.size()) + " bytes>"; return;
    case Kind::Date: out += "Date(" + v.toString() + ")"; return;
    default: out += v.toString(); return;
  }
}
}  // namespace

bool Value::deepEquals(const Value& other) const { return deepEq(*this, other, 0); }

std::string Value::debugString() const {
  std::string out;
  debugRec(*this, out, 0);
  return out;
}

}  // namespace val
