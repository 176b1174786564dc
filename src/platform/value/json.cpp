/*
 * Converts Value trees to JSON and back, and holds the base64 codec that byte arrays pass through.
 * On the way out toJsonRec builds an ordered_json tree, which writeJson then dumps as text. On the
 * way in there are two paths: fromJsonRec walks a document that is already parsed, while parseJson
 * feeds the parser's events to Builder, which assembles the Value on a stack of open containers.
 * Both paths hand a finished object to fromMarker, so that marker objects turn back into the kinds
 * JSON lacks. parseJson owns the byte counter that CountingIterator advances and Builder reads
 * when it reports a fault.
 */
#include "platform/value/json.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <string_view>

namespace val {

namespace {

// The character at position n encodes the six-bit value n. The lambda in base64Decode is the
// inverse and has to stay in agreement.
const char* kB64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

template <typename J>
bool toJsonRec(const Value& v, J& out, int depth, int maxDepth, std::string& error) {
  // The root has depth 0 and scalars count as a level too: with maxDepth 1, [1] passes but [[1]]
  // fails at the inner number.
  if (depth > maxDepth) {
    error = "value nested deeper than " + std::to_string(maxDepth) + " levels (or a cycle)";
    out = nullptr;
    return false;
  }
  switch (v.kind()) {
    case Kind::Undefined: out = J::object(); out["__undefined"] = true; return true;
    case Kind::Null: out = nullptr; return true;
    case Kind::Bool: out = v.asBool(); return true;
    case Kind::Int: out = v.asInt(); return true;
    case Kind::Double: {
      double d = v.asDouble();
      if (std::isfinite(d)) {
        out = d;
      } else {
        // nlohmann's dump writes a non-finite number as null, which would lose it, so it travels
        // as text in a marker instead.
        out = J::object();
        out["__number"] = std::isnan(d) ? "NaN" : d > 0 ? "Infinity" : "-Infinity";
      }
      return true;
    }
    case Kind::String: out = v.asString(); return true;
    case Kind::Bytes: out = J::object(); out["__bytes"] = base64Encode(*v.byteData()); return true;
    case Kind::Date: {
      out = J::object();
      double ms = v.asDateMs();
      if (std::isfinite(ms)) out["__date"] = ms;
      else out["__date"] = nullptr;
      return true;
    }
    case Kind::Array: {
      out = J::array();
      bool ok = true;
      for (const auto& e : *v.elements()) {
        J child;
        ok = toJsonRec(e, child, depth + 1, maxDepth, error) && ok;
        // A child that failed is already null and is still stored, so the output keeps the path
        // down to it. Stopping right after matters for cycles: a record holding itself twice would
        // otherwise double the work at each level.
        out.push_back(std::move(child));
        if (!ok) return false;
      }
      return true;
    }
    case Kind::Object: {
      out = J::object();
      for (const auto& e : *v.entries()) {
        J child;
        bool ok = toJsonRec(e.second, child, depth + 1, maxDepth, error);
        out[e.first] = std::move(child);
        if (!ok) return false;
      }
      return true;
    }
  }
  return true;
}

// Turns a one-member marker object into its kind; false when it is not one.
bool fromMarker(const Value& obj, Value& out) {
  // entries() is null for a value that is not an object. out is written only on a match, so both
  // callers can keep their own object when this returns false. A known key with an unsuitable
  // value, such as {"__undefined": false} or {"__number": "5"}, stays an ordinary object.
  const auto* entries = obj.entries();
  if (!entries || entries->size() != 1) return false;
  const auto& [key, v] = entries->front();
  if (key == "__undefined" && v.isBool() && v.asBool()) {
    out = Value();
    return true;
  }
  if (key == "__number" && v.isString()) {
    const std::string& s = v.asString();
    if (s == "NaN") out = Value(std::numeric_limits<double>::quiet_NaN());
    else if (s == "Infinity") out = Value(std::numeric_limits<double>::infinity());
    else if (s == "-Infinity") out = Value(-std::numeric_limits<double>::infinity());
    else return false;
    return true;
  }
  if (key == "__bytes" && v.isString()) {
    std::vector<std::uint8_t> data;
    // Text that is not valid base64 leaves the object as it was read; the partly filled data is
    // dropped.
    if (!base64Decode(v.asString(), data)) return false;
    out = Value::bytes(std::move(data));
    return true;
  }
  if (key == "__date" && (v.isNumber() || v.isNull())) {
    // null is how toJsonRec writes an invalid date, so it becomes NaN again. asDouble also widens
    // an Int, which small millisecond counts arrive as.
    out = Value::date(v.isNull() ? std::numeric_limits<double>::quiet_NaN() : v.asDouble());
    return true;
  }
  return false;
}

template <typename J>
Value fromJsonRec(const J& j, int depth) {
  // Bounds the recursion. A part nested deeper is replaced by undefined and no error is reported,
  // unlike in parseJson.
  if (depth > 100000) return Value();
  // json and ordered_json share one value_t enum, so the same switch serves both instantiations.
  switch (j.type()) {
    case nlohmann::json::value_t::null: return Value(nullptr);
    case nlohmann::json::value_t::boolean: return Value(j.template get<bool>());
    case nlohmann::json::value_t::number_integer: return Value(j.template get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned: return Value(j.template get<std::uint64_t>());
    case nlohmann::json::value_t::number_float: return Value(j.template get<double>());
    case nlohmann::json::value_t::string: return Value(j.template get<std::string>());
    case nlohmann::json::value_t::array: {
      Value arr = Value::array();
      for (const auto& e : j) arr.push(fromJsonRec(e, depth + 1));
      return arr;
    }
    case nlohmann::json::value_t::object: {
      Value obj = Value::object();
      for (auto it = j.begin(); it != j.end(); ++it) obj.set(it.key(), fromJsonRec(it.value(), depth + 1));
      Value marked;
      if (fromMarker(obj, marked)) return marked;
      return obj;
    }
    // JSON text has no binary form; this case arises for documents built in code or read from one
    // of the library's binary formats.
    case nlohmann::json::value_t::binary: {
      const auto& b = j.get_binary();
      return Value::bytes(std::vector<std::uint8_t>(b.begin(), b.end()));
    }
    default: return Value();
  }
}

// What the parser says is wrong, without the input it quotes: its message
// ends the lexer's complaint with "; last read: '<the bytes read>'", and the
// bytes of a file must not travel into error texts and trace lines.
std::string syntaxFault(std::string_view what) {
  // For a message ending "while parsing value - invalid literal; last read: 'trx'", the first cut
  // removes everything through " - " and the second everything from "; last read", leaving
  // "invalid literal".
  if (auto dash = what.find(" - "); dash != std::string_view::npos) what.remove_prefix(dash + 3);
  if (auto quoted = what.find("; last read: '"); quoted != std::string_view::npos) what = what.substr(0, quoted);
  std::string kind(what);
  // Works whether char is signed or not: a byte of 0x80 or more is either negative, so below 0x20,
  // or above 0x7e.
  for (char& c : kind)
    if (c < 0x20 || c > 0x7e) c = '?';
  return kind;
}

// An iterator over the text that counts the bytes the parser has taken, so
// that a fault found in an event (which carries no position) has its offset.
struct CountingIterator {
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char* at;
  // Points at a counter outside the iterator because the parser takes iterators by value; copies
  // add to one total. The count is right only while a single copy walks the text.
  std::size_t* read;

  reference operator*() const { return *at; }
  CountingIterator& operator++() {
    ++at;
    ++*read;
    return *this;
  }
  // Advances through the prefix form, so the byte is counted exactly once.
  CountingIterator operator++(int) {
    CountingIterator was = *this;
    ++*this;
    return was;
  }
  bool operator==(const CountingIterator& o) const { return at == o.at; }
  bool operator!=(const CountingIterator& o) const { return at != o.at; }
};

// Builds a Value straight from the parser's events.
class Builder : public nlohmann::json_sax<nlohmann::json> {
 public:
  // `read` follows how far the parser has read (a CountingIterator's count).
  Builder(int maxDepth, const std::size_t& read) : maxDepth_(maxDepth), read_(read) {}

  // The result of a handler tells the parser whether to go on. Scalars end in add, which accepts
  // them; only open and parse_error stop the parse.
  bool null() override { return add(Value(nullptr)); }
  bool boolean(bool b) override { return add(Value(b)); }
  bool number_integer(number_integer_t n) override { return add(Value(n)); }
  bool number_unsigned(number_unsigned_t n) override { return add(Value(n)); }
  bool number_float(number_float_t d, const string_t&) override { return add(Value(d)); }
  bool string(string_t& s) override { return add(Value(std::move(s))); }
  bool binary(binary_t& b) override { return add(Value::bytes(std::vector<std::uint8_t>(b.begin(), b.end()))); }
  bool start_object(std::size_t) override { return open(Value::object()); }
  bool key(string_t& k) override {
    // The name waits in the frame until its value is complete, which may be many events later when
    // the value is itself a container.
    stack_.back().key = std::move(k);
    return true;
  }
  // A marker can be recognised only here, once the member count is final. The frame has to be
  // popped before add runs, since add attaches the value to whatever is then on top, the parent.
  bool end_object() override {
    Value v = std::move(stack_.back().container);
    stack_.pop_back();
    Value marked;
    if (fromMarker(v, marked)) v = std::move(marked);
    return add(std::move(v));
  }
  bool start_array(std::size_t) override { return open(Value::array()); }
  bool end_array() override {
    Value v = std::move(stack_.back().container);
    stack_.pop_back();
    return add(std::move(v));
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    // The parser counts characters from one, so byte offset 0 is reported as position 1. A
    // position of 0 is kept at 0 rather than wrapping round. An error already set is not
    // overwritten.
    if (error.empty()) fail(position ? position - 1 : 0, "syntax error: " + syntaxFault(ex.what()));
    return false;
  }

  Value result;
  std::string error;
  std::size_t offset = 0;

 private:
  void fail(std::size_t at, const std::string& kind) {
    offset = at;
    error = "json: " + kind + " at byte " + std::to_string(at);
  }

  // One container still being filled. key is the pending member name and stays empty for arrays.
  struct Frame {
    Value container;
    std::string key;
  };

  // The stack size is the number of containers already open. With maxDepth 2, [[1]] is accepted
  // and the third bracket of [[[ is refused; scalars do not count here, unlike in toJsonRec.
  bool open(Value container) {
    if (static_cast<int>(stack_.size()) >= maxDepth_) {
      // The lexer has just taken the bracket that opened this level.
      fail(read_ > 0 ? read_ - 1 : 0, "nested deeper than " + std::to_string(maxDepth_) + " levels");
      return false;
    }
    stack_.push_back({std::move(container), {}});
    return true;
  }

  // With nothing open, the value is the whole document. Otherwise it goes into the innermost
  // container; a repeated member name goes through set, so the later value takes over the earlier
  // one's place.
  bool add(Value v) {
    if (stack_.empty()) {
      result = std::move(v);
      return true;
    }
    Frame& top = stack_.back();
    if (top.container.isArray()) top.container.push(std::move(v));
    else top.container.set(top.key, std::move(v));
    return true;
  }

  int maxDepth_;
  // A reference, not a copy, so that open sees the count as it stands at the moment of the fault.
  const std::size_t& read_;
  std::vector<Frame> stack_;
};

}  // namespace

// Drops the error and returns what was built up to the point where the walk stopped.
nlohmann::ordered_json toJson(const Value& value, int maxDepth) {
  nlohmann::ordered_json out;
  std::string error;
  toJsonRec(value, out, 0, maxDepth, error);
  return out;
}

bool toJson(const Value& value, nlohmann::ordered_json& out, std::string& error, int maxDepth) {
  return toJsonRec(value, out, 0, maxDepth, error);
}

Value fromJson(const nlohmann::json& json) { return fromJsonRec(json, 0); }
Value fromJson(const nlohmann::ordered_json& json) { return fromJsonRec(json, 0); }

JsonParseResult parseJson(std::string_view text, int maxDepth) {
  std::size_t read = 0;
  Builder b(maxDepth, read);
  CountingIterator first{text.data(), &read}, last{text.data() + text.size(), &read};
  // The final true makes the parser insist on the end of the text, so "1 2" is an error and not
  // the value 1.
  bool ok = nlohmann::json::sax_parse(first, last, &b, nlohmann::json::input_format_t::json, true);
  JsonParseResult r;
  if (!ok) {
    r.error = b.error.empty() ? "json: parse stopped" : b.error;
    // A fault found at the end of the text can lie past the last byte; the offset is held to at
    // most text.size().
    r.offset = std::min(b.offset, text.size());
    return r;
  }
  r.value = std::move(b.result);
  return r;
}

bool writeJson(const Value& value, std::string& out, std::string& error, int indent, int maxDepth) {
  nlohmann::ordered_json j;
  if (!toJsonRec(value, j, 0, maxDepth, error)) return false;
  // Without the replace handler dump throws on invalid UTF-8. out is assigned only here, so a
  // value nested too deep leaves the caller's text untouched.
  out = j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
  return true;
}

std::string base64Encode(const std::vector<std::uint8_t>& data) {
  std::string out;
  // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((data.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap round for fewer than two bytes.
  for (; i + 2 < data.size(); i += 3) {
    std::uint32_t n = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    out += kB64[(n >> 18) & 63];
    out += kB64[(n >> 12) & 63];
    out += kB64[(n >> 6) & 63];
    out += kB64[n & 63];
  }
  // One byte left: 0x4D gives n = 0x4D0000, whose top two sextets are 19 and 16, so the result is
  // "TQ==".
  if (i + 1 == data.size()) {
    std::uint32_t n = data[i] << 16;
    out += kB64[(n >> 18) & 63];
    out += kB64[(n >> 12) & 63];
    out += "==";
  } else if (i + 2 == data.size()) {
    std::uint32_t n = (data[i] << 16) | (data[i + 1] << 8);
    out += kB64[(n >> 18) & 63];
    out += kB64[(n >> 12) & 63];
    out += kB64[(n >> 6) & 63];
    out += '=';
  }
  return out;
}

// Strict: the length must be a multiple of four, and blanks or line breaks are refused. Empty text
// is valid and gives no bytes. On failure out may hold the groups decoded so far.
bool base64Decode(std::string_view text, std::vector<std::uint8_t>& out) {
  out.clear();
  if (text.size() % 4 != 0) return false;
  auto val = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    int pad = 0;
    std::uint32_t n = 0;
    for (int k = 0; k < 4; ++k) {
      char c = text[i + k];
      // Padding counts only as the third or fourth character of the last group. It shifts in zero
      // bits, so the bytes keep their positions in n: "TQ==" gives n = 0x4D0000 and pad 2, and
      // only 0x4D is stored.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        ++pad;
        n <<= 6;
        continue;
      }
      // Nothing but padding may follow padding, which refuses "TQ=A".
      if (pad) return false;
      int d = val(c);
      if (d < 0) return false;
      n = (n << 6) | static_cast<std::uint32_t>(d);
    }
    out.push_back(static_cast<std::uint8_t>(n >> 16));
    if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
    if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
  }
  return true;
}

}  // namespace val
