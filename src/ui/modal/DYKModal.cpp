/*
 * Builds the whole card dialog in the constructor, then moves it with tweens on one juggler, where
 * the completion of one motion starts the next step. setFactoid fills the card, both for the first
 * page and between the two halves of a page turn. Flags guard the steps: refused_ means no display
 * object was built, _transitioning blocks a second page turn, _closing stops input, and entered_
 * with closePending_ holds back an early exit. _factoidID and _factoidIndex select the tile and
 * the dot and have to move together.
 */
#include "ui/modal/DYKModal.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "assets/Assets.h"
#include "core/Config.h"
#include "core/Delay.h"
#include "core/SoundSeam.h"
#include "managers/DyksManager.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "managers/Tracking.h"
#include "platform/runtime/trace.h"
#include "ui/AtlasTexture.h"
#include "ui/FaceText.h"
#include "ui/buttons/TouchArea.h"
#include "ui/levelsummary/SummaryAtlas.h"
#include "utils/PositionHelper.h"

namespace vostrelka {

namespace {

constexpr const char* WHO = "DYKModal";
constexpr double kPi = 3.14159265358979323846;
constexpr const char* FONT = "HelveticaRounded25";

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
double rounded(double v) { return std::floor(v + 0.5); }

disp::TexturePtr common(const std::string& name) { return atlasTexture(Assets::ATLAS_EMPIRE_SUMMARY, name, WHO); }

}  // namespace

// The order of the steps counts: the player is found first because setFactoid already starts the
// page's clip, the refusal is decided before any display object exists, and the lifecycle starts
// once the pieces it moves are in place.
DYKModal::DYKModal(const std::string& empire, int factoidID, std::shared_ptr<FactoidTiles> factoidsContainer,
                   Callback autoClose)
    : _empireID(empire), _factoidID(factoidID), _autoClose(std::move(autoClose)) {
  // ---- the host's voice-over player, silenced
  if (factoidsContainer) _factoidsContainer = std::move(factoidsContainer);
  // A missing list gives null here and skips the search. The owner is sought exactly two parents
  // up, so another container put between the list and its scene would send the lookup to the
  // shared instance, which can be null too.
  if (auto* list = dynamic_cast<disp::DisplayObject*>(_factoidsContainer.get())) {
    auto* parent = list->parent();
    auto* scene = parent ? parent->parent() : nullptr;
    if (auto* owner = dynamic_cast<VoiceOverOwner*>(scene)) voControl = owner->voControl();
  }
  if (!voControl) voControl = VOControl::instance;
  if (voControl) voControl->stop(true);

  // ---- what to show: refused when it cannot be shown
  int count = _factoidsContainer ? static_cast<int>(_factoidsContainer->factoidBtns().size()) : 0;
  // Without a list count is 0, which keeps the trace below valid. tile() also catches a null entry
  // at an index that is in range.
  if (summaryAtlasName(_empireID, WHO).empty()) {
    refused_ = true;  // the lookup has said why
  } else if (!_factoidsContainer || _factoidID < 0 || _factoidID >= count || !tile()) {
    rt::tracef("[", WHO, "] no factoid ", _factoidID, " among the ", count, " tiles of ", _empireID,
               ": no factoid dialog");
    refused_ = true;
  }
  // Leaves _bg, _content and the buttons null, so a lifecycle step that touches them has to test
  // refused_ first. sceneResuming is still needed, since sceneOpening is where a refused dialog
  // removes itself.
  if (refused_) {
    sceneResuming();
    return;
  }

  // ---- backdrop and page dots
  auto bg = disp::Quad::create(std::ceil(Config::stageWidth), std::ceil(Config::stageHeight) + 5, 0x000000);
  bg->setAlpha(0.8);
  _bg = bg;
  addChild(_bg);
  _paginationMarkersContainer = TweeningSprite::create();
  for (int i = 0; i < count; ++i) {
    auto marker = DYKPaginationMarker::create();
    marker->setX(rounded(i * marker->width() * 2));
    _paginationMarkersContainer->addChild(marker);
    _paginationMarkersAr.push_back(marker);
  }
  addChild(_paginationMarkersContainer);
  PositionHelper::align(*_paginationMarkersContainer, 0, 1, 0, 20);

  // ---- the card
  if (auto font = disp::TextField::getBitmapFont(FONT)) font->setLineHeight(30);
  // Has to come before the placing: this first call creates _content and puts its pivot in the
  // middle. destX and destY then keep the resting place that the entrance and the page turns
  // return to.
  setFactoid();
  _content->setPosition(rounded(Config::stageWidth / 2.0), rounded(Config::stageHeight / 2.0));
  _content->destX = static_cast<int>(_content->x());
  _content->destY = static_cast<int>(_content->y());

  // ---- swipe area and buttons
  swipeArea_ = disp::Quad::create(Config::stageWidth, Config::stageHeight, 0x000000);
  swipeArea_->setAlpha(0);
  swipeArea_->addEventListener(disp::events::TOUCH, [this](disp::Event& e) {
    if (auto* t = e.asTouchEvent()) onTouch(*t);
  });
  // Added before the buttons, so that they lie in front of it and get their own taps.
  addChild(swipeArea_);
  _btn_close = makeButton("bt/close_btn1_up");
  _btn_close->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { onClose(); });
  _btn_prev = makeButton("bt/arrow_btn2_up");
  _btn_prev->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { onPrev(); });
  _btn_next = makeButton("bt/arrow_btn1_up");
  _btn_next->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { onNext(); });
  // The arrows cover part of the swipe area, so they pass their touches on and a swipe may begin
  // on one of them.
  for (const auto& b : {_btn_prev, _btn_next}) {
    b->addEventListener(disp::events::TOUCH, [this](disp::Event& e) {
      if (auto* t = e.asTouchEvent()) onTouch(*t);
    });
  }
  // With the pivot at the centre, half the size is added to the margin: a button 60 wide gets 30 +
  // 20 = 50, which leaves its edge 20 from the side.
  auto half = [](double v) { return rounded(v / 2); };
  PositionHelper::align(*_btn_close, -1, -1, half(_btn_close->width()) + 20, half(_btn_close->height()) + 20);
  PositionHelper::align(*_btn_prev, -1, 0, half(_btn_prev->width()) + 20, 0);
  PositionHelper::align(*_btn_next, 1, 0, half(_btn_next->width()) + 20, 0);
  for (const auto& b : {_btn_close, _btn_prev, _btn_next}) {
    b->destX = static_cast<int>(b->x());
    b->destY = static_cast<int>(b->y());
  }
  // Larger touch targets than the pictures; the arrows' never over the
  // close button, which would otherwise turn the page.
  for (const auto& [b, times] : {std::pair{_btn_next, 7.0}, std::pair{_btn_prev, 7.0}, std::pair{_btn_close, 5.0}}) {
    // The close button is last in the list, so its own larger area is added after both arrows have
    // measured it.
    std::vector<disp::Rectangle> clear;
    if (b != _btn_close) clear.push_back(_btn_close->getBounds(b.get()));
    b->addChild(enlargedTouchArea(disp::Rectangle(0, 0, b->width(), b->height()), times, clear));
  }

  sceneResuming();
  // Hidden, not left out: the tweens and setEnabled still need these objects, and the tween of
  // _btn_next is what ends the entrance.
  if (_autoClose) {
    for (const disp::DisplayObjectPtr& o : std::initializer_list<disp::DisplayObjectPtr>{
             _btn_prev, _btn_next, _btn_close, swipeArea_, _paginationMarkersContainer})
      o->setVisible(false);
  }
  if (Tracking::tracker) Tracking::tracker->logEvent("Modal dyk", val::Value::object({{"empire", _empireID}}));
}

DYKModal::~DYKModal() = default;

SimpleTextureButtonPtr DYKModal::makeButton(const std::string& texture) {
  auto b = std::make_shared<SimpleTextureButton>(common(texture), nullptr, 1.0);
  b->alignPivot("center", "center");
  b->addEventListener(buttons::ON_OUT, [this](disp::Event& e) { onOut(e); });
  addChild(b);
  return b;
}

std::shared_ptr<FactoidIconButton> DYKModal::tile() const {
  if (!_factoidsContainer) return nullptr;
  const auto& tiles = _factoidsContainer->factoidBtns();
  if (_factoidID < 0 || _factoidID >= static_cast<int>(tiles.size())) return nullptr;
  return tiles[static_cast<std::size_t>(_factoidID)];
}

// The first call creates the card and the medallion; later calls reuse them and swap the icon and
// the text or the "unfound" picture. In a page turn it runs while the card is off the stage, so
// the swap is not seen.
void DYKModal::setFactoid() {
  auto current = tile();
  if (!current) return;
  const std::string empireAtlas = summaryAtlasName(_empireID, WHO);

  // ---- the card, measured unturned
  if (_content) {
    _content->alignPivot("center", "center");
  } else {
    _content = TweeningSprite::create();
    addChild(_content);
    _content->addChild(disp::Image::create(common("dyk/dyk_Large_coin")));
    _content->setPivotX(rounded(_content->width() / 2));
    _content->setPivotY(rounded(_content->height() / 2));
    _content->setRotation(0);
  }
  // A turned object measures as its upright bounding box: a 400 x 400 square turned by 60 degrees
  // is about 546 wide. So the alignment below works at rotation 0, and the turn is put back at the
  // end.
  double rotation = _content->rotation();
  _content->setRotation(0);

  // ---- the medallion with the factoid's icon
  if (!_iconCoin) {
    _iconCoin = disp::Sprite::create();
    _content->addChild(_iconCoin);
    _iconCoin->addChild(disp::Image::create(atlasTexture(empireAtlas, "bt/factoid_btn1_up", WHO)));
  }
  disp::Rectangle coinRect(0, 0, _iconCoin->width(), _iconCoin->height());
  if (_dykIcon && _dykIcon->parent()) _iconCoin->removeChild(_dykIcon);
  _dykIcon = disp::Image::create(atlasTexture(empireAtlas, "bt/factoid_icon_" + current->icon(), WHO));
  _iconCoin->addChild(_dykIcon);
  PositionHelper::align(*_dykIcon, 0, 0, 0, 0, &coinRect);
  disp::Rectangle cardRect(0, 0, _content->width(), _content->height());
  PositionHelper::align(*_iconCoin, 0, 1, 0, 5, &cardRect);

  // ---- locked: "unfound"; unlocked: the text, read mark and voice-over
  bool locked = !SaveManager::getSetting(Settings::DEBUG_UNLOCK_DYKS).toBoolean() && !current->unlockedlocked();
  if (locked) {
    if (_factTF && _factTF->parent()) _content->removeChild(_factTF);
    if (!_lockedIcon) _lockedIcon = disp::Image::create(common("dyk/txt_unfound"));
    if (!_lockedIcon->parent()) _content->addChild(_lockedIcon);
    PositionHelper::align(*_lockedIcon, 0, 0, 0, 20, &cardRect);
    // The intro clip plays for the first locked page of this dialog; further locked pages start no
    // clip.
    if (!dykInstructions) {
      dykInstructions = true;
      if (voControl) voControl->play("dyks_intro", false);
    }
  } else {
    DyksManager::setDykAsRead(_empireID, _factoidID);
    if (_lockedIcon && _lockedIcon->parent()) _content->removeChild(_lockedIcon);
    if (_factTF && _factTF->parent()) _content->removeChild(_factTF);
    // Needs the medallion in its final place, since its top edge limits the text from below.
    setFactText(current->fact(), cardRect);
    current->removeNew();
    if (voControl) voControl->play("factoid_" + std::to_string(current->factId()), false);
    if (_autoClose) {
      // The player can outlive the dialog and still hold this callback. alive_ goes with the
      // dialog, so the weak pointer is tested before this is used.
      std::weak_ptr<bool> alive = alive_;
      auto close = [alive, this] {
        if (!alive.expired()) onClose();
      };
      // Without a player close runs at once, on the first page even inside the constructor.
      // entered_ is false then, so onClose just sets its flags and the exit waits for the
      // entrance.
      if (voControl) voControl->callback(close);
      else close();
    }
  }

  // ---- the page dot
  if (_factoidIndex == 0) _factoidIndex = _factoidID;
  // _factoidIndex starts at 0, so opening on factoid 3 has just moved it from 0 to 3, and the
  // fourth dot lights up. After a page turn the two numbers are already equal.
  if (_factoidIndex >= 0 && _factoidIndex < static_cast<int>(_paginationMarkersAr.size()))
    _paginationMarkersAr[static_cast<std::size_t>(_factoidIndex)]->activate();
  _content->setRotation(rotation);
}

void DYKModal::setFactText(const std::string& fact, const disp::Rectangle& cardRect) {
  // The room for letters on the coin's brown face: inside its gold rings
  // (44 points), half its outline (3) and a margin (6), above the medallion.
  constexpr double kRim = 53, kAboveMedallion = 6;
  // The face is measured from the card's centre. For a 400 x 400 card with the medallion at y 320,
  // the radius is 200 - 53 = 147 and the text may reach from -147 down to min(147, 320 - 200 - 6)
  // = 114.
  const double cx = cardRect.width / 2, cy = cardRect.height / 2;
  RoundFace face;
  face.radius = cardRect.width / 2 - kRim;
  face.top = -face.radius;
  face.bottom = std::min(face.radius, _iconCoin->y() - cy - kAboveMedallion);
  FaceText set;
  if (auto font = disp::TextField::getBitmapFont(FONT)) set = setOnFace(*font, fact, 25, 16, face);
  if (!set.fits)
    rt::tracef("[", WHO, "] factoid text of ", _empireID, " ", _factoidID, " does not fit the coin at ",
               set.fontSize, " points");
  // On that face, four lines of 30 give a field 296 wide and 121 high. If no text was set in
  // lines, the raw text is used, and a size of 0 becomes 25; text that does not fit is traced but
  // still shown.
  const double width = 2 * face.radius + 2, height = std::max(1, set.lines) * set.lineHeight + 1;
  _factTF = disp::TextField::create(width, height, set.text.empty() ? fact : set.text, FONT,
                                    set.fontSize > 0 ? set.fontSize : 25, 0xFFFFFF, false);
  _factTF->setX(rounded(cx - width / 2));
  _factTF->setY(rounded(cy + set.middle - height / 2));
  _content->addChild(_factTF);
}

void DYKModal::resetScene() {
  ModalDialog::resetScene();
  if (refused_) return;
  double h = rounded(Config::stageHeight);
  for (const auto& m : _paginationMarkersAr) m->setY(100);
  // Start places off the stage: the backdrop above it, the card, turned by 30 degrees, and the
  // buttons below it.
  _bg->setY(-_bg->height());
  _content->setY(h + rounded(_content->height() / 2));
  _content->setRotation(kPi / 6);
  for (const auto& b : {_btn_close, _btn_next, _btn_prev}) b->setY(h + std::ceil(b->height()));
}

void DYKModal::sceneOpening() {
  if (refused_) {
    onTransitionOutComplete();
    return;
  }
  transitionIn();
}

void DYKModal::transitionIn() {
  SoundSeam::playSFX("black_overlay", 1, 0);
  deactivateButtons();
  smoothText();
  const auto in = ANIMATION_IN_TYPE;
  _juggler->tween(_bg, 0.7, {.to = {{"y", 0}}, .transitionFunc = in});
  _juggler->tween(_btn_close, 0.5, {.to = {{"y", _btn_close->destY}}, .transitionFunc = in, .delay = 0});
  _juggler->tween(_btn_prev, 0.5, {.to = {{"y", _btn_prev->destY}}, .transitionFunc = in, .delay = 0.2 * 0.4});
  _juggler->tween(_content, 0.5,
                  {.to = {{"rotation", 0}, {"y", _content->destY}}, .transitionFunc = in, .delay = 0.2 * 0.7});
  // Runs from 0.2 to 0.7 s, ending with the backdrop and after the card (0.64 s), so its
  // completion stands for the whole entrance. The dots are not waited for: dot i starts at 0.14 +
  // 0.04 i, so a ninth one lands at 0.71 s.
  _juggler->tween(_btn_next, 0.5,
                  {.to = {{"y", _btn_next->destY}},
                   .transitionFunc = in,
                   .delay = 0.2,
                   .onComplete = [this] { onTransitonInComplete(); }});
  for (std::size_t i = 0; i < _paginationMarkersAr.size(); ++i)
    _juggler->tween(_paginationMarkersAr[i], 0.25,
                    {.to = {{"y", 0}}, .transitionFunc = in, .delay = (0.7 + 0.2 * static_cast<double>(i)) * 0.2});
}

void DYKModal::onTransitonInComplete() {
  _content->setRotation(0);
  _content->setY(_content->destY);
  unsmoothText();
  entered_ = true;
  if (closePending_) {
    // The close asked for during the entrance: buttons stay off.
    closePending_ = false;
    scheduleClose();
    return;
  }
  activateButtons();
}

void DYKModal::activateButtons() {
  if (refused_) return;
  for (const auto& b : {_btn_close, _btn_prev, _btn_next}) b->setEnabled(true);
}

void DYKModal::deactivateButtons() {
  if (refused_) return;
  for (const auto& b : {_btn_close, _btn_prev, _btn_next}) b->setEnabled(false);
}

void DYKModal::onNext() {
  if (_transitioning || _closing || refused_) return;
  int n = static_cast<int>(_factoidsContainer->factoidBtns().size());
  _factoidIndex = _factoidID;
  // Wraps at the end: with 5 tiles, 3 goes to 4 and 4 goes to 0. onPrev mirrors this and takes 0
  // to 4.
  int next = _factoidIndex + 1 < n ? _factoidIndex + 1 : 0;
  pageTo(next, -std::ceil(_content->width()), -kPi / 3);
}

void DYKModal::onPrev() {
  if (_transitioning || _closing || refused_) return;
  int n = static_cast<int>(_factoidsContainer->factoidBtns().size());
  _factoidIndex = _factoidID;
  int prev = _factoidIndex - 1 < 0 ? n - 1 : _factoidIndex - 1;
  pageTo(prev, Config::stageWidth, kPi / 3);
}

// First half of a page turn. The old dot has to go out before _factoidIndex changes, as that index
// tells which one is lit, and _factoidID has to be new before onNextComplete, where setFactoid
// reads it.
void DYKModal::pageTo(int index, double exitX, double exitRotation) {
  _transitioning = true;
  if (_factoidIndex >= 0 && _factoidIndex < static_cast<int>(_paginationMarkersAr.size()))
    _paginationMarkersAr[static_cast<std::size_t>(_factoidIndex)]->deactivate();
  _factoidIndex = index;
  _factoidID = _factoidIndex;
  smoothText();
  _juggler->tween(_content, 0.5,
                  {.to = {{"x", exitX}, {"rotation", exitRotation}},
                   .transitionFunc = ANIMATION_OUT_TYPE,
                   .onComplete = [this] { onNextComplete(); }});
  SoundSeam::playSFX("facts_swipe", 1, 0);
  if (voControl) voControl->stop(true);
}

void DYKModal::onNextComplete() {
  setFactoid();
  // Back in from the other side.
  if (_content->destX > _content->x()) _content->setX(Config::stageWidth);
  else _content->setX(-std::ceil(_content->width()));
  // After onNext the card stands left of destX, so it has just been put at the right edge; its
  // turn of -60 degrees becomes +60 and it rolls on the same way to 0. _transitioning stays set
  // until it has arrived.
  _content->setRotation(-_content->rotation());
  _juggler->tween(_content, 0.5,
                  {.to = {{"x", _content->destX}, {"rotation", 0}},
                   .transitionFunc = ANIMATION_IN_TYPE,
                   .onComplete = [this] { onTrasitionComplete(); }});
  unsmoothText();
}

void DYKModal::onTrasitionComplete() {
  _transitioning = false;
  _content->setRotation(0);
  _content->setY(_content->destY);
}

void DYKModal::onOut(disp::Event& e) {
  // The pointer form of any_cast gives null for another payload type instead of throwing.
  auto* sent = std::any_cast<std::shared_ptr<SimpleTextureButton>>(&e.payload);
  if (!sent || !*sent) return;
  _juggler->tween(*sent, 0.3, {.to = {{"scaleX", 1}, {"scaleY", 1}}, .transitionFunc = ANIMATION_IN_TYPE});
}

void DYKModal::onTouch(disp::TouchEvent& e) {
  if (_closing) return;
  auto touch = e.getTouch(e.targetAs<disp::DisplayObject>());
  if (!touch) return;
  if (touch->phase == disp::touch_phase::BEGAN) {
    swipe_.begin(touch->globalX, touch->globalY);
  } else if (touch->phase == disp::touch_phase::MOVED && !_transitioning) {
    switch (swipe_.move(touch->globalX, touch->globalY)) {
      case Swipe::Right: onPrev(); break;
      case Swipe::Left: onNext(); break;
      case Swipe::Away: onClose(); break;  // up or down: the card is put away
      case Swipe::None: break;
    }
  }
}

void DYKModal::onClose() {
  if (_closing) return;  // one departure
  _closing = true;
  if (!entered_) {
    // Kept until the entrance ends: a purge of the juggler (resetScene)
    // cannot lose it, and the two motions do not overlap.
    closePending_ = true;
    return;
  }
  scheduleClose();
}

void DYKModal::scheduleClose() { _juggler->delayCall([this] { transitionOut(); }, EXIT_DELAY); }

void DYKModal::transitionOut() {
  deactivateButtons();
  smoothText();
  const double d = 0.2, h = rounded(Config::stageHeight);
  const auto out = ANIMATION_OUT_TYPE;
  _juggler->tween(_paginationMarkersContainer, 0.5, {.to = {{"y", 2 * h}}, .transitionFunc = out, .delay = d * 0.1});
  _juggler->tween(_content, 0.5,
                  {.to = {{"rotation", kPi / 6}, {"y", h + _content->height()}}, .transitionFunc = out, .delay = d * 0.2});
  _juggler->tween(_btn_prev, 0.5, {.to = {{"y", h}}, .transitionFunc = out, .delay = d * 0.6});
  _juggler->tween(_btn_close, 0.5, {.to = {{"y", h}}, .transitionFunc = out, .delay = d * 0.6});
  _juggler->tween(_btn_next, 0.5, {.to = {{"y", h}}, .transitionFunc = out, .delay = d * 0.8});
  // Ends at 0.16 + 0.5 = 0.66 s and no other piece ends later, so its completion may remove the
  // dialog. The closing sound and the stop of the voice come before that, at 0.5 s.
  _juggler->tween(_bg, 0.5,
                  {.to = {{"y", -std::floor(_bg->height() - 5)}},
                   .transitionFunc = out,
                   .delay = d * 0.8,
                   .onComplete = [this] { onTransitionOutComplete(); }});
  _juggler->delayCall(
      [this] {
        SoundSeam::playSFX("black_overlay_close", 1, 0);
        if (voControl) voControl->stop(true);
      },
      0.5);
}

void DYKModal::onTransitionOutComplete() {
  // Removal may drop the last other reference; this one keeps the dialog until the callback has
  // returned.
  auto keep = sharedSelf();
  ModalDialog::onTransitionOutComplete();
  // Moved out first, so that it runs once at most. The null assignment is needed because a
  // moved-from std::function has no specified content.
  if (auto callback = std::move(_autoClose)) {
    _autoClose = nullptr;
    callback();
  }
}

}  // namespace vostrelka
