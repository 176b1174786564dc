/*
 * Builds a home screen and an empire list as one scene of layers, then slides those layers
 * sideways to pass between the two views. The constructor builds the layers and stores their
 * resting places, then moves or fades them out; sceneOpening brings them in. Play starts the move
 * to the list, and the home button or the back function returns. Listener ids double as state: a
 * nonzero Play id means home accepts a tap, a nonzero menu id means the list has settled, and both
 * are zero during a move. Timed steps run on the scene's own juggler, which is purged when the
 * scene leaves the stage.
 */
#include "states/scene/EmpiresSelect.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "assets/Assets.h"
#include "core/Config.h"
#include "core/Delay.h"
#include "core/SoundSeam.h"
#include "core/StageManager.h"
#include "core/StateManager.h"
#include "managers/EmpiresManager.h"
#include "platform/display/quad.h"
#include "platform/display/scene_graph.h"
#include "platform/display/touch.h"
#include "platform/runtime/trace.h"
#include "ui/AtlasTexture.h"
#include "ui/buttons/TouchArea.h"
#include "ui/modal/CrossPromo.h"
#include "ui/modal/WebView.h"
#include "utils/PositionHelper.h"

namespace vostrelka {

namespace {

constexpr const char* WHO = "EmpiresSelect";
constexpr double SKEW_EMPIRES = 1.0471975511965976;  // pi / 3: the ground's slant in the empires view
constexpr double MENU_BUTTON_TIME = 0.3, MENU_BUTTON_HIDDEN_Y = -100;
constexpr double ROUTE_DELAY = 0.2;

// Halves round up, also below zero: 132.5 gives 133 and -2.5 gives -2, where std::round would give
// -3.
double nearest(double v) { return std::floor(v + 0.5); }

disp::TexturePtr homeTexture(const std::string& name) { return atlasTexture(Assets::ATLAS_UI_HOME, name, WHO); }

// The sky and ground pictures, which are laid edge to edge, pass smooth = false: filtering would
// blend their border pixels and could show a seam where two meet.
disp::ImagePtr homeImage(const std::string& name, bool smooth = true) {
  auto image = disp::Image::create(homeTexture(name));
  if (!smooth) image->setSmoothing(disp::smoothing::NONE);
  return image;
}

// A strip of `count` copies of a tile side by side.
TweeningSpritePtr tileStrip(const disp::TexturePtr& tile, int count) {
  auto strip = TweeningSprite::create();
  for (int i = 0; i < count; ++i) {
    auto image = disp::Image::create(tile);
    image->setSmoothing(disp::smoothing::NONE);
    // Each place is rounded from the full product, so rounding errors do not add up: a tile 10.4
    // wide lands at 0, 10, 21 and 31.
    image->setX(nearest(i * tile->width()));
    strip->addChild(image);
  }
  return strip;
}

// Rounds up so the strip covers at least the width asked for: 1100 with a tile of 256 gives 5. A
// tile without width gives 0 instead of a division by zero.
int tilesFor(double width, const disp::TexturePtr& tile) {
  return tile->width() > 0 ? static_cast<int>(std::ceil(width / tile->width())) : 0;
}

// The corner gesture: the phase and quarter of each step.
struct GestureStep {
  const char* phase;
  bool left, top;
};
// With one finger held down: clockwise from the top left quarter through all four and back to it,
// then the same way in reverse, lifting in the top left. Steps that follow each other must differ
// in phase or quarter, because onTouchDebug relies on it.
constexpr GestureStep GESTURE[] = {
    {disp::touch_phase::BEGAN, true, true},  {disp::touch_phase::MOVED, false, true},
    {disp::touch_phase::MOVED, false, false}, {disp::touch_phase::MOVED, true, false},
    {disp::touch_phase::MOVED, true, true},  {disp::touch_phase::MOVED, true, false},
    {disp::touch_phase::MOVED, false, false}, {disp::touch_phase::MOVED, false, true},
    {disp::touch_phase::ENDED, true, true},
};
constexpr int GESTURE_STEPS = static_cast<int>(std::size(GESTURE));

}  // namespace

EmpiresSelect::EmpiresSelect() {
  ANIMATION_HOME_TO_EMPIRES_SPEED = 1.5;
  HOME_TO_EMPIRES_EASE = anim::penner::Quad::easeInOut;
  // The juggler must exist before buildScene, which already schedules the two button animations on
  // it. The main juggler is kept as a weak pointer, so this scene does not keep it alive.
  _juggler = std::make_shared<anim::Juggler>();
  if (auto main = disp::SceneGraph::currentJuggler()) {
    main->add(_juggler);
    mainJuggler_ = main;
  }
  // The target is compared with this scene so that the removal of some other object does not end
  // the scene's timers.
  removedListener_ = addEventListener(disp::events::REMOVED_FROM_STAGE, [this](disp::Event& e) {
    if (e.target() == this) onRemovedFromStage();
  });
  // resetScene comes second because it moves the layers that buildScene has just created and
  // measured.
  buildScene();
  resetScene();
  StageManager::backFunction = StageManager::BACK_LEAVE_APP;
  Delay::callNextFrame([] { StateManager::sceneIsReady(); });
}

EmpiresSelect::~EmpiresSelect() { onRemovedFromStage(); }

// Empty when no shared pointer owns the scene, which includes the time of its constructor, so
// callers must lock it and test the result.
std::weak_ptr<EmpiresSelect> EmpiresSelect::weakSelf() {
  return std::static_pointer_cast<EmpiresSelect>(weak_from_this().lock());
}

// Lays out the home view at rest and records in the dest and orig fields the places both moves
// will use. Order matters throughout: later layers draw over earlier ones, and many positions are
// read from layers placed before them.
void EmpiresSelect::buildScene() {
  const int W = Config::stageWidth, H = Config::stageHeight;
  verticalCenter_ = static_cast<int>(nearest(H / 2.0));
  _empires = disp::Sprite::create();

  // Sky: ends where the ground begins, or the ground begins where a short sky ends.
  auto sky1 = homeImage("sky1", false), sky2 = homeImage("sky2", false);
  sky2->setX(nearest(sky1->width()));
  _sky = disp::Sprite::create();
  _sky->addChild(sky1);
  _sky->addChild(sky2);
  // With a stage 768 high the middle is 384. A sky of 400 is moved up to y = -16 so that it ends
  // there; a sky of 300 stays at 0 and the middle becomes 300, which everything below then
  // follows.
  if (verticalCenter_ > _sky->height()) verticalCenter_ = static_cast<int>(_sky->height());
  else _sky->setY(nearest(verticalCenter_ - _sky->height()));
  addChild(_sky);

  // Ground, stretched to 18 below the bottom edge when its pictures are short.
  constexpr int groundYOffset = 18;
  auto ground1 = homeImage("ground1", false), ground2 = homeImage("ground2", false);
  ground2->setX(nearest(ground1->width()));
  _ground = TweeningSprite::create();
  _ground->setY(verticalCenter_);
  _ground->addChild(ground1);
  _ground->addChild(ground2);
  // For a stage of 768 and ground at 384, pictures 300 high end at 684, so the height becomes 384
  // + 18 = 402. origHeight is the height the move back home returns to.
  if (_ground->y() + _ground->height() < H) {
    const int h = static_cast<int>(std::ceil(H - _ground->y())) + groundYOffset;
    _ground->origHeight = h;
    if (_ground->height() > 0) _ground->setHeight(h);
  } else {
    _ground->origHeight = static_cast<int>(_ground->height() + groundYOffset);
  }
  // The empires view's height is taken from the already scaled height: the
  // ground looks right that way, so it stays.
  _ground->destHeight = static_cast<int>(std::ceil(_ground->height() * _ground->scaleY())) + groundYOffset;
  // Taken before ground3 is added, so it counts the first two pictures alone: 1600 wide on a stage
  // of 1024 gives -576. The move to the empires shifts the ground and the figures on it by this
  // amount.
  _ground->destX = static_cast<int>(nearest(W - _ground->width()));
  auto ground3 = homeImage("ground3", false);
  ground3->setX(nearest(ground2->x() + ground2->width()));
  _ground->addChild(ground3);
  addChild(_ground);

  // Back fog along the top of the ground.
  auto backFogTile = homeTexture("back_fog");
  // Enough tiles for 1.1 times the sky are laid, then squeezed to 1.05 times. For a sky of 2000
  // and tiles of 300 that is 8 tiles, 2400 wide, set to 2100. A strip without width is not scaled.
  _backFog = tileStrip(backFogTile, tilesFor(_sky->width() * 1.1, backFogTile));
  _backFog->setY(nearest(_ground->y() - _backFog->height() * 0.75));
  if (_backFog->width() > 0) _backFog->setWidth(nearest(_sky->width() * 1.05));
  addChild(_backFog);

  // Added before the logo so that it stands behind it; its x has to wait until the logo has been
  // placed.
  _dragonStatue = TweeningSprite::create();
  _dragonStatue->addChild(homeImage("dragon_statue"));
  _dragonStatue->setY(verticalCenter_ - 270);
  addChild(_dragonStatue);

  // Logo, centred without its left inset.
  _logos = TweeningSprite::create();
  auto logo = homeImage("logo");
  logo->setY(48);
  _logos->addChild(logo);
  // Here origWidth holds the left inset and destWidth the rest. A logo 1000 wide on a stage of
  // 1024 gives 241 and 759; the 759 are centred at 133, so destX is 133 - 241 = -108.
  _logos->origWidth = static_cast<int>(nearest(_logos->width() / 4.147));
  _logos->destWidth = static_cast<int>(nearest(_logos->width() - _logos->origWidth));
  _logos->destX = static_cast<int>(nearest((W - _logos->destWidth) / 2.0)) - _logos->origWidth;
  _logos->setX(_logos->destX);
  _logos->setY(verticalCenter_ - 280);
  // On a low stage the layer would start above the top edge. 10 for the layer and 38 for the
  // picture put the logo 48 from the top.
  if (_logos->y() < 0) {
    _logos->setY(10);
    logo->setY(38);
  }
  addChild(_logos);

  _dragonStatue->destX = static_cast<int>(nearest(_logos->x() + _logos->width())) + 10;
  _dragonStatue->setX(_dragonStatue->destX);

  // Hidden until Play is tapped, but added here so that the characters, the front fog and the
  // rubble draw over the cards.
  _empires->setVisible(false);
  addChild(_empires);
  buildEmpireList();

  _character_hero = TweeningSprite::create();
  _staticHero = homeImage("character_hero");
  _character_hero->addChild(_staticHero);
  _character_hero->destX = static_cast<int>(nearest(_logos->x() - 40));
  _character_hero->setX(_character_hero->destX);
  _character_hero->setY(_ground->y() - 30);
  addChild(_character_hero);

  _characters = TweeningSprite::create();
  addChild(_characters);
  auto priest = homeImage("character_priest"), dragon = homeImage("character_dragon"),
       mummy = homeImage("character_mummy");
  priest->setPosition(0, 150);
  dragon->setPosition(-60, 0);
  mummy->setPosition(200, 200);
  _characters->addChild(priest);
  _characters->addChild(dragon);
  _characters->addChild(mummy);
  _characters->destX = 0;
  _characters->setPosition(0, _ground->y() - 150);

  auto fogTile = homeTexture("fog_bottom");
  _frontFog = tileStrip(fogTile, tilesFor(_ground->width() * 1.5, fogTile));
  _frontFog->setY(nearest(H - _frontFog->height()));
  if (_frontFog->width() > 0) _frontFog->setWidth(nearest(_ground->width() * 1.3));
  _frontFog->flatten();
  addChild(_frontFog);
  // The fog lies over the cards in the empires view, so it must let taps through to them.
  _frontFog->setTouchable(false);

  // Front buttons: Play, the link row under it, cross-promotion in the corner.
  _frontButtons = TweeningSprite::create();
  _playBtn = std::make_shared<MenusTextureButton>(Assets::ATLAS_UI_HOME, "bt/homeplay_btn", "", 5);
  _playBtn->alignPivot();
  // The id is kept because onPlay takes the listener off and the return home adds it again; 0
  // stands for no listener.
  playListener_ = _playBtn->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { onPlay(); });
  // The pivot is in the button's middle, so half its height puts the top edge at 0 of the group.
  // The group's own x is the stage's middle, which is why its children are placed around x = 0.
  _playBtn->setY(nearest(_playBtn->height() / 2));
  _frontButtons->addChild(_playBtn);

  auto moreBtn = disp::Sprite::create();
  btPrivacy_ = disp::Button::create(homeTexture("bt/privacy"), "");
  btPrivacy_->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { onPrivacy(); });
  moreBtn->addChild(btPrivacy_);
  auto divider = homeImage("bt/dash");
  divider->setX(btPrivacy_->width());
  moreBtn->addChild(divider);
  btToS_ = disp::Button::create(homeTexture("bt/tos"), "");
  btToS_->setX(btPrivacy_->width() + divider->width());
  btToS_->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { onTerms(); });
  moreBtn->addChild(btToS_);
  moreBtn->setPosition(-nearest(moreBtn->width() / 2), nearest(_playBtn->height() + 30));
  _frontButtons->addChild(moreBtn);

  _frontButtons->destX = static_cast<int>(nearest(W / 2.0));
  _frontButtons->setX(_frontButtons->destX);
  _frontButtons->setY(verticalCenter_ + 120);
  // With the group at 504 and 210 high on a stage of 768 it ends at 714 and fits, so the links go
  // to 768 - 504 - 60 = 204, which is 60 above the bottom edge. Otherwise the links move up first,
  // because the group's new y is worked out from its height after that change.
  if (_frontButtons->y() + _frontButtons->height() > H) {
    moreBtn->setY(nearest(_playBtn->height() + 10));
    _frontButtons->setY(nearest(H - _frontButtons->height() + 20));
  } else {
    moreBtn->setY(H - _frontButtons->y() - 60);
  }

  _crossPromoBt = disp::Button::create(homeTexture("crosspromo_bt"), "");
  _crossPromoBt->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { onCrosspromo(); });
  _crossPromoBt->alignPivot();
  // The group's position is subtracted to get stage coordinates: the button's left edge lies 200
  // from the right edge and its top 155 from the bottom. It is added after the fit test above, so
  // its height does not count there, and its centred pivot lets it swing around its middle.
  _crossPromoBt->setY(H - _frontButtons->y() - 155 + static_cast<int>(_crossPromoBt->height() / 2));
  _crossPromoBt->setX(W - _frontButtons->x() - 200 + static_cast<int>(_crossPromoBt->width() / 2));
  _frontButtons->addChild(_crossPromoBt);

  // Both animations schedule their own next round, so they go on until the juggler is purged.
  _juggler->delayCall([this] { animatePlay(); }, 3.0);
  _juggler->delayCall([this] { animateCrossPromo(); }, 2.0);

  // Characters that would reach under Play move left of it.
  if (_characters->width() > _frontButtons->x() - _playBtn->width() / 2) {
    // With Play 300 wide at 512 its left edge is 362, so characters 500 wide get destX = 362 - 500
    // = -138.
    _characters->destX =
        static_cast<int>(nearest(_frontButtons->x() - _playBtn->width() / 2 - _characters->width()));
    _characters->setX(_characters->destX);
  }

  // Shadows on the ground, in the ground's coordinates.
  auto shadow = [this](const std::string& name, double x, double y) {
    auto image = homeImage(name);
    image->setPosition(x, y);
    _ground->addChild(image);
  };
  const double groundY = _ground->y();
  shadow("dragon_statue_shadow", nearest(_dragonStatue->x() - 185),
         nearest(_dragonStatue->y() + _dragonStatue->height() - groundY - 17));
  shadow("shadow_hero", nearest(_character_hero->x() + _character_hero->width() - 230),
         nearest(_character_hero->y() + _character_hero->height() - 10) - groundY);
  shadow("shadow_mummy", nearest(_characters->x() + mummy->x() + mummy->width() - 140),
         nearest(_characters->y() + mummy->y() + mummy->height()) - groundY);
  shadow("shadow_priest", nearest(_characters->x() + priest->x() + priest->width() - 175),
         nearest(_characters->y() + priest->y() + priest->height()) - groundY);

  // Rubble along the bottom edge (a picture's bottom on the edge).
  _rubble = TweeningSprite::create();
  _rubble->setY(nearest(H));
  struct Piece {
    const char* texture;
    double scaleX;
  };
  const Piece pieces[] = {{"rubble_right", -1}, {"rubble_left", 1.5}, {"rubble_left", 1}, {"rubble_right", 1}};
  for (int i = 0; i < 4; ++i) {
    auto image = homeImage(pieces[i].texture);
    const double w = image->width(), h = image->height();
    image->setScaleX(pieces[i].scaleX);
    // The layer's y is the bottom edge, so pictures reach upwards with a negative y. A height of
    // 120.4 gives -120, and the picture ends 0.4 below the edge, leaving no gap.
    const double onEdge = 1 - std::ceil(h);
    switch (i) {
      // Mirrored by its scale of -1, this picture extends to the left of its x: 200 wide at x =
      // 199 it covers -1 to 199.
      case 0: image->setPosition(std::ceil(w) - 1, onEdge); break;
      case 1: image->setPosition(nearest(W / 2.0), -100); break;
      case 2: image->setPosition(std::ceil(_ground->width() * 1.5 - W - w / 2.5), onEdge); break;
      default: image->setPosition(std::ceil(_ground->width() * 1.5), onEdge); break;
    }
    _rubble->addChild(image);
  }
  addChild(_rubble);
  _rubble->setTouchable(false);
  // Added last of the home layers, so the buttons lie above the characters, the fog and the
  // rubble.
  addChild(_frontButtons);

  // Home button of the empires view, with a touch area five times its size.
  _menuBtn = std::make_shared<MenusTextureButton>(Assets::ATLAS_UI_HOME, "bt/btn_red_sm", "bt/icon_home", 10);
  PositionHelper::align(_menuBtn, -1, -1, 10, 10);
  // The resting place is saved now because resetScene moves the button above the top edge, and its
  // later slide in needs the target.
  _menuBtn->destX = static_cast<int>(_menuBtn->x());
  _menuBtn->destY = static_cast<int>(_menuBtn->y());
  // Never over the cards: on a short stage a tap on the first card would
  // otherwise move home.
  std::vector<disp::Rectangle> keepClear;
  // An empty empire list is never added to a parent, and then there are no cards to keep clear of.
  if (_scrollingEmpires->parent()) {
    auto cards = _scrollingEmpiresContainer->getBounds(_scrollingEmpires.get());
    // Turns the cards' bounds from the list's coordinates into the button's, as they lie when the
    // empires layer rests at x = 0. With the list at y = 200 and the button at 10, cards starting
    // at 0 start at 190 for the button.
    cards.x += _scrollingEmpires->x() - _menuBtn->destX;
    cards.y += _scrollingEmpires->y() - _menuBtn->destY;
    keepClear.push_back(cards);
  }
  auto closeHit =
      enlargedTouchArea(disp::Rectangle(0, 0, _menuBtn->width(), _menuBtn->height()), 5, keepClear);
  _menuBtn->addChild(closeHit);
  addChild(_menuBtn);

  debugBtn = std::make_shared<MenusTextureButton>(Assets::ATLAS_UI, "menus/btn_red_sm", "menus/icon_debug", 10);
  addChild(debugBtn);
  debugBtn->setScale(0.5);
  debugBtn->addEventListener(disp::events::TRIGGERED,
                             [](disp::Event&) { StateManager::changeState(StateManager::MENU_DEBUG); });
  PositionHelper::align(debugBtn, -1, 1, 10, 10);
  // The button exists in both modes and only its visibility changes, so the corner gesture can
  // show it without a rebuild.
  debugBtn->setVisible(Config::debug);
}

// Creates the scroller and its content even when there are no empires, because other methods use
// them. The scroller joins the empires layer only when there is a card, and buildScene tests its
// parent for that.
void EmpiresSelect::buildEmpireList() {
  const int W = Config::stageWidth, H = Config::stageHeight;
  _scrollingEmpires = scroll::ScrollContainer::create();
  EmpiresManager::init();
  const auto empireList = EmpiresManager::empiresList();
  const int totalEmpires = static_cast<int>(empireList.size());
  _scrollingEmpiresContainer = disp::Sprite::create();
  _scrollingEmpires->addItem(_scrollingEmpiresContainer);
  if (totalEmpires == 0) {
    // The page size comes from the last card: without one there is no list.
    rt::tracef("[", WHO, "] no empire in \"", EmpiresManager::DATA_NAME, "\": the home screen has no empire list");
    return;
  }
  _empires->addChild(_scrollingEmpires);

  int theWidth = 0, newGap = 0, theHeight = 0, heightWithShadow = 0;
  lastLevelUnlocked_ = 1;
  EmpiresSelectButtonPtr card;
  for (int i = 0; i < totalEmpires; ++i) {
    const std::string& id = empireList[i];
    // The first empire is open whatever the manager says, so there is at least one card to enter.
    const bool locked = i == 0 ? false : EmpiresManager::isEmpireLocked(id);
    card = EmpiresSelectButton::create(id, locked);
    // Cards overlap by 80: a card 400 wide puts the next one 320 further on.
    card->setX(START_X + nearest(i * (card->width() - 80)));
    _scrollingEmpiresContainer->addChild(card);
    // Counts from 1 and keeps the furthest open card, even when a locked one comes before it.
    if (!card->isLocked()) lastLevelUnlocked_ = i + 1;
    // The gap stays 0 for a single card, so the page width below is then just the card's own view
    // width.
    if (i > 0) newGap = CARD_GAP;
    theWidth += newGap + static_cast<int>(card->viewWidth());
    if (theHeight == 0) theHeight = static_cast<int>(card->viewHeight());
    if (heightWithShadow == 0) heightWithShadow = static_cast<int>(card->heightWithShadow());
  }

  _scrollingEmpires->setVerticalScrollPolicy(scroll::policy::OFF);
  _scrollingEmpires->setWidth(W);
  _scrollingEmpires->setHeight(heightWithShadow + 5);
  const double pageWidth = newGap + card->viewWidth();
  _scrollingEmpires->setPageWidth(pageWidth);
  _scrollingEmpires->setMaxWidth(theWidth - W + 340);
  _scrollingEmpires->setY(nearest((H - theHeight) / 2.0));
  _scrollingEmpires->addEventListener(disp::events::TRIGGERED, [this](disp::Event& e) { onEmpire(e); });
  _scrollingEmpires->addEventListener(scroll::events::BEGIN_INTERACTION, [this](disp::Event&) { onStartScroll(); });
  _scrollingEmpires->addEventListener(scroll::events::END_INTERACTION, [this](disp::Event&) { onStopScroll(); });
  _scrollingEmpires->setClipContent(false);

  // The number of whole pages that fit on the stage. For 1024 and pages of 320 it is 3; with card
  // 5 the last one open, the list starts at index 2 and shows cards 3, 4 and 5. With two open
  // cards the result would be -1, so it is held at 0.
  totalPages_ = pageWidth > 0 ? static_cast<int>(std::floor(W / pageWidth)) : 0;
  const int page = std::max(0, lastLevelUnlocked_ - totalPages_);
  // The scene may be gone by the next frame, so the call holds the list weakly and does nothing if
  // it no longer exists.
  Delay::callNextFrame([list = std::weak_ptr<scroll::ScrollContainer>(_scrollingEmpires), page] {
    if (auto l = list.lock()) l->scrollToPageIndex(page, 0);
  });
}

// Gathered from the content's children on each call, so there is no second list to keep in step.
// Empty when the content has not been built.
std::vector<EmpiresSelectButtonPtr> EmpiresSelect::cards() const {
  std::vector<EmpiresSelectButtonPtr> out;
  if (!_scrollingEmpiresContainer) return out;
  for (const auto& child : _scrollingEmpiresContainer->children())
    if (auto card = std::dynamic_pointer_cast<EmpiresSelectButton>(child)) out.push_back(card);
  return out;
}

// Sets the starting point for transitionIn: the home layers transparent, the hero off the left
// side, the empires one and a half stage widths to the right. The dest fields are left alone,
// since the animations aim at them.
void EmpiresSelect::resetScene() {
  for (const auto& layer : std::initializer_list<disp::DisplayObjectPtr>{
           _rubble, _frontButtons, _characters, _frontFog, _logos, _dragonStatue, _backFog, _ground, _sky})
    layer->setAlpha(0);
  _character_hero->setX(-1000);
  _empires->setX(nearest(Config::stageWidth * 1.5));
  _menuBtn->setY(MENU_BUTTON_HIDDEN_Y);
  _menuBtn->setVisible(false);
}

void EmpiresSelect::sceneOpening() {
  transitionIn();
  listenTouchDebug();
}

// The hero slides in at once for 0.5 s while the other layers wait 0.4 s and then fade in
// together. From the rubble back to the sky each takes a little longer, so the nearer ones are
// solid first; the sky is done at 0.4 + 0.95 = 1.35 s.
void EmpiresSelect::transitionIn() {
  StateManager::playBackgroundMusic("music", 0.5, 0, 800);
  _character_hero->addChild(_staticHero);
  _juggler->tween(_character_hero, 0.5,
                  {.to = {{"x", _character_hero->destX}}, .transitionFunc = anim::penner::Circ::easeInOut});
  const std::pair<disp::DisplayObjectPtr, double> fades[] = {
      {_logos, ANIMATION_FADE_IN_SPEED}, {_characters, 0.5}, {_rubble, 0.65}, {_frontFog, 0.7},
      {_frontButtons, 0.75},            {_dragonStatue, 0.8}, {_backFog, 0.85}, {_ground, 0.9}, {_sky, 0.95}};
  for (const auto& [layer, time] : fades)
    _juggler->tween(layer, time, {.to = {{"alpha", 1}}, .transitionFunc = ANIMATION_FADE_IN_TYPE, .delay = 0.4});
}

void EmpiresSelect::animatePlay() {
  _playBtn->setScale(1.1);
  _juggler->tween(_playBtn, 0.4, {.to = {{"scaleX", 1}, {"scaleY", 1}}, .transition = anim::Transitions::EASE_OUT});
  _juggler->delayCall(
      [this] {
        // The first shrink lasts 0.4 s and is cut off halfway. Without its removal two tweens
        // would set the same scale during the second beat.
        _juggler->removeTweens(_playBtn);
        _playBtn->setScale(1.1);
        _juggler->tween(_playBtn, 0.4,
                        {.to = {{"scaleX", 1}, {"scaleY", 1}}, .transition = anim::Transitions::EASE_OUT});
      },
      0.2);
  // The next double beat starts 6 s after this one; with the first at 3 s they come at 3, 9 and 15
  // s.
  _juggler->delayCall([this] { animatePlay(); }, 6.0);
}

// The delays chain three swings: to 0.4 radians by 0.2 s, to -0.4 by 0.6 s, and back to 0 with a
// bounce by 2.6 s. That is well before the next round at 10 s.
void EmpiresSelect::animateCrossPromo() {
  _juggler->tween(_crossPromoBt, 0.2, {.to = {{"rotation", 0.4}}, .transition = anim::Transitions::EASE_OUT});
  _juggler->tween(_crossPromoBt, 0.4,
                  {.to = {{"rotation", -0.4}}, .transition = anim::Transitions::EASE_IN_OUT, .delay = 0.2});
  _juggler->tween(_crossPromoBt, 2.0,
                  {.to = {{"rotation", 0}}, .transition = anim::Transitions::EASE_OUT_ELASTIC, .delay = 0.6});
  _juggler->delayCall([this] { animateCrossPromo(); }, 10.0);
}

// Taking the listener off at the first tap keeps a second tap from starting the move again while
// it runs. onTransitionInHomeComplete puts it back.
void EmpiresSelect::onPlay() {
  if (playListener_ == 0) return;
  _playBtn->removeEventListener(disp::events::TRIGGERED, playListener_);
  playListener_ = 0;
  transitionHomeToEmpires();
}

// Shows the page from the bundle on iOS or when no web base is set, and otherwise the web page.
// The path brings its own leading slash and is joined to the base as it is.
void EmpiresSelect::openPage(const std::string& bundleFile, const std::string& path, const std::string& texture) {
  const bool local = Config::platform == Config::PLATFORM_IOS || webPagesBase.empty();
  addChild(std::make_shared<WebView>(local ? WebView::localPage(bundleFile) : webPagesBase + path, texture));
  SoundSeam::playSFX("button", 1, 0);
}

void EmpiresSelect::onTerms() { openPage("html/terms.html", "/dorvashterms", "tos"); }

void EmpiresSelect::onPrivacy() { openPage("html/privacy.html", "/dorvashprivacy", "privacy"); }

void EmpiresSelect::onCrosspromo() {
  addChild(std::make_shared<CrossPromo>());
  SoundSeam::playSFX("button", 1, 0);
}

// The corner gesture is heard in the home view alone. The id test keeps repeated calls, on opening
// and on each return, from adding a second listener.
void EmpiresSelect::listenTouchDebug() {
  if (touchDebugListener_ != 0) return;
  touchDebugListener_ = addEventListener(disp::events::TOUCH, [this](disp::Event& e) {
    if (auto* t = e.asTouchEvent()) onTouchDebug(*t);
  });
}

void EmpiresSelect::stopTouchDebug() {
  if (touchDebugListener_ != 0) removeEventListener(disp::events::TOUCH, touchDebugListener_);
  touchDebugListener_ = 0;
}

// Clears the back function and the gesture first, so neither acts during the move. The layers
// share one duration and easing and arrive together, which lets the callback on the last tween
// stand for the end of the whole move.
void EmpiresSelect::transitionHomeToEmpires() {
  StageManager::backFunction = {};
  stopTouchDebug();
  _empires->setVisible(true);
  _menuBtn->setVisible(true);
  const int W = Config::stageWidth;
  const double time = ANIMATION_HOME_TO_EMPIRES_SPEED;
  auto move = [&](const disp::DisplayObjectPtr& layer, std::vector<std::pair<std::string, double>> to,
                  std::function<void()> done = {}) {
    _juggler->tween(layer, time, {.to = std::move(to), .transitionFunc = HOME_TO_EMPIRES_EASE, .onComplete = done});
  };
  // Figures on the ground add its shift to their home place plus a small correction of their own:
  // with -576 and a hero at 100, the target is 100 - 576 - 125 = -601.
  const double groundX = _ground->destX;
  move(_sky, {{"x", W - _sky->width()}});
  move(_ground, {{"skewX", SKEW_EMPIRES}, {"height", _ground->destHeight}, {"x", groundX}});
  move(_backFog, {{"x", nearest(W - _backFog->width()) + 25}});
  move(_dragonStatue, {{"x", groundX + _logos->destX + _logos->width() + 10}});
  move(_logos, {{"x", groundX + _logos->destX - 60}});
  move(_characters, {{"x", groundX + _characters->destX - 150}});
  move(_character_hero, {{"x", groundX + _character_hero->destX - 125}});
  move(_empires, {{"x", 0}});
  move(_rubble, {{"x", nearest(W - _rubble->width()) + 1}});
  move(_frontFog, {{"x", nearest(W - _frontFog->width())}});
  move(_frontButtons, {{"x", -1500}}, [this] { onTransitionInEmpiresComplete(); });
}

// From here the menu listener id is nonzero, which is what transitionEmpiresToHome takes as
// permission to run.
void EmpiresSelect::onTransitionInEmpiresComplete() {
  if (menuListener_ == 0)
    menuListener_ = _menuBtn->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { onMenu(); });
  _menuBtn->setY(MENU_BUTTON_HIDDEN_Y);
  _juggler->tween(_menuBtn, MENU_BUTTON_TIME, {.to = {{"y", _menuBtn->destY}}, .transition = anim::Transitions::EASE_OUT});
  // The back function is static and can outlive the scene, so it holds a weak pointer instead of
  // this.
  auto self = weakSelf();
  StageManager::backFunction = [self] {
    if (auto s = self.lock()) s->transitionEmpiresToHome();
  };
}

void EmpiresSelect::transitionEmpiresToHome() {
  // Only from the settled empires view: the home button and the back key
  // are live there alone, so two moves never overlap.
  if (menuListener_ == 0) return;
  StageManager::backFunction = {};
  // The gesture is heard again from the start of the way back, while Play and the back function
  // wait for its end.
  listenTouchDebug();
  _menuBtn->removeEventListener(disp::events::TRIGGERED, menuListener_);
  menuListener_ = 0;
  _juggler->tween(_menuBtn, MENU_BUTTON_TIME,
                  {.to = {{"y", MENU_BUTTON_HIDDEN_Y}}, .transition = anim::Transitions::EASE_OUT});
  const double time = ANIMATION_HOME_TO_EMPIRES_SPEED;
  auto move = [&](const disp::DisplayObjectPtr& layer, std::vector<std::pair<std::string, double>> to,
                  bool roundToInt = true, std::function<void()> done = {}) {
    _juggler->tween(layer, time,
                    {.to = std::move(to), .transitionFunc = HOME_TO_EMPIRES_EASE, .roundToInt = roundToInt,
                     .onComplete = done});
  };
  move(_sky, {{"x", 0}});
  // Not rounded, unlike the other layers: the slant runs from about 1.047 to 0, and in whole
  // numbers it would stay at 1 and then jump to 0.
  move(_ground, {{"skewX", 0}, {"height", _ground->origHeight}, {"x", 0}}, false);
  move(_backFog, {{"x", 0}});
  move(_dragonStatue, {{"x", _dragonStatue->destX}});
  move(_logos, {{"x", _logos->destX}});
  move(_characters, {{"x", _characters->destX}});
  move(_character_hero, {{"x", _character_hero->destX}});
  move(_empires, {{"x", nearest(Config::stageWidth * 1.5)}});
  move(_rubble, {{"x", 0}});
  move(_frontFog, {{"x", 0}});
  move(_frontButtons, {{"x", _frontButtons->destX}}, true, [this] { onTransitionInHomeComplete(); });
}

// The empires are hidden only now, when they have slid off the stage. Play and leaving the app
// come back here and not earlier, so no new move can start halfway.
void EmpiresSelect::onTransitionInHomeComplete() {
  _empires->setVisible(false);
  _menuBtn->setVisible(false);
  if (playListener_ == 0)
    playListener_ = _playBtn->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { onPlay(); });
  StageManager::backFunction = StageManager::BACK_LEAVE_APP;
}

// Listens on the scroller, so the card is found from the event's target; a target that is not a
// card, or a card without an id, is ignored.
void EmpiresSelect::onEmpire(disp::Event& e) {
  auto* card = dynamic_cast<EmpiresSelectButton*>(e.target());
  if (!card || card->empireID().empty()) return;
  if (!_scrollingEmpiresContainer->touchable()) {
    card->onRollOut();  // the press became a drag of the list
    return;
  }
  if (card->isLocked()) {
    card->bounceLocked();
    return;
  }
  // Disabled at once, so that a second tap during the 0.2 s wait cannot ask for another empire.
  for (const auto& c : cards()) c->setEnabled(false);
  SoundSeam::playSFX("button", 1, 0);
  // The id is copied into the call, which therefore does not depend on the card. If the scene
  // leaves the stage first, the purge drops the call and the state does not change.
  _juggler->delayCall(
      [id = card->empireID()] {
        StateManager::changeState(StateManager::SCENE_EMPIRE_SUMMARY, val::Value::object({{"empire", id}}));
      },
      ROUTE_DELAY);
}

// The touchable flag also tells onEmpire that a drag is under way, so a press that turned into
// scrolling does not open an empire.
void EmpiresSelect::onStartScroll() { _scrollingEmpiresContainer->setTouchable(false); }

void EmpiresSelect::onStopScroll() { _scrollingEmpiresContainer->setTouchable(true); }

void EmpiresSelect::onTouchDebug(disp::TouchEvent& e) {
  if (e.touches().empty()) return;
  const auto& touch = *e.touches().front();
  const double halfW = Config::stageWidth / 2.0, halfH = Config::stageHeight / 2.0;
  // Both comparisons are strict, so a touch exactly on a middle line lies in no quarter and passes
  // no step.
  const bool left = touch.globalX < halfW, right = touch.globalX > halfW;
  const bool top = touch.globalY < halfH, bottom = touch.globalY > halfH;
  // Consecutive steps differ, so one touch passes at most one.
  for (int k = 0; k < GESTURE_STEPS; ++k) {
    const auto& step = GESTURE[k];
    const bool inQuarter = (step.left ? left : right) && (step.top ? top : bottom);
    // A touch that does not match is skipped without losing progress: the finger may linger in a
    // quarter or stray into another, and the gesture goes on when the expected one is reached.
    if (settingsTriggerStep != k || touch.phase != step.phase || !inQuarter) continue;
    if (k < GESTURE_STEPS - 1) {
      ++settingsTriggerStep;
    } else {
      // The full gesture toggles, so drawing it again turns debug mode off.
      Config::debug = !Config::debug;
      if (disp::SceneGraph* framework = disp::SceneGraph::current()) framework->setShowStats(Config::debug);
      debugBtn->setVisible(Config::debug);
      rt::tracef("[", WHO, "] debug mode ", Config::debug ? "on" : "off");
    }
  }
  // Lifting the finger starts the gesture over, whether or not it was completed.
  if (touch.phase == disp::touch_phase::ENDED) settingsTriggerStep = 0;
}

// Reached from the removal event, from dispose and from the destructor. It clears each id and
// pointer it has used, so later calls find nothing left to do. The purge matters because the
// waiting calls hold a bare this.
void EmpiresSelect::onRemovedFromStage() {
  if (removedListener_ != 0) removeEventListener(disp::events::REMOVED_FROM_STAGE, removedListener_);
  removedListener_ = 0;
  if (auto main = mainJuggler_.lock()) main->remove(_juggler);
  mainJuggler_.reset();
  if (_juggler) _juggler->purge();
}

// Timers stop before the content goes, so no tween touches a layer being taken apart. The scroller
// is emptied from the front until no item is left, and the base class disposes last.
void EmpiresSelect::dispose() {
  if (disposed_) return;
  disposed_ = true;
  onRemovedFromStage();
  if (_scrollingEmpires) {
    while (_scrollingEmpires->numItems() > 0) _scrollingEmpires->removeItem(_scrollingEmpires->itemAt(0), true);
  }
  disp::Sprite::dispose();
}

}  // namespace vostrelka
