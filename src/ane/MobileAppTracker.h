#pragma once
// STAND-IN: the install-attribution extension with no native side. It
// records the calls it gets (names only; the advertiser id and conversion
// key are kept in memory for the session and never traced or written).
#include <memory>
#include <string>
#include <vector>

namespace vostrelka {

class MobileAppTracker {
 public:
  static std::shared_ptr<MobileAppTracker> instance();

  void init(const std::string& advertiserId, const std::string& conversionKey);
  void setAppleAdvertisingIdentifier(const std::string& identifier, bool trackingEnabled);
  void measureSession();

  // The calls in order ("init", "setAppleAdvertisingIdentifier", "measureSession").
  const std::vector<std::string>& calls() const { return calls_; }
  // Whether init got exactly these settings (tests compare without reading them).
  bool initialisedWith(const std::string& advertiserId, const std::string& conversionKey) const;
  const std::string& appleAdvertisingIdentifier() const { return identifier_; }
  bool advertisingTrackingEnabled() const { return trackingEnabled_; }

  // Drops the shared instance (tests).
  static void reset();

 private:
  std::vector<std::string> calls_;
  std::string advertiserId_, conversionKey_, identifier_;
  bool trackingEnabled_ = false;
};

}  // namespace vostrelka
