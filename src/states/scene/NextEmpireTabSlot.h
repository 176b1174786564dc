#pragma once
// The place of the empire summary's next-empire tab until the real tab
// stands: a small card hanging left of and above its origin with a padlock
// (or the unlocked badge), a star and the stars the next empire needs. It
// answers what the summary asks of its tab: toUnlock() and dispose().
#include <memory>
#include <string>

#include "platform/display/image.h"
#include "platform/display/sprite.h"

namespace vostrelka {

class NextEmpireTabSlot : public disp::Sprite {
 public:
  NextEmpireTabSlot(const std::string& empireID, bool locked, int starsNeeded, bool animation);
  static std::shared_ptr<NextEmpireTabSlot> create(const std::string& empireID, bool locked, int starsNeeded,
                                                   bool animation) {
    return std::make_shared<NextEmpireTabSlot>(empireID, locked, starsNeeded, animation);
  }

  // Shows the next empire as unlocked.
  void toUnlock(bool animation);
  bool showsLocked() const { return lock_ && lock_->visible(); }
  int unlockCalls() const { return unlockCalls_; }

 private:
  disp::ImagePtr lock_, unlocked_;
  int unlockCalls_ = 0;
};

using NextEmpireTabSlotPtr = std::shared_ptr<NextEmpireTabSlot>;

}  // namespace vostrelka
