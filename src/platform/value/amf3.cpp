/*
 * Converts between Value trees and AMF3 bytes. Reader decodes one value from the front of the
 * data, recursing by marker byte, and Writer appends one value to a byte vector. Both sides build
 * tables of strings, objects and traits whose indices are never stored in the data: they follow
 * from the order of first appearance. Entries must therefore be registered in exactly the same
 * order on both sides, or every later reference points at the wrong one. The tables start empty
 * for each read or write call.
 */
#include "platform/value/amf3.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace val::amf3 {

namespace {

// The reader accepts all of these. The writer emits neither XML marker, because XML is decoded to
// a plain string and goes out again as one.
enum Marker : std::uint8_t {
  kUndefined = 0x00,
  kNull = 0x01,
  kFalse = 0x02,
  kTrue = 0x03,
  kInteger = 0x04,
  kDouble = 0x05,
  kString = 0x06,
  kXmlDoc = 0x07,
  kDate = 0x08,
  kArray = 0x09,
  kObject = 0x0A,
  kXml = 0x0B,
  kByteArray = 0x0C,
};

// The range of a signed 29-bit integer, -268435456 to 268435455; the writer stores ints outside it
// as doubles.
constexpr std::int32_t kIntMin = -(1 << 28);
constexpr std::int32_t kIntMax = (1 << 28) - 1;

// ------------------------------------------------------------------ reader

class Reader {
 public:
  Reader(std::span<const std::uint8_t> data, const ReadLimits& limits) : data_(data), limits_(limits) {}

  // Bytes after the first value are not an error: on success the offset says where reading
  // stopped, on failure where the problem was found.
  ReadResult run() {
    ReadResult r;
    Value v;
    if (readValue(v, 0)) {
      r.value = std::move(v);
      r.offset = pos_;
    } else {
      r.error = error_;
      r.offset = errorOffset_;
    }
    return r;
  }

 private:
  // The shape shared by objects of one class: sealed members are listed here once, and each object
  // then gives only their values in this order. Dynamic objects add name/value pairs of their own.
  struct Traits {
    std::string className;
    bool dynamic = false;
    std::vector<std::string> members;
  };
  // An object table entry. It takes its index before its contents are read, and stays incomplete
  // until they are.
  struct Complex {
    Value value;
    bool complete = false;
  };

  // Keeps the first error only, so the message names the innermost cause. Returns false so that
  // callers can fail and return in one statement.
  bool fail(std::size_t at, const std::string& msg) {
    if (error_.empty()) {
      error_ = "amf3: " + msg + " at byte " + std::to_string(at);
      errorOffset_ = at;
    }
    return false;
  }

  // Cannot wrap around, because every step forward is checked against the size first and pos_
  // never passes the end.
  std::size_t remaining() const { return data_.size() - pos_; }

  bool u8(std::uint8_t& out) {
    if (pos_ >= data_.size()) return fail(pos_, "unexpected end of data");
    out = data_[pos_++];
    return true;
  }

  // Reads 1 to 4 bytes, high bits first. The first three carry 7 bits each, with the top bit
  // meaning "more follows"; a fourth byte carries all 8, which makes 29. For example 0x81 0x00
  // gives (1 << 7) | 0 = 128.
  bool u29(std::uint32_t& out) {
    std::size_t start = pos_;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      std::uint8_t b;
      if (pos_ >= data_.size()) return fail(start, "truncated integer");
      b = data_[pos_++];
      if (i == 3) {
        v = (v << 8) | b;
        break;
      }
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) break;
    }
    out = v;
    return true;
  }

  bool readDouble(double& out) {
    if (remaining() < 8) return fail(pos_, "truncated double");
    std::uint64_t bits = 0;
    // The format stores doubles with the highest byte first; shifting gives the same result on any
    // host byte order.
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | data_[pos_++];
    out = std::bit_cast<double>(bits);
    return true;
  }

  // Charges string, XML and byte array contents against a running limit. Strings are charged again
  // for each reference, because a reference of a few bytes can copy a long string many times over.
  // Callers charge before they copy.
  bool spend(std::size_t n, std::size_t at) {
    materialized_ += n;
    if (materialized_ > limits_.maxMaterializedBytes) return fail(at, "decoded data exceeds the size limit");
    return true;
  }

  // UTF-8-vr: a string or a reference into the string table.
  bool readUtf8vr(std::string& out) {
    std::size_t start = pos_;
    std::uint32_t h = 0;
    if (!u29(h)) return false;
    // The low bit tells the two forms apart: 6 refers to entry 3, while 7 announces 3 bytes of
    // text right here.
    if (!(h & 1)) {
      std::uint32_t idx = h >> 1;
      if (idx >= strings_.size())
        return fail(start, "string reference " + std::to_string(idx) + " past the table (" +
                               std::to_string(strings_.size()) + ")");
      if (!spend(strings_[idx].size(), start)) return false;
      out = strings_[idx];
      return true;
    }
    std::uint32_t len = h >> 1;
    if (len > remaining())
      return fail(start, "string length " + std::to_string(len) + " beyond the data (" +
                             std::to_string(remaining()) + " bytes left)");
    if (!spend(len, start)) return false;
    out.assign(reinterpret_cast<const char*>(data_.data() + pos_), len);
    pos_ += len;
    // Empty strings take no table slot; the writer skips them too, and counting them would shift
    // later references.
    if (len > 0) strings_.push_back(out);
    return true;
  }

  // A reference into the object table, checked.
  bool objectRef(std::uint32_t idx, std::size_t at, Value& out) {
    if (idx >= objects_.size())
      return fail(at, "object reference " + std::to_string(idx) + " past the table (" +
                          std::to_string(objects_.size()) + ")");
    // An object that contains itself would be reached before it is finished, so cyclic data is
    // refused here.
    if (!objects_[idx].complete) return fail(at, "reference to an object still being read (cycle)");
    const Value& v = objects_[idx].value;
    // XML sits in this table as a string, so each reference to it counts towards the size limit
    // again.
    if (v.isString() && !spend(v.size(), at)) return false;
    out = v;
    return true;
  }

  // Returns an index, not a reference, because nested values add entries and may move the vector's
  // storage.
  std::size_t addComplex(Value v, bool complete) {
    objects_.push_back({std::move(v), complete});
    return objects_.size() - 1;
  }

  bool readValue(Value& out, int depth) {
    std::size_t start = pos_;
    std::uint8_t marker = 0;
    if (!u8(marker)) return false;
    switch (marker) {
      case kUndefined: out = Value(); return true;
      case kNull: out = Value(nullptr); return true;
      case kFalse: out = Value(false); return true;
      case kTrue: out = Value(true); return true;
      case kInteger: {
        std::uint32_t u;
        if (!u29(u)) return false;
        // Bit 28 is the sign; for a negative number the three bits above it are filled in.
        // 0x1FFFFFFF becomes 0xFFFFFFFF, which is -1.
        std::int32_t i = (u & 0x10000000u) ? static_cast<std::int32_t>(u | 0xE0000000u)
                                           : static_cast<std::int32_t>(u);
        out = Value(i);
        return true;
      }
      case kDouble: {
        double d = 0;
        if (!readDouble(d)) return false;
        out = Value(d);
        return true;
      }
      case kString: {
        std::string s;
        if (!readUtf8vr(s)) return false;
        out = Value(std::move(s));
        return true;
      }
      case kXmlDoc:
      case kXml:
      case kByteArray: {
        std::size_t at = pos_;
        std::uint32_t h = 0;
        if (!u29(h)) return false;
        if (!(h & 1)) return objectRef(h >> 1, at, out);
        std::uint32_t len = h >> 1;
        if (len > remaining())
          return fail(at, "length " + std::to_string(len) + " beyond the data (" + std::to_string(remaining()) +
                              " bytes left)");
        if (!spend(len, at)) return false;
        const std::uint8_t* p = data_.data() + pos_;
        pos_ += len;
        if (marker == kByteArray)
          out = Value::bytes(std::vector<std::uint8_t>(p, p + len));
        else
          out = Value(std::string(reinterpret_cast<const char*>(p), len));
        // Registering after the read is fine here: the contents hold no nested values that could
        // take an earlier slot.
        addComplex(out, true);
        return true;
      }
      case kDate: {
        std::size_t at = pos_;
        std::uint32_t h = 0;
        if (!u29(h)) return false;
        if (!(h & 1)) return objectRef(h >> 1, at, out);
        double ms = 0;
        if (!readDouble(ms)) return false;
        out = Value::date(ms);
        addComplex(out, true);
        return true;
      }
      case kArray: return readArray(out, depth, start);
      case kObject: return readObject(out, depth, start);
      default: {
        char buf[8];
        std::snprintf(buf, sizeof buf, "0x%02X", marker);
        return fail(start, std::string("unsupported marker ") + buf);
      }
    }
  }

  bool readArray(Value& out, int depth, std::size_t start) {
    std::size_t at = pos_;
    std::uint32_t h = 0;
    if (!u29(h)) return false;
    if (!(h & 1)) return objectRef(h >> 1, at, out);
    // Checked after the reference case, since a reference does not recurse.
    if (depth >= limits_.maxDepth) return fail(start, "nesting deeper than " + std::to_string(limits_.maxDepth));
    std::uint32_t count = h >> 1;
    // Associative part first: name/value pairs up to the empty name.
    Value assoc;
    // The slot is taken before any key or element is read, because the array's index must be lower
    // than those of the objects inside it.
    std::size_t slot = addComplex(Value(), false);
    for (;;) {
      std::string key;
      if (!readUtf8vr(key)) return false;
      if (key.empty()) break;
      if (assoc.isUndefined()) assoc = Value::object();
      Value v;
      if (!readValue(v, depth + 1)) return false;
      assoc.set(key, std::move(v));
    }
    // Each element takes at least one byte.
    if (count > remaining())
      return fail(at, "array length " + std::to_string(count) + " beyond the data (" +
                          std::to_string(remaining()) + " bytes left)");
    // Without named pairs the result is a plain array. With them it becomes an object: two
    // elements plus a pair named "a" give the keys "0", "1" and "a".
    if (assoc.isUndefined()) {
      Value arr = Value::array();
      // The table entry is stored while still empty and filled through arr, which relies on copies
      // of an array Value sharing their elements.
      objects_[slot].value = arr;
      auto* items = arr.elements();
      // The check above limits this reservation to the number of bytes left, so a huge count in
      // short data fails before memory is taken.
      items->reserve(count);
      for (std::uint32_t i = 0; i < count; ++i) {
        Value v;
        if (!readValue(v, depth + 1)) return false;
        items->push_back(std::move(v));
      }
      out = arr;
    } else {
      Value obj = Value::object();
      objects_[slot].value = obj;
      for (std::uint32_t i = 0; i < count; ++i) {
        Value v;
        if (!readValue(v, depth + 1)) return false;
        obj.set(std::to_string(i), std::move(v));
      }
      for (const auto& e : *assoc.entries()) obj.set(e.first, e.second);
      out = obj;
    }
    objects_[slot].complete = true;
    return true;
  }

  // The header packs flags from the low bit up: inline object, inline traits, externalizable,
  // dynamic, then the sealed member count. The writer's 0x0B is binary 1011: inline object and
  // traits, dynamic, no sealed members.
  bool readObject(Value& out, int depth, std::size_t start) {
    std::size_t at = pos_;
    std::uint32_t h = 0;
    if (!u29(h)) return false;
    if (!(h & 1)) return objectRef(h >> 1, at, out);
    if (depth >= limits_.maxDepth) return fail(start, "nesting deeper than " + std::to_string(limits_.maxDepth));
    Traits traits;
    if (!(h & 2)) {
      std::uint32_t idx = h >> 2;
      if (idx >= traits_.size())
        return fail(at, "traits reference " + std::to_string(idx) + " past the table (" +
                            std::to_string(traits_.size()) + ")");
      // A copy, because nested objects may add to traits_ and move its storage while the members
      // are being read.
      traits = traits_[idx];
    } else if (h & 4) {
      return fail(at, "externalizable objects are not supported");
    } else {
      traits.dynamic = (h & 8) != 0;
      std::uint32_t sealed = h >> 4;
      if (!readUtf8vr(traits.className)) return false;
      // Each name takes at least one byte, so this bounds the reservation that follows.
      if (sealed > remaining())
        return fail(at, "sealed member count " + std::to_string(sealed) + " beyond the data (" +
                            std::to_string(remaining()) + " bytes left)");
      traits.members.reserve(sealed);
      for (std::uint32_t i = 0; i < sealed; ++i) {
        std::string name;
        if (!readUtf8vr(name)) return false;
        traits.members.push_back(std::move(name));
      }
      // Registered before the member values are read, since objects among them may already refer
      // to these traits.
      traits_.push_back(traits);
    }
    Value obj = Value::object();
    obj.setClassName(traits.className);
    std::size_t slot = addComplex(obj, false);
    // Needed in addition to the earlier check: traits taken by reference can list many members
    // when little data is left. Each value needs at least one byte.
    if (traits.members.size() > remaining())
      return fail(pos_, "sealed members beyond the data");
    for (const auto& name : traits.members) {
      Value v;
      if (!readValue(v, depth + 1)) return false;
      obj.set(name, std::move(v));
    }
    if (traits.dynamic) {
      for (;;) {
        std::string key;
        if (!readUtf8vr(key)) return false;
        // An empty name ends the dynamic part, so such a member can only arrive as a sealed one.
        if (key.empty()) break;
        Value v;
        if (!readValue(v, depth + 1)) return false;
        obj.set(key, std::move(v));
      }
    }
    objects_[slot].complete = true;
    out = obj;
    return true;
  }

  std::span<const std::uint8_t> data_;
  ReadLimits limits_;
  std::size_t pos_ = 0;
  std::vector<std::string> strings_;
  std::vector<Complex> objects_;
  std::vector<Traits> traits_;
  // Only grows during a read; nothing is given back when a value is dropped.
  std::size_t materialized_ = 0;
  std::string error_;
  std::size_t errorOffset_ = 0;
};

// ------------------------------------------------------------------ writer

class Writer {
 public:
  // Appends to the caller's vector without clearing it, and the vector must outlive the writer.
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}

  void value(const Value& v) {
    switch (v.kind()) {
      case Kind::Undefined: out_.push_back(kUndefined); return;
      case Kind::Null: out_.push_back(kNull); return;
      case Kind::Bool: out_.push_back(v.asBool() ? kTrue : kFalse); return;
      case Kind::Int: {
        std::int32_t i = v.asInt();
        // Every 32-bit int fits a double exactly, so the fallback loses no digits, though the
        // number reads back as a double.
        if (i >= kIntMin && i <= kIntMax) {
          out_.push_back(kInteger);
          // The mask keeps the low 29 bits of the two's complement form: -1 becomes 0x1FFFFFFF,
          // written as four 0xFF bytes.
          u29(static_cast<std::uint32_t>(i) & 0x1FFFFFFFu);
        } else {
          out_.push_back(kDouble);
          dbl(i);
        }
        return;
      }
      case Kind::Double: out_.push_back(kDouble); dbl(v.asDouble()); return;
      case Kind::String: out_.push_back(kString); utf8vr(v.asString()); return;
      case Kind::Date:
        out_.push_back(kDate);
        ++objectCount_;  // a date takes a table slot; ours are written inline
        u29(1);
        dbl(v.asDateMs());
        return;
      case Kind::Bytes: {
        out_.push_back(kByteArray);
        if (ref(v.byteData())) return;
        const auto& d = *v.byteData();
        u29(static_cast<std::uint32_t>(d.size() << 1) | 1);
        out_.insert(out_.end(), d.begin(), d.end());
        return;
      }
      case Kind::Array: {
        out_.push_back(kArray);
        // Registers the array before its elements, matching the order in which the reader hands
        // out slots. It also ends the recursion for an array that contains itself: the inner
        // occurrence becomes a reference, which this reader then refuses as a cycle.
        if (ref(v.elements())) return;
        const auto& items = *v.elements();
        u29(static_cast<std::uint32_t>(items.size() << 1) | 1);
        out_.push_back(0x01);  // empty associative part
        for (const auto& e : items) value(e);
        return;
      }
      case Kind::Object: {
        out_.push_back(kObject);
        if (ref(v.entries())) return;
        const auto& entries = *v.entries();
        bool emptyKey = false;
        for (const auto& e : entries)
          if (e.first.empty()) emptyKey = true;
        if (emptyKey) {
          // A dynamic member cannot be named "" (it ends the list): write
          // every member as sealed in a traits entry of its own.
          ++traitsCount_;
          // 0x03 means inline object and inline traits, not dynamic. All names come first, then
          // all values in the same order.
          u29(static_cast<std::uint32_t>(entries.size() << 4) | 0x03);
          utf8vr(v.className());
          for (const auto& e : entries) utf8vr(e.first);
          for (const auto& e : entries) value(e.second);
          return;
        }
        // The class name is enough as a key, because the traits recorded here all have the same
        // form: dynamic, without sealed members. If the first class has index 0, its second object
        // starts with (0 << 2) | 1 = 1.
        auto it = traits_.find(v.className());
        if (it != traits_.end()) {
          u29((it->second << 2) | 0x01);
        } else {
          traits_.emplace(v.className(), traitsCount_++);
          u29(0x0B);  // inline traits, dynamic, no sealed members
          utf8vr(v.className());
        }
        for (const auto& e : entries) {
          utf8vr(e.first);
          value(e.second);
        }
        // The empty name that ends the member list.
        out_.push_back(0x01);
        return;
      }
    }
  }

 private:
  // Picks the shortest form. 300 needs two bytes: 300 >> 7 is 2, giving 0x82, and the low 7 bits
  // are 44, giving 0x2C; the reader computes 2 * 128 + 44.
  void u29(std::uint32_t v) {
    v &= 0x1FFFFFFFu;
    if (v < 0x80) {
      out_.push_back(static_cast<std::uint8_t>(v));
    } else if (v < 0x4000) {
      out_.push_back(static_cast<std::uint8_t>((v >> 7) | 0x80));
      out_.push_back(static_cast<std::uint8_t>(v & 0x7F));
    } else if (v < 0x200000) {
      out_.push_back(static_cast<std::uint8_t>((v >> 14) | 0x80));
      out_.push_back(static_cast<std::uint8_t>(((v >> 7) & 0x7F) | 0x80));
      out_.push_back(static_cast<std::uint8_t>(v & 0x7F));
    } else {
      // The last byte holds 8 bits rather than 7, hence shifts of 22, 15 and 8 instead of 21, 14
      // and 7.
      out_.push_back(static_cast<std::uint8_t>((v >> 22) | 0x80));
      out_.push_back(static_cast<std::uint8_t>(((v >> 15) & 0x7F) | 0x80));
      out_.push_back(static_cast<std::uint8_t>(((v >> 8) & 0x7F) | 0x80));
      out_.push_back(static_cast<std::uint8_t>(v & 0xFF));
    }
  }

  void dbl(double d) {
    auto bits = std::bit_cast<std::uint64_t>(d);
    for (int i = 7; i >= 0; --i) out_.push_back(static_cast<std::uint8_t>(bits >> (i * 8)));
  }

  void utf8vr(const std::string& s) {
    // 0x01 is an inline string of length 0, which is never given an index.
    if (s.empty()) {
      out_.push_back(0x01);
      return;
    }
    auto it = strings_.find(s);
    if (it != strings_.end()) {
      u29(it->second << 1);
      return;
    }
    strings_.emplace(s, stringCount_++);
    u29(static_cast<std::uint32_t>(s.size() << 1) | 1);
    out_.insert(out_.end(), s.begin(), s.end());
  }

  // Writes a reference when the record was written before; else registers it.
  bool ref(const void* record) {
    auto it = objects_.find(record);
    if (it != objects_.end()) {
      u29(it->second << 1);
      return true;
    }
    objects_.emplace(record, objectCount_++);
    return false;
  }

  std::vector<std::uint8_t>& out_;
  std::unordered_map<std::string, std::uint32_t> strings_;
  std::uint32_t stringCount_ = 0;
  std::unordered_map<const void*, std::uint32_t> objects_;
  // Kept apart from the size of objects_, because dates use up an index without being entered in
  // the map.
  std::uint32_t objectCount_ = 0;
  std::unordered_map<std::string, std::uint32_t> traits_;
  std::uint32_t traitsCount_ = 0;
};

}  // namespace

ReadResult read(std::span<const std::uint8_t> data, const ReadLimits& limits) {
  return Reader(data, limits).run();
}

void writeTo(const Value& value, std::vector<std::uint8_t>& out) { Writer(out).value(value); }

std::vector<std::uint8_t> write(const Value& value) {
  std::vector<std::uint8_t> out;
  writeTo(value, out);
  return out;
}

}  // namespace val::amf3
