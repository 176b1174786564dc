/*
 * Shows a promotion over the dimmed stage: a large splash picture that acts as a link, and a close
 * button. The constructor places the pieces where they rest, resetScene() moves them off the
 * stage, and transitionIn() brings them back. There are two ways out: the close button or the back
 * key leaves with the departure animation, while following the link removes the dialog at once.
 */
#include "ui/modal/CrossPromo.h"

#include <cmath>
#include <pugixml.hpp>

#include "assets/Assets.h"
#include "core/Config.h"
#include "core/SoundSeam.h"
#include "managers/Tracking.h"
#include "platform/display/image.h"
#include "platform/runtime/trace.h"
#include "ui/AtlasTexture.h"
#include "utils/NavigateToURL.h"
#include "utils/PositionHelper.h"

namespace vostrelka {

namespace {
// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
double nearest(double v) { return std::floor(v + 0.5); }
}  // namespace

// Follows the root element's moreapps, app and store elements to the link attribute, taking the
// first match at each level. Null nodes in pugixml can be chained, so a missing element gives an
// empty string just as empty or unreadable data does.
std::string CrossPromo::readStoreLink(std::span<const std::uint8_t> apps, const std::string& store) {
  pugi::xml_document doc;
  if (apps.empty() || !doc.load_buffer(apps.data(), apps.size())) return {};
  return doc.document_element().child("moreapps").child("app").child(store.c_str()).attribute("link").value();
}

CrossPromo::CrossPromo() {
  setName("crossPromo");
  // The promoted app's address in this build's store.
  if (Assets::ByteArray apps = Assets::getBinary("apps")) {
    storeLink_ = readStoreLink(*apps, Config::store);
  } else {
    rt::trace("[CrossPromo] the store links \"apps\" are not loaded");
  }
  if (storeLink_.empty()) rt::tracef("[CrossPromo] no promoted app address for \"", Config::store, "\"");

  // Rounded up so that a fractional stage size leaves no uncovered edge; a stage 767.4 high gets a
  // quad of 773.
  bgQuad_ = disp::Quad::create(std::ceil(Config::stageWidth), std::ceil(Config::stageHeight) + 5, 0x000000);
  bgQuad_->setAlpha(0.8);
  _bg = bgQuad_;
  addChild(bgQuad_);

  _splash = disp::Button::create(atlasTexture("ui_home", "crosspromo_splash", "CrossPromo"), "");
  _splash->setScaleWhenDown(1);
  _splash->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { onLink(); });
  // The pivot is the splash's centre, so it turns about its middle and its x and y name the
  // centre. It is measured before the badge is added, so the badge has no influence on it.
  _splash->setPivotX(_splash->width() / 2);
  _splash->setPivotY(_splash->height() / 2);
  addChild(_splash);
  _splash->setX(Config::stageWidth / 2.0);
  _splash->setY(Config::stageHeight / 2.0);
  if (Config::store == Config::STORE_APPLE) {
    badge_ = disp::Image::create(atlasTexture("ui_home", "crosspromo_splash_appstore", "CrossPromo"));
    _splash->addChild(badge_);
  }

  _btn_close = std::make_shared<SimpleTextureButton>(atlasTexture("ui", "menus/icon_x_red", "CrossPromo"), nullptr, 1);
  const double w = _btn_close->width(), h = _btn_close->height();
  _btn_close->setPivotX(w / 2);
  _btn_close->setPivotY(h / 2);
  _btn_close->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { onClose(); });
  answerBackKey([this] { onClose(); });
  _btn_close->addEventListener("onout", [this](disp::Event& e) { onOut(e); });
  addChild(_btn_close);
  PositionHelper::align(_btn_close, -1, -1, nearest(w / 2) + 20, nearest(h / 2) + 20);
  // The resting place, cut to whole points. It has to be noted before resetScene() moves the
  // button, because transitionIn() brings it back to destY.
  _btn_close->destX = static_cast<int>(_btn_close->x());
  _btn_close->destY = static_cast<int>(_btn_close->y());

  // An invisible quad three times the button's width and height, centred on it, to widen the area
  // that takes touches. It uses the w and h measured before this child was added.
  auto area = disp::Quad::create(w * 3, h * 3, 0xffffff);
  area->setAlpha(0);
  disp::Rectangle box(0, 0, w, h);
  PositionHelper::align(area, 0, 0, 0, 0, &box);
  _btn_close->addChild(area);

  // Called once all the pieces and the button's resting place exist, since resetScene() and
  // transitionIn() use them without checking.
  sceneResuming(true);
  if (Tracking::tracker) Tracking::tracker->logEvent("Modal tarnwickRovers");
}

void CrossPromo::resetScene() {
  ModalDialog::resetScene();
  const double H = nearest(Config::stageHeight);
  // A full height below the stage is enough, as the pivot is at the centre: the button's top edge
  // starts about half a height under the lower edge.
  _btn_close->setY(H + std::ceil(_btn_close->height()));
  _splash->setY(H + std::ceil(_splash->height()));
  _splash->setRotation(0.5);
  bgQuad_->setY(-nearest(bgQuad_->height()));
}

void CrossPromo::transitionIn() {
  SoundSeam::playSFX("black_overlay", 1, 0);
  deactivateButtons();
  _juggler->tween(*bgQuad_, 0.7, {.to = {{"y", 0}}, .transitionFunc = ANIMATION_IN_TYPE});
  _juggler->tween(*_splash, 0.5,
                  {.to = {{"y", Config::stageHeight / 2.0}, {"rotation", -0.05}},
                   .transitionFunc = ANIMATION_IN_TYPE,
                   .delay = 0.12});
  // The arrival counts as complete when this tween ends at 0.5 s, although the splash moves until
  // 0.62 s and the backdrop until 0.7 s.
  _juggler->tween(*_btn_close, 0.5,
                  {.to = {{"y", static_cast<double>(_btn_close->destY)}},
                   .transitionFunc = ANIMATION_IN_TYPE,
                   .onComplete = [this] { onTransitonInComplete(); }});
}

void CrossPromo::activateButtons() { _btn_close->setEnabled(true); }
void CrossPromo::deactivateButtons() { _btn_close->setEnabled(false); }

void CrossPromo::onOut(disp::Event& e) {
  // The pointer form of any_cast gives null for a payload of another type instead of throwing, so
  // such an event is ignored.
  auto button = e.payload.has_value() ? std::any_cast<std::shared_ptr<SimpleTextureButton>>(&e.payload) : nullptr;
  if (!button || !*button) return;
  _juggler->tween(**button, 0.3, {.to = {{"scaleX", 1}, {"scaleY", 1}}, .transitionFunc = ANIMATION_IN_TYPE});
}

void CrossPromo::onLink() {
  if (Config::store == Config::STORE_APPLE) return;
  navigateToURL(storeLink_, "CrossPromo");
  SoundSeam::playSFX("button");
  stopAnsweringBackKey();
  // Gone at once, without the departure.
  auto keep = sharedSelf();
  // The parent may hold the last reference, so the one taken above keeps the dialog alive to the
  // end of the method. A dialog without a parent has already been removed.
  if (parent()) removeFromParent(true);
}

void CrossPromo::onClose() {
  // One departure, however often the button or the key is pressed.
  if (!exitTo().empty()) return;
  // The test above relies on the route being recorded here.
  leaveTo("close");
  stopAnsweringBackKey();
}

void CrossPromo::transitionOut() {
  const double delayAmount = 0.2, destY = nearest(Config::stageHeight) + 20;
  // The closure captures nothing, so it does not depend on the dialog still existing when the
  // sound is due.
  _juggler->delayCall([] { SoundSeam::playSFX("black_overlay_close", 1, 0); }, 0.5);
  deactivateButtons();
  _juggler->tween(*_btn_close, 0.5, {.to = {{"y", destY}}, .transitionFunc = ANIMATION_OUT_TYPE, .delay = delayAmount * 0.4});
  // The splash goes twice as far as the button, because its centre must pass the lower edge by
  // more than half its height. On a stage 768 high the targets are 1576 and 788.
  _juggler->tween(*_splash, 0.5,
                  {.to = {{"y", 2 * destY}, {"rotation", 0.3}}, .transitionFunc = ANIMATION_OUT_TYPE, .delay = delayAmount * 0.3});
  // Carries the completion callback because no piece finishes later: it starts at 0.08 s and ends
  // at 0.58 s like the button, while the splash is done at 0.56 s.
  _juggler->tween(*bgQuad_, 0.5,
                  {.to = {{"y", -std::floor(bgQuad_->height() - 5)}},
                   .transitionFunc = ANIMATION_OUT_TYPE,
                   .delay = delayAmount * 0.4,
                   .onComplete = [this] { onTransitionOutComplete(); }});
}

void CrossPromo::onTransitionOutComplete() {
  // Removed (and disposed) in any case; a dialog already gone stays gone.
  ModalDialog::onTransitionOutComplete();
}

}  // namespace vostrelka
