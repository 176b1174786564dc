#pragma once
// STAND-IN: the screen-transition curtain as the state machine times it: a
// black full-stage quad that fades in and out over 0.3 s, a loading
// indicator that fades over 0.2 s, and a plain map card with the empire's
// name in place of the loading map. Starts open.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/quad.h"
#include "platform/display/sprite.h"

namespace vostrelka {

class Curtains : public disp::Sprite {
 public:
  using Callback = std::function<void()>;
  static constexpr double CURTAIN_TIME = 0.3;
  static constexpr double LOADER_TIME = 0.2;

  static std::shared_ptr<Curtains> create();
  Curtains();

  // True from construction; false once a closing has completed (just before
  // its callback), true again once an opening has completed.
  bool areOpen() const { return areOpen_; }
  // Covers the screen (over the empire's map when one is given), then calls back.
  void closeCurtains(Callback callback = {}, const std::string& empireID = "");
  // The map leaves, the curtain fades out, then calls back.
  void openCurtains(Callback callback = {});
  // Fades the loading indicator in and starts it; calls back on the next frame.
  void showLoader(Callback callback = {});
  // Fades the loading indicator out and stops it; calls back on the next frame.
  void hideLoader(Callback callback = {});

  // What is shown (tests).
  const std::string& mapEmpire() const { return mapEmpire_; }
  bool loaderShown() const { return loaderShown_; }
  const std::shared_ptr<disp::Quad>& curtain() const { return curtain_; }

  void dispose() override;

 private:
  std::shared_ptr<disp::Quad> curtain_;
  std::shared_ptr<disp::Sprite> loader_, spinner_, map_;
  disp::DisplayObjectPtr caption_;
  std::string mapEmpire_;
  std::vector<Callback> pendingOpen_;
  bool areOpen_ = true;
  bool loaderShown_ = false;
  std::uint64_t spin_ = 0;
};

}  // namespace vostrelka
