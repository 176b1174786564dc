/*
 * Builds the layered world map for one empire and drives its entrance, looping pulse and exit as
 * tweens on the dialog's own juggler. The constructor lays the pieces out at their resting places,
 * records where the map container belongs, then moves everything off screen; the next frame slides
 * it in. The pointer's reveal ends the entrance, which starts the pulse and reports to the owner.
 * The flags for showing and leaving let an exit stop the pulse loop, or cancel an entrance that
 * has not begun.
 */
#include "ui/modal/MapModal.h"

#include <cmath>

#include "core/Config.h"
#include "core/SoundSeam.h"
#include "platform/display/quad.h"
#include "platform/runtime/trace.h"
#include "ui/AtlasTexture.h"
#include "utils/PositionHelper.h"

namespace vostrelka {

namespace {

constexpr const char* WHO = "MapModal";
const std::string ATLAS = "ui";

TweeningImagePtr picture(const std::string& name) { return TweeningImage::create(atlasTexture(ATLAS, name, WHO)); }

// Halves go up, also below zero: -2.5 gives -2, where std::round would give -3.
double rounded(double v) { return std::floor(v + 0.5); }

}  // namespace

const std::map<std::string, MapModal::EmpirePlace>& MapModal::places() {
  // India's pointer starts where Egypt's does; its picture is drawn long
  // enough to reach India.
  static const std::map<std::string, EmpirePlace> table = {
      {"egypt", {{610, 208}, {478, 208}, "left"}}, {"rome", {{579, 179}, {408, 172}, "left"}},
      {"maya", {{255, 233}, {262, 228}, "right"}}, {"china", {{787, 184}, {475, 185}, "left"}},
      {"india", {{708, 220}, {478, 208}, "left"}},
  };
  return table;
}

MapModal::MapModal(const std::string& empire, Callback callback_) : callback(std::move(callback_)) {
  const double stageW = Config::stageWidth, stageH = Config::stageHeight;
  _empireID = empire;
  // An unknown id only skips the positioning further down: the highlight, rings and pointer then
  // stay at the container's origin.
  auto place = places().find(empire);
  if (place == places().end()) rt::tracef("[MapModal] no place on the map for empire \"", empire, "\"");

  // Backdrop and map.
  _bg = disp::Quad::create(std::ceil(stageW), std::ceil(stageH) + 5, 0x000000);
  _bg->setAlpha(1);
  addChild(_bg);
  _mapContainer = TweeningSprite::create();
  addChild(_mapContainer);
  _map = picture("map/common/map_book");
  _mapContainer->addChild(_map);
  disp::Rectangle stage(0, 0, stageW, stageH);
  PositionHelper::align(_mapContainer, 0, 0, 0, 0, &stage);

  // Halos above and below, each overlapping the map by 50 points; stretched
  // to fill a tall screen.
  _haloTop = picture("map/common/halo_top");
  // The strip left above or below a centred map, plus the 50 points of overlap. With a stage of
  // 640 and a map of 540 this is 100; a halo 80 high is then scaled by 1.25. A halo already tall
  // enough keeps scale 1, and an empty one avoids the division by zero.
  double gap = (stageH - _map->height() + 100) / 2;
  double haloHeight = _haloTop->height();
  _haloTop->setScaleY(gap < haloHeight || !(haloHeight > 0) ? 1 : gap / haloHeight);
  _haloTop->setY(rounded(_map->y() - _haloTop->height() + 50));
  _mapContainer->addChildAt(_haloTop, 0);
  _haloBottom = picture("map/common/halo_top");
  // The negative scale mirrors the picture upwards from its y, so y is its lower edge. Adding the
  // full height less 50 puts the upper edge 50 points inside the map.
  _haloBottom->setScaleY(-_haloTop->scaleY());
  _haloBottom->setY(rounded(_map->y() + _map->height() + _haloBottom->height() - 50));
  _mapContainer->addChildAt(_haloBottom, 0);
  // Recorded before resetScene() moves the container below the stage; transitionIn() tweens back
  // to destY.
  _mapContainer->destX = static_cast<int>(_mapContainer->x());
  _mapContainer->destY = static_cast<int>(_mapContainer->y());

  // The empire's pieces.
  _pulse1 = picture("map/common/pulse_location");
  _pulse2 = picture("map/common/pulse_location");
  _mapEmpire = picture("map/" + empire + "/map");
  _mapPointer = TweeningSprite::create();
  _mapPointer->addChild(picture("map/" + empire + "/pointer"));
  _txt_Empire = picture("map/" + empire + "/txt");
  rings_ = TweeningSprite::create();
  rings_->addChild(_pulse1);
  rings_->addChild(_pulse2);
  // Centred pivots make the rings grow from the middle of the region and let one region point
  // place both highlight and rings.
  _pulse1->alignPivot();
  _pulse2->alignPivot();
  rings_->alignPivot();
  _mapEmpire->alignPivot();
  _mapContainer->addChild(_mapEmpire);
  _mapContainer->addChild(_mapPointer);
  _mapContainer->addChild(_txt_Empire);
  _mapContainer->addChild(rings_);
  // Measured before the pieces move: the centred highlight and rings at the
  // origin count towards the width.
  _txt_Empire->setX(rounded((_mapContainer->width() - _txt_Empire->width()) / 2) - 38);
  _txt_Empire->setY(282);
  if (place != places().end()) {
    rings_->setPosition(place->second.region.x, place->second.region.y);
    _mapEmpire->setPosition(place->second.region.x, place->second.region.y);
    _mapPointer->setPosition(place->second.pointer.x, place->second.pointer.y);
  }
  _mapPointer->setClipRect(disp::Rectangle(0, 0, _mapPointer->width(), _mapPointer->height()));
  _pulse2->setAlpha(0);
  _pulse1->setAlpha(0);
  _mapEmpire->setAlpha(0);

  // Must come last: it runs resetScene() at once, which needs the finished backdrop and container.
  sceneResuming(true);
}

void MapModal::resetScene() {
  ModalDialog::resetScene();
  _bg->setY(-rounded(_bg->height()));
  _mapContainer->setY(Config::stageHeight);
}

void MapModal::transitionIn() {
  if (leaving_) return;  // asked to leave before its first frame
  _showing = true;
  _juggler->tween(_bg, 0.7, {.to = {{"y", 0}}, .transitionFunc = ANIMATION_IN_TYPE});
  _juggler->tween(_mapContainer, ANIMATION_IN_TIME,
                  {.to = {{"y", static_cast<double>(_mapContainer->destY)}},
                   .transitionFunc = ANIMATION_IN_TYPE,
                   .delay = 0.1});
  auto place = places().find(_empireID);
  bool fromLeft = place == places().end() || place->second.from == "left";
  const auto& clip = _mapPointer->clipRect();
  // Shifts the clip window a full width aside, so nothing of the pointer shows at first. For a
  // width of 100 and "left" it covers -100 to 0, and sliding to 0 uncovers the pointer from its
  // left edge.
  double w = clip->width;
  clip->x = fromLeft ? -w : w;
  _juggler->tween(clip, ANIMATION_IN_TIME,
                  {.to = {{"x", 0}},
                   .transitionFunc = ANIMATION_OUT_TYPE,
                   .delay = 0.12,
                   .onComplete = [this] { onTransitionInComplete(); }});
  SoundSeam::playSFX("black_overlay", 1, 0);
}

// The callback is moved out and cleared before it runs, so if it calls transitionOut() no entrance
// counts as pending.
void MapModal::onTransitionInComplete() {
  animatePulse();
  if (callback) {
    auto fn = std::move(callback);
    callback = {};
    fn();
  }
}

// Restarts itself until _showing is false. The first ring runs 2.3 s and the second waits 0.3 s,
// then runs 2 s, so both have finished when the second one's completion resets them.
void MapModal::animatePulse() {
  if (!_showing) return;
  if (_mapEmpire->alpha() < 1)
    _juggler->tween(_mapEmpire, 0.5, {.to = {{"alpha", 1}}, .transitionFunc = ANIMATION_IN_TYPE});
  for (auto& ring : {_pulse1, _pulse2}) {
    ring->setAlpha(1);
    ring->setScaleX(0.05);
    ring->setScaleY(0.05);
  }
  _juggler->tween(_pulse1, _pulseDelay + 2.0,
                  {.to = {{"scaleX", 1}, {"scaleY", 1}, {"alpha", 0}}, .transitionFunc = ANIMATION_IN_TYPE});
  _juggler->tween(_pulse2, 2.0,
                  {.to = {{"scaleX", 1}, {"scaleY", 1}, {"alpha", 0}},
                   .transitionFunc = ANIMATION_IN_TYPE,
                   .delay = _pulseDelay,
                   .onComplete = [this] { animatePulse(); }});
}

void MapModal::transitionOut(Callback callback_) {
  if (callback) {
    // Its entrance would otherwise call back after the exit has begun.
    rt::tracef("[MapModal] ", _empireID, " leaves before its entrance ended");
    callback = {};
  }
  exitCallback_ = std::move(callback_);
  leaving_ = true;
  _showing = false;
  _juggler->tween(_mapContainer, ANIMATION_OUT_TIME,
                  {.to = {{"y", static_cast<double>(Config::stageHeight)}},
                   .transitionFunc = ANIMATION_OUT_TYPE,
                   .delay = 0.22});
  // This tween, not the map's longer one, reports the end of the exit.
  _juggler->tween(_bg, ANIMATION_OUT_TIME,
                  {.to = {{"y", -std::floor(_bg->height() - 5)}},
                   .transitionFunc = ANIMATION_OUT_TYPE,
                   .delay = 0.16,
                   .onComplete = [this] { onTransitionOutComplete(); }});
  // Scheduled on the dialog's juggler, so removal within 0.2 s also cancels the sound.
  _juggler->delayCall([] { SoundSeam::playSFX("black_overlay_close"); }, 0.2);
}

// Does not call the base step, so the modal stays in its parent until the owner removes it. The
// local copy keeps the function alive even if it destroys the modal, and no member is touched
// afterwards.
void MapModal::onTransitionOutComplete() {
  if (!exitCallback_) return;
  auto fn = std::move(exitCallback_);
  exitCallback_ = {};
  fn();
}

}  // namespace vostrelka
