#pragma once
// The base of anything a tween can drive: numeric properties found by name.
//
// Subclasses expose their tweenable properties by overriding both functions
// and delegating to their base class for the names they do not know:
//
//   bool getTweenProperty(std::string_view n, double& out) override {
//     if (n == "glow") { out = glow_; return true; }
//     return Base::getTweenProperty(n, out);
//   }
//
// Liveness: every Tweenable owns a token that dies with it. A tween keeps only
// a weak reference to that token, so a tween whose target has been destroyed
// never touches it again (it skips the property reads and writes; see
// tween.h). A copy of a Tweenable gets a token of its own.
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace anim {

class Tweenable {
 public:
  Tweenable() : alive_(std::make_shared<char>(0)) {}
  Tweenable(const Tweenable&) : alive_(std::make_shared<char>(0)) {}
  Tweenable& operator=(const Tweenable&) { return *this; }  // keeps its own token
  virtual ~Tweenable() = default;

  // Reads the property `name` into `out`; false for a name this object does not have.
  virtual bool getTweenProperty(std::string_view name, double& out) {
    (void)name;
    (void)out;
    return false;
  }
  // Sets the property `name`; false for a name this object does not have.
  virtual bool setTweenProperty(std::string_view name, double value) {
    (void)name;
    (void)value;
    return false;
  }

  // The liveness token: expires when this object is destroyed.
  std::weak_ptr<const void> livenessToken() const { return alive_; }

 private:
  std::shared_ptr<const void> alive_;
};

// A tweenable holding one number, the property "value".
class TweenableValue : public Tweenable {
 public:
  double value = 0;

  TweenableValue() = default;
  explicit TweenableValue(double v) : value(v) {}

  bool getTweenProperty(std::string_view name, double& out) override {
    if (name == "value") {
      out = value;
      return true;
    }
    return Tweenable::getTweenProperty(name, out);
  }
  bool setTweenProperty(std::string_view name, double v) override {
    if (name == "value") {
      value = v;
      return true;
    }
    return Tweenable::setTweenProperty(name, v);
  }
};

// A tweenable with a set of named numbers declared with set(); names that
// were never set are unknown to tweens.
class TweenableProperties : public Tweenable {
 public:
  void set(const std::string& name, double v) { values_[name] = v; }
  // The value of `name`, or `fallback` when it has none.
  double get(std::string_view name, double fallback = 0) const {
    auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
  }
  bool has(std::string_view name) const { return values_.find(name) != values_.end(); }

  bool getTweenProperty(std::string_view name, double& out) override {
    auto it = values_.find(name);
    if (it == values_.end()) return Tweenable::getTweenProperty(name, out);
    out = it->second;
    return true;
  }
  bool setTweenProperty(std::string_view name, double v) override {
    auto it = values_.find(name);
    if (it == values_.end()) return Tweenable::setTweenProperty(name, v);
    it->second = v;
    return true;
  }

 private:
  std::map<std::string, double, std::less<>> values_;
};

}  // namespace anim
