#pragma once
// The screen curtain that every change of screen happens behind. One lives
// for the program's life on Layers::uiCurtains (made by the state machine).
//
//   closeCurtains(cb, empire)  fades the black curtain in (0.3 s); with an
//       empire, that empire's map (MapModal) comes up on it and the closing
//       ends when the map's entrance does (0.62 s after the next frame).
//       Then areOpen() turns false and cb runs once.
//   showLoader(cb, args...)    fades the loading indicator in (0.2 s): the
//       animated word (LoadingAnim), or the label under the map while a map
//       is shown; cb(args...) runs on the frame after.
//   hideLoader(cb, args...)    fades it out the same way.
//   openCurtains(cb)           fades the curtain out (0.3 s; with a map
//       after 0.3 s, while the map leaves, and the opening ends when the
//       map's exit does, 0.46 s). Then areOpen() turns true and cb runs once.
//
// showLoader while the indicator is up, and hideLoader while it is down,
// call their callback at once, in the same call. There is one slot for the
// close/open callback and one for the loader's: a second call before the
// first has called back replaces its callback, and a completion of the
// replaced step does nothing. An unknown empire, or the map's pictures not
// loaded yet, gives a trace line and the plain curtain. While visible, the
// curtain covers the screen and takes every touch. A closing during an
// opening starts from where the fade is (the leaving map goes at once).
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "platform/anim/animatable.h"
#include "platform/display/image.h"
#include "platform/display/sprite.h"

namespace vostrelka {

class LoadingAnim;
class MapModal;

class Curtains : public disp::Sprite, public anim::IAnimatable {
 public:
  using Callback = std::function<void()>;
  static constexpr double CURTAIN_TIME = 0.3;
  static constexpr double LOADER_TIME = 0.2;
  static constexpr double MAP_OPEN_DELAY = 0.3;  // the fade waits while the map leaves
  static constexpr double LABEL_OFFSET_Y = 115;  // the label under the map, from the stage's centre

  static std::shared_ptr<Curtains> create() { return std::make_shared<Curtains>(); }
  Curtains();
  ~Curtains() override;

  // Registered with the main juggler while the indicator is up; it has
  // nothing to do per frame.
  void advanceTime(double) override {}

  bool areOpen() const { return areOpen_; }
  // An opening is under way (the curtain still covers part of the screen).
  bool opening() const { return opening_; }
  bool loading() const { return loading_; }

  void closeCurtains(Callback callback = {}, const std::string& empireID = "");
  void openCurtains(Callback callback = {});
  void showLoader(Callback callback = {});
  void hideLoader(Callback callback = {});
  // The callback is called with the rest arguments.
  template <typename F, typename... Args>
    requires(sizeof...(Args) > 0)
  void showLoader(F callback, Args... rest) {
    showLoader(bind(std::move(callback), std::move(rest)...));
  }
  template <typename F, typename... Args>
    requires(sizeof...(Args) > 0)
  void hideLoader(F callback, Args... rest) {
    hideLoader(bind(std::move(callback), std::move(rest)...));
  }

  // ---- read access (the state machine's tests and the screenshots)
  const disp::SpritePtr& curtain() const { return curtain_; }
  const std::shared_ptr<MapModal>& map() const { return _map; }
  // The empire of the map shown ("" for none).
  std::string mapEmpire() const;
  bool loaderShown() const { return loading_; }
  const std::shared_ptr<LoadingAnim>& loadingTextImage() const { return loadingTextImage_; }
  const disp::ImagePtr& loadingTextMapImage() const { return loadingTextMapImage_; }

  void dispose() override;

 private:
  template <typename F, typename... Args>
  static Callback bind(F f, Args... rest) {
    return [f = std::move(f), args = std::make_tuple(std::move(rest)...)]() mutable { std::apply(f, args); };
  }
  void onClosed(std::uint64_t phase);
  void onOpened(std::uint64_t phase);
  void onLoaderDisplayed(std::uint64_t phase);
  void onLoaderHidden(std::uint64_t phase);
  void fade(const disp::DisplayObjectPtr& piece, double alpha, double time, double delay, Callback onComplete);
  void dropMap();
  std::weak_ptr<Curtains> weakSelf();

  bool loading_ = false;
  bool areOpen_ = true;
  bool opening_ = false;
  Callback callback_;         // closeCurtains / openCurtains
  Callback currentCallback_;  // showLoader / hideLoader
  disp::SpritePtr curtain_;
  disp::ImagePtr loadingTextMapImage_;
  std::shared_ptr<LoadingAnim> loadingTextImage_;
  std::shared_ptr<MapModal> _map;
  std::uint64_t phase_ = 0;        // counts the closings and openings
  std::uint64_t loaderPhase_ = 0;  // counts the shows and hides
};

}  // namespace vostrelka
