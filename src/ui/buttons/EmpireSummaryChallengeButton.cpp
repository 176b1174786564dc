/*
 * Builds a challenge row with two states: closed it shows stars and a label, open it shows an
 * instructions panel and a "go" face. The constructor stores both ends of each sliding part in
 * origX and destX, and showInstructions() and hideInstructions() tween between them. A tap on the
 * closed row opens it, a tap on the open row dispatches CHALLENGE_TRIGGERED. After a win an extra
 * star comes out with the panel, flies to its slot at the first closing and is moved into the star
 * row by onWinningComplete().
 */
#include "ui/buttons/EmpireSummaryChallengeButton.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "assets/Assets.h"
#include "core/SoundSeam.h"
#include "core/StateManager.h"
#include "managers/EmpiresManager.h"
#include "managers/SaveManager.h"
#include "platform/runtime/trace.h"
#include "ui/AtlasTexture.h"
#include "ui/StarSparkle.h"
#include "ui/levelsummary/Trophy.h"
#include "utils/PositionHelper.h"

namespace vostrelka {

namespace {

constexpr const char* WHO = "EmpireSummaryChallengeButton";
constexpr const char* FONT = "Bowlby17";
constexpr double FONT_SIZE = 17;
constexpr double FONT_LINE_HEIGHT = 20;
// The left edge shared by the face, its shadow and the closed panel.
constexpr double PANEL_X = 45;
constexpr double PRESS_Y = 8;

// Halves go up, below zero too: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
double nearest(double v) { return std::floor(v + 0.5); }

const std::map<std::string, std::string, std::less<>>& textIDs() {
  static const std::map<std::string, std::string, std::less<>> ids = {
      {"champion", "txt_race"}, {"kill", "txt_time"}, {"survive", "txt_survive"}};
  return ids;
}

// A number attribute of the challenge data; 0 when missing or not a number.
double numberAttribute(const pugi::xml_node& node, const char* name) {
  const char* text = node.attribute(name).value();
  char* end = nullptr;
  // strtod() does not clear errno, so an ERANGE left by an earlier call would turn a good number
  // into 0.
  errno = 0;
  double v = std::strtod(text, &end);
  if (end == text || errno == ERANGE || !std::isfinite(v)) return 0;
  while (*end == ' ') ++end;
  // Trailing spaces pass, anything else voids the number: "12 " gives 12, "12m" gives 0.
  return *end ? 0 : v;
}

std::string whole(double v) {
  // Negated so that NaN also gives "0"; below 1e15 the cast to long long stays in range.
  if (!(std::fabs(v) < 1e15)) return "0";
  return std::to_string(static_cast<long long>(v));
}

disp::TexturePtr summaryTexture(const std::string& name) {
  return atlasTexture(Assets::ATLAS_EMPIRE_SUMMARY, name, WHO);
}

}  // namespace

// Lengths are divided by 100 and rounded: 25050 reads as "251m". An enemy count loses its fraction
// instead, so 7.9 reads as 7. An unknown challenge gives an empty sentence.
std::string EmpireSummaryChallengeButton::instructionFor(const std::string& challengeID,
                                                         const pugi::xml_node& config) {
  if (challengeID == "champion")
    return "RANK FIRST\nON A " + whole(nearest(numberAttribute(config, "length") / 100)) + "m RACE!";
  if (challengeID == "kill")
    return "DEFEAT " + whole(std::trunc(numberAttribute(config, "enemiesToKill"))) + " ENEMIES\nCOMPLETE THE RUN!";
  if (challengeID == "survive")
    return "SURVIVE\nA " + whole(nearest(numberAttribute(config, "length") / 100)) + "m RUN!";
  return "";
}

EmpireSummaryChallengeButton::EmpireSummaryChallengeButton(const std::string& textureAtlasID,
                                                           const std::string& empire,
                                                           const std::string& challengeID,
                                                           bool challengeCompleted, int starCompleted) {
  // ---- the base's timings, then who the row is
  ANIMATION_DOWN_SPEED = 0.1;
  _empireID = empire;
  _challengeID = challengeID;
  _challengeCompleted = challengeCompleted;
  // Past this check _challengeCompleted implies a star from 1 to MAX_STARS, which the slot lookup
  // relies on.
  if (_challengeCompleted && (starCompleted < 1 || starCompleted > MAX_STARS)) {
    rt::tracef("[", WHO, "] won star ", starCompleted, " is not 1 to 3: no celebration");
    _challengeCompleted = false;
  }
  if (_challengeCompleted) {
    starCompleted_ = starCompleted;
    val::Value vars = StateManager::stateVars();
    val::Value fromVars = vars.isObject() ? vars.get("winningStar") : val::Value();
    if (!fromVars.isNumber() || static_cast<int>(fromVars.toNumber()) != starCompleted)
      rt::tracef("[", WHO, "] the state's winningStar differs from the won star ", starCompleted,
                 ": the won star holds");
  }

  // ---- face, shadow and the sliding parts
  _background = disp::Image::create(atlasTexture(textureAtlasID, "bt/btn_challenge", WHO));
  _shadow = disp::Image::create(atlasTexture(textureAtlasID, "bt/btn_challenge_shadow", WHO));
  // The shadow's middle lies on the face's lower edge: a face 60 high and a shadow 20 high give y
  // = 50.
  _shadow->setY(nearest(_background->height() - _shadow->height() / 2));
  _contentsOFF = TweeningSprite::create();
  _contentsON = TweeningSprite::create();
  clip_ = disp::Sprite::create();
  _alphaWhenDisabled = 0.5;
  _enabled = true;
  _isDown = false;
  setUseHandCursor(true);
  // The shadow is a child of the button, not of _contents, so it stays put when a press moves
  // _contents down.
  addChildAt(_shadow, 0);

  _instructionsPanel = TweeningSprite::create();
  panelImage_ = disp::Image::create(atlasTexture(textureAtlasID, "bt/instructionsPanel", WHO));
  _instructionsPanel->addChild(panelImage_);
  _instructionsPanel->setY(1);
  // The order of adding is the order of drawing: the panel slides out from behind the face, and
  // the clipped parts lie on top of it.
  _contents->addChild(_instructionsPanel);
  _contents->addChild(_background);
  _contents->addChild(clip_);
  clip_->addChild(_contentsOFF);
  clip_->addChild(_contentsON);

  double faceW = _background->width(), faceH = _background->height();
  // Measured before the counter and the sentence join the panel, so they cannot affect the layout.
  double panelW = _instructionsPanel->width(), panelH = _instructionsPanel->height();
  _contentsOFF->origX = 0;
  _contentsOFF->destX = static_cast<int>(std::ceil(faceW));
  _contentsON->destX = 0;
  // One part waits a face's width to the left while the other leaves to the right, so both move
  // the same way. A face 200.5 wide gives origX -200 here and destX 201 for _contentsOFF.
  _contentsON->origX = -static_cast<int>(std::floor(faceW));
  _contentsON->setX(_contentsON->origX);

  auto trophy = Trophy::create(Assets::ATLAS_EMPIRE_SUMMARY, challengeID);
  trophy->setX(nearest(trophy->width() / 2));
  trophy->setY(std::floor(_shadow->y() + _shadow->height()));
  _contents->addChild(trophy);

  _instructionsPanel->origX = static_cast<int>(PANEL_X);
  _instructionsPanel->setX(PANEL_X);
  _shadow->setX(PANEL_X);
  _background->setX(PANEL_X);
  // Leaves about 5 units of the open panel tucked under the face: a width of 180.5 gives
  // ceil(-135.5) + 5 = -130, so its right edge is at 50.5 and the face starts at 45.
  _instructionsPanel->destX = static_cast<int>(std::ceil(PANEL_X - panelW)) + 5;
  // Cuts the sliding parts 5 units inside both side edges: a face 200 wide at 45 shows them from
  // 50 to 240. The face must have its x by now.
  clip_->setClipRect(disp::Rectangle(_background->x() + 5, 0, faceW - 10, faceH));

  // ---- stars
  auto starOn = summaryTexture("star_on");
  auto starOff = summaryTexture("star_off");
  if (_challengeCompleted) {
    _winningStar = TweeningImage::create(starOn);
    _winningStar->alignPivot("center", "center");
    _winningStar->origX = static_cast<int>(nearest(panelW / 2));
    _winningStar->origY = static_cast<int>(nearest(panelH / 2));
    _winningStar->setPosition(_winningStar->origX, _winningStar->origY);
  }
  _numStars = 0;
  _stars = disp::Sprite::create();
  _stars->setPosition(95, 10);
  for (int s = 1; s <= MAX_STARS; ++s) {
    int i = s - 1;
    // Without an empire ID the save is not asked and the slot counts as not earned.
    bool earned = !_empireID.empty() && SaveManager::getEmpireStar(_empireID, _challengeID, s);
    disp::TexturePtr texture = starOff;
    if (earned) {
      ++_numStars;
      // The flying star will cover the won slot.
      texture = (_challengeCompleted && starCompleted_ == s) ? starOff : starOn;
    } else if (_nextStar > s) {
      // Slots run upwards, so once this is lowered to 2, slot 3 leaves it alone. With all stars
      // earned it keeps its starting value.
      _nextStar = s;
    }
    auto star = TweeningImage::create(texture);
    star->alignPivot("center", "center");
    double w = star->width(), h = star->height();
    // The pivot is the star's centre, so stars 30 wide stand at 15, 50 and 85, with gaps of 5.
    star->destX = static_cast<int>(nearest(w / 2 + i * (w + 5)));
    star->destY = static_cast<int>(nearest(h / 2));
    star->setPosition(star->destX, star->destY);
    _stars->addChild(star);
  }
  if (_winningStar) {
    _contents->addChild(_winningStar);
    // Works only after the loop above, since the slot is looked up among the children of _stars.
    if (auto slot = std::dynamic_pointer_cast<TweeningImage>(winningSlot())) {
      // The flying star is a child of _contents while its slot lies three containers deeper, so
      // their offsets are added up, with _contentsOFF still in its closed place.
      _winningStar->destX =
          static_cast<int>(clip_->x() + _contentsOFF->x() + _stars->x() + slot->destX + WINNING_STAR_OFFSET);
      _winningStar->destY =
          static_cast<int>(clip_->y() + _contentsOFF->y() + _stars->y() + slot->destY + WINNING_STAR_OFFSET);
    }
  }
  _contentsOFF->addChild(_stars);

  _instructionsStar = TweeningImage::create(starOn);
  _instructionsStar->alignPivot("center", "center");
  _instructionsStar->origX = static_cast<int>(nearest(panelW / 2));
  _instructionsStar->origY = static_cast<int>(nearest(panelH / 2));
  _instructionsStar->setPosition(_instructionsStar->origX, _instructionsStar->origY);
  // Index 1 comes before the face, so this star is drawn beneath it and is covered where they
  // overlap; _winningStar was appended and flies above the face.
  _contents->addChildAt(_instructionsStar, 1);

  // ---- the counter, the label and the "go" face
  if (auto font = disp::TextField::getBitmapFont(FONT)) font->setLineHeight(FONT_LINE_HEIGHT);
  // Needs the star loop's result: a _nextStar of 2 reads "2/3".
  counter_ = disp::TextField::create(40, 27, std::to_string(_nextStar) + "/3", FONT, FONT_SIZE, 0xFFFFFF, false);
  disp::Rectangle counterRect(0, 0, panelW - 10, panelH);
  PositionHelper::align(*counter_, 0, 1, 0, 7, &counterRect);
  _instructionsPanel->addChild(counter_);

  auto label = textIDs().find(_challengeID);
  if (label != textIDs().end()) {
    auto labelImage = disp::Image::create(summaryTexture(label->second));
    // Both sizes used here are those of the stars alone, as the label joins them only afterwards.
    labelImage->setX(nearest((_stars->width() - labelImage->width()) / 2));
    labelImage->setY(nearest(_stars->height() + 5));
    _stars->addChild(labelImage);
  } else {
    rt::tracef("[", WHO, "] unknown challenge \"", _challengeID, "\": no label");
  }

  auto go = disp::Image::create(atlasTexture(textureAtlasID, "bt/instructionsGo", WHO));
  // With _contentsON at rest on 0, this puts the picture's middle 10 units right of the face's,
  // which starts at 45.
  go->setX(nearest(55 + (faceW - go->width()) / 2));
  go->setY(nearest((faceH - go->height()) / 2));
  _contentsON->addChild(go);

  // ---- the instruction sentence
  if (!_empireID.empty()) _challengeConfig = EmpiresManager::getChallengeConfig(_empireID, _challengeID, _nextStar);
  if (!_challengeConfig) rt::tracef("[", WHO, "] no challenge data for ", _empireID, " ", _challengeID, " star ", _nextStar);
  // Missing challenge data does not stop the row: an empty node yields zeros, so a "kill" row
  // would read "DEFEAT 0 ENEMIES".
  instructions_ = disp::TextField::create(static_cast<int>(panelW - 20), static_cast<int>(panelH * 0.8),
                                          instructionFor(_challengeID, _challengeConfig), FONT, FONT_SIZE, 0xFFFFFF,
                                          false);
  _instructionsPanel->addChild(instructions_);

  // "triggered" bubbles, so one coming from a child is ignored here.
  addEventListener(disp::events::TRIGGERED, [this](disp::Event& e) {
    if (e.target() == this) onTriggered(e);
  });
}

// Star n is child n - 1, because the stars went into _stars first. Label, sparkle and flying star
// are appended after them; putting anything in front would shift the slots.
disp::DisplayObjectPtr EmpireSummaryChallengeButton::winningSlot() const {
  if (!_challengeCompleted || starCompleted_ < 1 || starCompleted_ > _stars->numChildren()) return nullptr;
  return _stars->getChildAt(starCompleted_ - 1);
}

// Changes the flag only; the row's look stays as it is.
void EmpireSummaryChallengeButton::setEnabled(bool value) {
  if (value != _enabled) _enabled = value;
}

void EmpireSummaryChallengeButton::onTriggered(disp::Event&) {
  if (_showingInstructions) {
    SoundSeam::playSFX("challenge_tap", 1, 0);
    dispatchEventWith(CHALLENGE_TRIGGERED);
  } else {
    showInstructions(true, false);
  }
}

void EmpireSummaryChallengeButton::showInstructions(bool hideOthers, bool skipAnimation) {
  auto keep = sharedSelf();  // a listener may let the row go
  if (!skipAnimation) SoundSeam::playSFX("tab_challenge_open", 1, 0);
  _showingInstructions = true;
  if (hideOthers) dispatchEventWith(HIDE_INSTRUCTIONS);
  // A listener may have disposed of the row during the dispatch; `keep` holds the object, but no
  // tween may start on it.
  if (disposed()) return;
  // Skipping still runs the same tweens, just in 0.1 s, so the end positions come from one place.
  double d = skipAnimation ? 0.1 : ANIMATION_UP_SPEED;
  _juggler->tween(_instructionsPanel, d,
                  {.to = {{"x", _instructionsPanel->destX}}, .transitionFunc = ANIMATION_DOWN_TYPE});
  _juggler->tween(_contentsOFF, d, {.to = {{"x", _contentsOFF->destX}}, .transitionFunc = ANIMATION_UP_TYPE});
  _juggler->tween(_contentsON, d, {.to = {{"x", _contentsON->destX}}, .transitionFunc = ANIMATION_UP_TYPE});
  // Until the won star has been sent to its slot it comes out in place of the plain one.
  auto rider = (_challengeCompleted && !_winningStarPositioned) ? _winningStar : _instructionsStar;
  // The star is pivoted on its centre, so it aims at the open panel's middle: destX -130 and width
  // 180 give -40.
  _juggler->tween(rider, d,
                  {.to = {{"x", nearest(_instructionsPanel->destX + _instructionsPanel->width() / 2)}, {"y", 0}},
                   .transitionFunc = ANIMATION_UP_TYPE});
}

void EmpireSummaryChallengeButton::hideInstructions(bool sfx) {
  // Calling this on a closed row is harmless: no sound and no tween, so rows can be told to close
  // without asking which is open.
  if (!_showingInstructions) return;
  if (sfx) SoundSeam::playSFX("tab_challenge_open", 1, 0);
  _showingInstructions = false;
  double t = ANIMATION_UP_SPEED;
  _juggler->tween(_instructionsPanel, t,
                  {.to = {{"x", _instructionsPanel->origX}}, .transitionFunc = anim::penner::Quad::easeIn});
  _juggler->tween(_contentsOFF, t, {.to = {{"x", _contentsOFF->origX}}, .transitionFunc = ANIMATION_UP_TYPE});
  _juggler->tween(_contentsON, t, {.to = {{"x", _contentsON->origX}}, .transitionFunc = ANIMATION_UP_TYPE});
  if (_challengeCompleted && !_winningStarPositioned) {
    // Swells halfway home, shrinks into the slot, pops back: 3 t in all.
    _winningStarPositioned = true;
    // The flag is already set, so reopening the row in mid-flight sends out _instructionsStar and
    // adds no rival tween to this star.
    auto& s = _winningStar;
    // Halfway is half of the slot's coordinates, counted from 0 and not from where the star is
    // now: a destX of 151 gives 76.
    _juggler->tween(s, t,
                    {.to = {{"x", nearest(s->destX / 2.0)}, {"y", nearest(s->destY / 2.0)}, {"scaleX", 5}, {"scaleY", 5}},
                     .transitionFunc = anim::penner::Quad::easeOut});
    _juggler->tween(s, t,
                    {.to = {{"x", s->destX}, {"y", s->destY}, {"scaleX", 0.2}, {"scaleY", 0.2}},
                     .transitionFunc = anim::penner::Quad::easeIn,
                     .delay = t});
    // Starts at 2 t, when the shrinking tween, delayed by t and lasting t, has ended; both drive
    // the scale.
    _juggler->tween(s, t,
                    {.to = {{"scaleX", 1}, {"scaleY", 1}},
                     .transitionFunc = anim::penner::Elastic::easeOut,
                     .delay = 2 * t,
                     .onComplete = [this] { onWinningComplete(); }});
  } else {
    _juggler->tween(_instructionsStar, t,
                    {.to = {{"x", _instructionsStar->origX}, {"y", _instructionsStar->origY}},
                     .transitionFunc = ANIMATION_UP_TYPE});
  }
}

void EmpireSummaryChallengeButton::onWinningComplete() {
  auto slot = winningSlot();
  if (!slot || !_winningStar) return;
  // The star changes parent from _contents to _stars, so it needs the slot's coordinates there.
  // From then on it slides with the other stars. The sparkle is added first and so lies beneath
  // it.
  double x = slot->x() + WINNING_STAR_OFFSET, y = slot->y() + WINNING_STAR_OFFSET;
  if (_particleSystem) {
    _particleSystem->setPosition(x, y);
    _stars->addChild(_particleSystem);
  }
  _winningStar->setPosition(x, y);
  _stars->addChild(_winningStar);
}

// The argument is not used. Without a won star, or after disposal, nothing happens.
void EmpireSummaryChallengeButton::animateNew(int) {
  if (!_winningStar || disposed()) return;
  stopParticles();  // a second call replaces the first sparkle
  _particleSystem = makeStarSparkle(WHO);
  if (!_particleSystem) return;
  _juggler->add(_particleSystem);
  // The sparkle takes the star's place in the same parent, just below it in drawing order, whether
  // the star is still in _contents or already in _stars.
  _particleSystem->setPosition(_winningStar->x(), _winningStar->y());
  if (auto* parent = _winningStar->parent())
    parent->addChildAt(_particleSystem, parent->getChildIndex(_winningStar.get()));
  _particleSystem->start(particles::ParticleSystem::FOREVER);
}

// The emitter leaves the juggler before it is disposed of, so no later step reaches it; the final
// reset() turns a repeated call into a no-op.
void EmpireSummaryChallengeButton::stopParticles() {
  if (!_particleSystem) return;
  _particleSystem->stop(true);
  _juggler->remove(_particleSystem.get());
  _particleSystem->removeFromParent(true);
  _particleSystem.reset();
}

void EmpireSummaryChallengeButton::reattachParticles() {
  // The base purges the juggler at every release: put the sparkle back.
  if (!_particleSystem) return;
  // Removing first keeps an emitter that is still on the juggler from being added twice.
  _juggler->remove(_particleSystem.get());
  _juggler->add(_particleSystem);
}

void EmpireSummaryChallengeButton::onTouchAnimation() {
  _juggler->tween(_contents, ANIMATION_DOWN_SPEED, {.to = {{"y", PRESS_Y}}, .transitionFunc = ANIMATION_DOWN_TYPE});
  reattachParticles();
}

// A face already at outY gets no tween, but the sparkle is put back either way.
void EmpireSummaryChallengeButton::onReleaseAnimation() {
  if (_contents->y() != outY)
    _juggler->tween(_contents, ANIMATION_UP_SPEED, {.to = {{"y", outY}}, .transitionFunc = ANIMATION_UP_TYPE});
  reattachParticles();
}

void EmpireSummaryChallengeButton::dispose() {
  // Runs before the base's dispose() because it still needs _juggler.
  stopParticles();
  SimpleTweeningButton::dispose();
}

}  // namespace vostrelka
