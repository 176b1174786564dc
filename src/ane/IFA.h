#pragma once
// STAND-IN: the advertising-identifier reader with no native side: a fixed
// all-zero identifier and ad tracking off. It counts the calls it gets.
#include <memory>
#include <string>
#include <vector>

namespace vostrelka {

class IFA {
 public:
  static std::shared_ptr<IFA> instance();

  std::string getAppleAdvertisingIdentifier();
  bool isAdvertisingTrackingEnabled();

  const std::vector<std::string>& calls() const { return calls_; }
  static void reset();

 private:
  std::vector<std::string> calls_;
};

}  // namespace vostrelka
