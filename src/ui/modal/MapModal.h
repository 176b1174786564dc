#pragma once
// The map loading screen of the closed curtain: a black backdrop drops from
// the top, the book-style world map rises from the bottom, the empire's
// region lights up, a pointer slides out beside it (revealed through its
// clip rectangle), and two rings pulse over the region until the curtain
// opens. No buttons: it reports to callbacks instead of routing.
//
// Timings from the frame after construction: the entrance ends at 0.62 s
// (the pointer's reveal) and calls the constructor's callback once; from
// transitionOut(callback) the exit calls its callback at 0.46 s (the
// backdrop's), while the map's own slide still runs until 0.52 s; the
// owner removes and disposes of the modal then, which stops everything.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/utils/TweeningImage.h"
#include "game/utils/TweeningSprite.h"
#include "platform/display/geom.h"
#include "ui/modal/ModalDialog.h"

namespace vostrelka {

class MapModal : public ModalDialog {
 public:
  using Callback = std::function<void()>;

  static constexpr double ANIMATION_IN_TIME = 0.5;
  static constexpr double ANIMATION_OUT_TIME = 0.3;

  // Map coordinates (origin at the map picture's top-left corner).
  struct EmpirePlace {
    disp::Point region;   // centre of the highlight and of the rings
    disp::Point pointer;  // top-left of the pointer
    std::string from;     // side the pointer is revealed from: "left" or "right"
  };
  // The five empires; another id has no place on the map.
  static const std::map<std::string, EmpirePlace>& places();
  static bool knows(const std::string& empire) { return places().count(empire) != 0; }

  // An id outside places() gives a trace line and a map without a place.
  MapModal(const std::string& empire, Callback callback);

  void resetScene() override;
  void transitionIn() override;
  // The lifecycle's step exists and does nothing: the entrance ends in
  // onTransitionInComplete.
  void onTransitonInComplete() override {}
  void onTransitionInComplete();
  void animatePulse();
  // Leaves and calls `callback` once the exit has run. Called before the
  // entrance has ended, it traces it and the entrance never calls back.
  void transitionOut(Callback callback);
  void onTransitionOutComplete() override;

  // ---- read access (the curtain and tests)
  const std::string& empireID() const { return _empireID; }
  bool showing() const { return _showing; }
  const TweeningSpritePtr& mapContainer() const { return _mapContainer; }
  const TweeningImagePtr& mapPicture() const { return _map; }
  const TweeningImagePtr& haloTop() const { return _haloTop; }
  const TweeningImagePtr& haloBottom() const { return _haloBottom; }
  const TweeningImagePtr& empireName() const { return _txt_Empire; }
  const TweeningImagePtr& empireRegion() const { return _mapEmpire; }
  const TweeningSpritePtr& pointer() const { return _mapPointer; }
  const TweeningImagePtr& pulse1() const { return _pulse1; }
  const TweeningImagePtr& pulse2() const { return _pulse2; }
  const TweeningSpritePtr& rings() const { return rings_; }

 private:
  using ModalDialog::transitionOut;

  TweeningSpritePtr _mapContainer;
  TweeningImagePtr _map, _haloTop, _haloBottom, _txt_Empire, _mapEmpire;
  TweeningSpritePtr _mapPointer;
  TweeningImagePtr _pulse1, _pulse2;
  TweeningSpritePtr rings_;
  std::string _empireID;
  double _pulseDelay = 0.3;
  bool _showing = false;
  bool leaving_ = false;
  // The entrance's and the exit's callbacks, each called once.
  Callback callback;
  Callback exitCallback_;
};

}  // namespace vostrelka
