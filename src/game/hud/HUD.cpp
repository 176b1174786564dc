/*
 * Builds the run's head-up bar and turns reports of coins, kills and distances into texts, icon
 * pops and marker positions. The constructor creates the parts that the challenge needs, so the
 * rival's marker exists only in "champion" and the kill count only in "kill". Pick-ups go on to
 * the power bar, whose answer decides whether the game is asked to show its help; isDashable later
 * spends that same bar. Icon animations run on Game::juggler, which is shared, so dispose takes
 * them off it.
 */
#include "game/hud/HUD.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "assets/Assets.h"
#include "core/StateManager.h"
#include "game/engine/BaseWorld.h"
#include "managers/EmpiresManager.h"
#include "states/scene/Game.h"
#include "utils/PositionHelper.h"
#include "utils/StringUtils.h"

namespace vostrelka {

namespace {

const std::map<std::string, std::string, std::less<>> TROPHIES = {
    {"champion", "hud/trophy_run"}, {"kill", "hud/trophy_skull"}, {"survive", "hud/trophy_time"}};

constexpr double FONT_SIZE = 50, TEXT_HEIGHT = 100, TEXT_Y = -30;
constexpr double MARKER_Y = 48, OPPONENT_START_X = 416, HERO_START_X = 586, MARKER_OFFSET = 14;
constexpr double POP_SCALE = 2, POP_TIME = 0.6;
// The figures' pictures carry a few points of clear margin round their
// outline: the slash starts 3 points into it, so count and target read as one.
constexpr double KILL_TARGET_GAP = -3;
constexpr std::uint32_t KILLS_MET_COLOR = 0x7CE87C;

disp::ImagePtr uiImage(const disp::TextureAtlasPtr& atlas, const std::string& name) {
  return disp::Image::create(atlas ? atlas->getTexture(name) : nullptr);
}

// With the pivot in the middle, setPosition places the icon's centre, and the scaling in pop grows
// it in place instead of away from its top left corner.
void centrePivot(disp::Image& image) {
  image.setPivotX(image.width() / 2);
  image.setPivotY(image.height() / 2);
}

std::string padded(long long value, int digits) { return StringUtils::padding("0", digits, std::to_string(value)); }

}  // namespace

HUD::HUD(Game* game, std::string challenge) : _game(game), _challenge(std::move(challenge)) {
  disp::TextureAtlasPtr atlas = Assets::getAtlas(Assets::ATLAS_UI);
  const bool kill = _challenge == "kill";

  // The bar alone decides where the HUD stands: its right edge 10 inside
  // the stage's, its top 15 below the stage's.
  _barImage = uiImage(atlas, std::string("hud/head_up_bar") + (kill ? "_lg" : "_sm"));
  addChild(_barImage);
  PositionHelper::align(*this, 1, -1, 10, 15);
  // The length of the track the markers run along, which setDistance scales distances to: a bar
  // picture 700 wide gives 634.
  _progressBarWidth = static_cast<int>(_barImage->width() - 66);

  auto marker = [&](const char* name, double x) {
    auto image = uiImage(atlas, name);
    image->setPivotX(image->width() / 2);
    image->setPosition(x, MARKER_Y);
    // setDistance returns early in the tutorial, so the markers would stand still at their start
    // there.
    image->setVisible(!tutorial());
    addChild(image);
    return image;
  };
  if (_challenge == "champion") _progressMarkerOpponent = marker("hud/progress_marker_opponent", OPPONENT_START_X);
  _progressMarkerHero = marker("hud/progress_marker_player", HERO_START_X);

  auto trophy = TROPHIES.find(_challenge);
  _trophy = uiImage(atlas, trophy != TROPHIES.end() ? trophy->second : "");
  centrePivot(*_trophy);
  // Half the height is rounded to a whole pixel before the shift: a bar 61 high gives 31 - 9 = 22.
  _trophy->setPosition(37, std::floor(_barImage->height() / 2 + 0.5) - 9);
  addChild(_trophy);

  const std::string coinAsset = EmpiresManager::getCoinAssetName("");
  _coinImage = uiImage(atlas, "hud/" + coinAsset);
  centrePivot(*_coinImage);
  _coinImage->setPosition(_coinX, _coinY);
  addChild(_coinImage);

  if (kill) {
    _enemyHead = uiImage(atlas, "hud/enemy_" + StateManager::stateVars().getString("empire"));
    centrePivot(*_enemyHead);
    // The pivot is the picture's centre, so subtracting half the width keeps the right edge at
    // 538, 6 before the count, whatever the width of the empire's picture.
    _enemyHead->setPosition(538 - _enemyHead->width() / 2, 15);
    addChild(_enemyHead);
    _enemiesTf = textField(100, "00", Assets::FONT_HUD_WHITE_50, "left");
    _enemiesTf->setPosition(544, TEXT_Y);
    addChild(_enemiesTf);
    long long target = tutorial() || !_game ? 0 : _game->challengeEnemiesToKill;
    _killTarget = static_cast<int>(target);
    _killTargetTf = textField(100, "/" + padded(target, 2), Assets::FONT_HUD_WHITE_50, "left");
    _killTargetTf->setY(TEXT_Y);
    addChild(_killTargetTf);
    // Comes last in this block because it reads _killTarget and places the target text by the
    // bounds of both text fields.
    showKills();
  }

  _distanceTf = textField(80, "0000", Assets::FONT_HUD_WHITE_50, "left");
  _distanceTf->setPosition(70, TEXT_Y);
  addChild(_distanceTf);
  _coinsTf = textField(60, "000", coinAsset == "coin_silver" ? Assets::FONT_HUD_SILVER_50 : Assets::FONT_HUD_GOLD_50,
                       "left");
  _coinsTf->setPosition(246, TEXT_Y);
  addChild(_coinsTf);

  _powerBar = HUDPowerBar::create(_game);
  _powerBar->setPosition(305, 13);
  addChild(_powerBar);
}

disp::TextFieldPtr HUD::textField(double width, const std::string& text, const std::string& font,
                                  const char* hAlign) {
  auto tf = disp::TextField::create(width, TEXT_HEIGHT, text, font, FONT_SIZE, 0xFFFFFF, false);
  tf->setHAlign(hAlign);
  return tf;
}

// Without a game this answers false, so callers that go on to use _game must check it themselves.
bool HUD::tutorial() const { return _game && _game->tutorialMode; }

void HUD::pop(const disp::ImagePtr& icon) {
  // Jumps to double size and springs back to 1. Callers first remove the icon's older tweens, so
  // that two quick pick-ups do not leave two tweens driving one scale.
  icon->setScale(POP_SCALE);
  Game::juggler->tween(icon, POP_TIME, {.to = {{"scaleX", 1.0}, {"scaleY", 1.0}}, .transition = "easeOutElastic"});
}

bool HUD::addCoin() {
  ++_coins;
  Game::juggler->removeTweens(_coinImage);
  _coinsTf->setText(padded(_coins, 3));
  pop(_coinImage);
  bool full = _powerBar->addPower(false);
  // addPower also answers true when the bar was full already, so showHelp is called for each coin
  // picked up while the bar waits, not just for the one that filled it.
  if (full && _game) _game->showHelp();
  return full;
}

bool HUD::addDYK() {
  bool full = _powerBar->addPower(true);
  if (full && _game) _game->showHelp();
  return full;
}

void HUD::addEnemiesKilled() {
  // The icon and the kill texts are null outside "kill", so nothing below may run for another
  // challenge.
  if (_challenge != "kill") return;
  ++_killCount;
  Game::juggler->removeTweens(_enemyHead);
  showKills();
  pop(_enemyHead);
}

void HUD::showKills() {
  // Once the target is met the count rests on it, in the colour that says
  // so, rather than running past it ("08/07").
  const bool met = _killTarget > 0 && _killCount >= _killTarget;
  // With a target of 7, the counts 6, 7 and 8 show as "06", "07" and "07", while _killCount itself
  // goes on rising. A target of 0 is never met, so the count then stays white and unlimited.
  _enemiesTf->setText(padded(met ? _killTarget : _killCount, 2));
  for (const auto& tf : {_enemiesTf, _killTargetTf}) tf->setColor(met ? KILLS_MET_COLOR : 0xFFFFFF);
  // "/NN" follows the count's last figure, whatever the figures' widths.
  _killTargetTf->setX(std::floor(_enemiesTf->x() + _enemiesTf->textBounds().right() + KILL_TARGET_GAP -
                                 _killTargetTf->textBounds().left()));
}

bool HUD::isDashable(bool forDash) {
  if (!_powerBar->full()) return false;
  // Clears the full state at once, so one full bar pays for one dash or one shield, and a second
  // request straight after gets false.
  _powerBar->usePower();
  if (_game) _game->hideHelp(forDash);
  return true;
}

void HUD::setDistance(int distance, int championDistance) {
  if (tutorial() || !_game) return;
  // A length that is not a positive number (0 in the data, or missing)
  // shows nothing to run and leaves the markers at the start instead of
  // dividing by it.
  const double length = _game->challengeLength;
  const bool measurable = std::isfinite(length) && length > 0;
  const double w = _progressBarWidth;
  // The share of the track for a distance d, computed in doubles because w is one: with w = 634
  // and a length of 10000, d = 2500 gives 158.5.
  auto along = [&](int d) { return measurable ? w * d / length : 0.0; };

  double remaining = measurable ? std::max(0.0, length - distance) : 0.0;
  // Shows hundreds of pixels, rounded down: 12345 pixels left read "0123". The clamp above keeps
  // the text at "0000" once the hero has passed the end.
  _distanceTf->setText(padded(static_cast<long long>(remaining / 100), 4));

  const bool heroFirst = _game->world && _game->world->heroArrivedBeforeChampion;
  // Both markers may run a little past the track, and whoever arrived first gets the further stop,
  // so the finishing order stays readable. With w = 634 and the hero first, he stops at 634 + 30 +
  // 14 = 678 and the rival at 668.
  _progressMarkerHero->setX(std::min(along(distance), w + (heroFirst ? 30 : 20)) + MARKER_OFFSET);
  if (_progressMarkerOpponent)
    _progressMarkerOpponent->setX(std::min(along(championDistance), w + (heroFirst ? 20 : 30)) + MARKER_OFFSET);
}

void HUD::dispose() {
  if (Game::juggler) {
    Game::juggler->removeTweens(_coinImage);
    // The enemy icon exists only in "kill".
    if (_enemyHead) Game::juggler->removeTweens(_enemyHead);
  }
  disp::Sprite::dispose();
}

}  // namespace vostrelka
