#pragma once
// An immutable pair of an id and a callback. Nothing in the game makes one.
#include <functional>

namespace vostrelka {

class QVListener {
 public:
  QVListener(int id, std::function<void()> callback) : _callback(std::move(callback)), _id(id) {}
  int id() const { return _id; }
  const std::function<void()>& callback() const { return _callback; }

 private:
  std::function<void()> _callback;
  int _id;
};

}  // namespace vostrelka
