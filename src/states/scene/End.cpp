/*
 * Builds the closing page as one column in a scroll container and runs it from a juggler of the
 * scene's own. The constructor makes the juggler first, then the container, then the button over
 * it, and last fills the column from one of two sets of items; token clips need the juggler and
 * items need the container, so that order must stay. Each frame the main juggler steps the
 * scene's, which moves clips and tweens and, through Clock, the characters and the page. Scroll
 * events and a delayed call share one flag, autoScroll_. Teardown gathers in destroy().
 */
#include "states/scene/End.h"

#include <cmath>

#include "assets/Assets.h"
#include "core/Config.h"
#include "core/Delay.h"
#include "core/StageManager.h"
#include "core/StateManager.h"
#include "platform/anim/transitions.h"
#include "platform/display/image.h"
#include "platform/display/movie_clip.h"
#include "platform/display/scene_graph.h"
#include "platform/display/text_field.h"
#include "platform/runtime/trace.h"
#include "platform/scroll/layout.h"
#include "platform/skeleton/armature.h"
#include "platform/skeleton/world_clock.h"
#include "ui/AtlasTexture.h"
#include "ui/TextFit.h"
#include "ui/buttons/ButtonTouch.h"
#include "utils/PositionHelper.h"

namespace vostrelka {

namespace {
constexpr const char* WHO = "End";
const std::string ATLAS = "end_screen";

// A container that measures as a point at its origin whatever it holds:
// the column places it like an empty item, and what it holds hangs from
// that point without taking room in the column.
class ZeroSizeSprite : public disp::Sprite {
 public:
  // Only the origin is carried into the target's space; the children are never asked. A highlight
  // hung at y 3300 would otherwise make this item thousands of points tall and push the title down
  // by as much.
  disp::Rectangle getBounds(const disp::DisplayObject* targetSpace) const override {
    disp::Point p = getTransformationMatrix(targetSpace).transform(0, 0);
    return disp::Rectangle(p.x, p.y, 0, 0);
  }
};
}  // namespace

// Runs the scene's advanceTime on its own juggler.
class End::Clock : public anim::IAnimatable {
 public:
  explicit Clock(End* owner) : owner_(owner) {}
  void advanceTime(double seconds) override {
    if (owner_) owner_->advanceTime(seconds);
  }
  // A plain pointer that does not keep the scene alive. The juggler shares this clock and may be
  // held elsewhere through End::juggler(), so destroy() sets it to null and later steps do
  // nothing.
  End* owner_;
};

End::End() {
  setName("end");
  const double W = Config::stageWidth, H = Config::stageHeight;
  addChild(disp::Quad::create(W, H, 0x567754));

  // The scene's clock, for its whole life.
  juggler_ = std::make_shared<anim::Juggler>();
  clock_ = std::make_shared<Clock>(this);
  juggler_->add(clock_);
  // Without a current juggler nothing steps the scene by itself, and juggler_ has to be advanced
  // by hand. The juggler joined here is remembered, so that teardown leaves that same one even if
  // another is current by then.
  if (auto main = disp::SceneGraph::currentJuggler()) {
    main->add(juggler_);
    mainJuggler_ = main;
  }
  removedListener_ = addEventListener(disp::events::REMOVED, [this](disp::Event& e) {
    if (e.target() == this) destroy();
  });

  // The container goes in before the button: later children are drawn on top, and the button,
  // being no item of the column, stays put while the page moves.
  buildScroll();
  buildButtons();

  const val::Value vars = StateManager::stateVars();
  finished_ = vars.get("finished").toBoolean();
  if (finished_) {
    buildFinished();
    StateManager::playBackgroundMusic("music", 0.5, 0, 800);
  } else {
    buildAlmost();
    StateManager::playBackgroundMusic("continue", 0.5, 1.0, 0);
  }
  container_->invalidate();

  // A player already holding the page at the start keeps it; the release
  // ("scrollComplete") starts the automatic scrolling then.
  juggler_->delayCall([this] {
    // The call waits on juggler_, which destroy() purges, so it goes with the scene if the page is
    // left before the delay is over.
    if (!container_->isScrolling()) autoScroll_ = true;
  }, AUTO_SCROLL_DELAY);
  Delay::callNextFrame([] { StateManager::sceneIsReady(); });
}

End::~End() { destroy(); }

// ------------------------------------------------------------------ building

void End::buildButtons() {
  closeButton_ = std::make_shared<SimpleTextureButton>(atlasTexture("ui", "menus/icon_x_red", WHO), nullptr, 1.0);
  closeButton_->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { onClose(); });
  std::weak_ptr<char> alive = alive_;
  // destroy() leaves this handler in place but resets alive_, so from teardown on, even while the
  // scene object still exists, the back key does nothing here.
  StageManager::backFunction = [alive, this] {
    if (!alive.expired()) onClose();
  };
  addChild(closeButton_);
  closeButton_->addEventListener(buttons::ON_OUT, [this](disp::Event& e) { onOut(e); });
  // Measured before the margin is added: as a child it counts in the button's bounds, and the size
  // read afterwards would be the enlarged one.
  const double w = closeButton_->width(), h = closeButton_->height();
  closeButton_->alignPivot();
  PositionHelper::align(closeButton_, 1, -1, 0, std::round(h / 2) + 20);
  // A larger place to touch: five times the button, centred on it.
  auto margin = disp::Quad::create(w * 5, h * 5, 0xFFFFFF);
  margin->setAlpha(0);
  disp::Rectangle rect(0, 0, w, h);
  // The rectangle is in the button's own coordinates. For a button 80 wide the margin is 400 wide
  // and starts at (80 - 400) / 2 = -160, reaching 160 past either side. At alpha 0 it draws
  // nothing but still takes touches.
  PositionHelper::align(margin, 0, 0, 0, 0, &rect);
  closeButton_->addChild(margin);
}

void End::onOut(disp::Event& e) {
  // The pointer form of any_cast gives null instead of throwing when the payload is empty or holds
  // another type. The type must match exactly: a shared pointer to a base class of the button
  // would be ignored.
  auto button = std::any_cast<std::shared_ptr<SimpleTextureButton>>(&e.payload);
  if (!button || !*button) return;
  juggler_->tween(**button, 0.3,
                  {.to = {{"scaleX", 1}, {"scaleY", 1}}, .transitionFunc = anim::penner::Expo::easeOut});
}

void End::onClose() {
  // Read at the moment of closing, not kept from the constructor. The saved arguments are handed
  // on whole as the summary's vars; with none saved the way out is the home screen.
  const val::Value summary = StateManager::stateVars().get("savedSummaryArgs");
  if (!summary.isNullish()) StateManager::changeState(StateManager::SCENE_EMPIRE_SUMMARY, summary);
  else StateManager::changeState(StateManager::SCENE_HOME);
}

void End::buildScroll() {
  container_ = scroll::ScrollContainer::create();
  container_->setWidth(Config::stageWidth);
  container_->setHeight(Config::stageHeight);
  container_->setHorizontalScrollPolicy(scroll::policy::OFF);
  auto column = scroll::VerticalLayout::create();
  column->gap = 40;
  column->paddingTop = 30;
  column->paddingBottom = 30;
  column->horizontalAlign = "center";
  container_->setLayout(column);
  // The first item of the column, so its point lies at the top of the page and the highlights'
  // heights count from there. Being added first also keeps them beneath the pictures and texts.
  highlights_ = std::make_shared<ZeroSizeSprite>();
  container_->addItem(highlights_);
  addChild(container_);
  scrollCompleteListener_ =
      container_->addEventListener(scroll::events::SCROLL_COMPLETE, [this](disp::Event&) { scrollComplete(); });
  scrollStartListener_ =
      container_->addEventListener(scroll::events::SCROLL_START, [this](disp::Event&) { scrollStart(); });
}

void End::buildAlmost() {
  container_->addItem(getImage("almost/title"));
  container_->addItem(getImage("almost/frame"));
  container_->addItem(getStack("almost/star", 3));
  container_->addItem(getTextField(
      "YOU'VE DASHED YOUR WAY ACROSS 5 EPIC EMPIRES OF\rHISTORY AND COLLECTED ALL THE STARS, BUT THERE'S\rSTILL "
      "LOTS TO DO!"));
  container_->addItem(getTokenStrip());
  container_->addItem(
      getTextField("JUMP BACK INTO THE ACTION, COLLECT ALL THE D.Y.K.,\rAND BECOME A TRUE MASTER OF THE PAST!"));
  addHighlight(1000);
}

void End::buildFinished() {
  container_->addItem(getImage("finished/title"));
  container_->addItem(getImage("finished/frame"));
  container_->addItem(getStack("finished/star", 5));
  container_->addItem(getTextField(
      "YOU'VE BEATEN EVERY CHALLENGE, COLLECTED EVERY D.Y.K.,\rAND RUN STRAIGHT THROUGH 5 OF HISTORY'S\rMOST "
      "ACCOMPLISHED EMPIRES."));
  container_->addItem(getStack("finished/trophy", 3));
  container_->addItem(
      getTextField("NOW YOUR TRACK STAR WILL ACE TOMORROW'S HISTORY\nEXAM! TIME FLIES WHEN YOU'RE HAVING FUN."));
  container_->addItem(getTokenStrip());
  container_->addItem(getTextField(
      "HINTS OF FUTURE LEVELS TO COME\rBUT DON\u2019T CHANGE OUT OF YOUR RUNNING\rCLOTHES JUST YET!"));
  container_->addItem(
      getTextField("STAY TUNED FOR UPDATES WITH EVEN MORE AWESOME ERAS\rAND EMPIRES TO PLAY THROUGH."));
  container_->addItem(getCharacter(Assets::ARMATURE_INDIA_CHAMPION));
  container_->addItem(getTextField("CREATED AND DEVELOPED BY"));
  container_->addItem(getImage("finished/logo_team"));
  container_->addItem(getCharacter(Assets::ARMATURE_ROME_ENEMY));
  container_->addItem(getImage("finished/dorvas_h"));
  container_->addItem(getCharacter(Assets::ARMATURE_EGYPT_ENEMY_MUMMY));
  container_->addItem(getImage("finished/logo_empires"));
  container_->addItem(getImage("finished/copyright"));
  // These heights are fixed and not worked out from the items above. Adding, removing or resizing
  // an item shifts the rest of the column but leaves the highlights where they are.
  for (double y : {1000.0, 1400.0, 2000.0, 2700.0, 3300.0}) addHighlight(y);
}

disp::DisplayObjectPtr End::getImage(const std::string& id) { return disp::Image::create(atlasTexture(ATLAS, id, WHO)); }

disp::DisplayObjectPtr End::getStack(const std::string& prefix, int count) {
  auto stack = disp::Sprite::create();
  // Numbers start at 1: "almost/star" with 3 loads star1, star2 and star3. All are left at the
  // stack's origin, later ones on top, and the column measures them together as one item.
  for (int i = 1; i <= count; ++i) stack->addChild(getImage(prefix + std::to_string(i)));
  return stack;
}

disp::DisplayObjectPtr End::getTextField(const std::string& text) {
  auto block = disp::Sprite::create();
  // As wide as the page leaves clear of the close button on the narrowest
  // stage; its own line breaks kept where they fit, else the text flows
  // with no word left alone on a line.
  double size = 55;
  auto make = [&](std::uint32_t color, double offset) {
    auto t = disp::TextField::create(TEXT_WIDTH, 0, text, Assets::FONT_POPULAIRE_55, size, color);
    t->setAutoSize(disp::auto_size::VERTICAL);
    t->setHAlign("center");
    // The size is shared by both passes. If the dark copy has to shrink from 55 to 48, the white
    // one starts at 48, so the two match and the dark one shows as a shadow 2 points down and
    // right.
    size = fitFlowing(*t, TEXT_SMALLEST_SIZE);
    t->setPosition(offset, offset);
    block->addChild(t);
  };
  make(0x3A5139, 2);
  make(0xFFFFFF, 0);
  return block;
}

disp::DisplayObjectPtr End::getTokenStrip() {
  auto strip = disp::Sprite::create();
  for (int k = 0; k < 3; ++k) {
    // A display object has only one parent, so each of the three places, at x 0, 150 and 300,
    // needs a clip of its own.
    auto clip = getMovieClip();
    clip->setX(150.0 * k);
    strip->addChildAt(clip, 0);  // each beneath the earlier ones
  }
  return strip;
}

disp::DisplayObjectPtr End::getMovieClip() {
  std::vector<disp::TexturePtr> frames;
  if (auto atlas = Assets::getAtlas(ATLAS)) frames = atlas->getTextures("dyk/");
  // A missing atlas and one without these frames end alike, with an empty sprite in place of the
  // clip, so callers can position the result without a null check.
  if (frames.empty()) {
    rt::tracef("[End] no factoid token frames \"dyk/\" in atlas \"", ATLAS, "\"");
    return disp::Sprite::create();
  }
  auto clip = disp::MovieClip::create(frames, 24);
  // The clip changes frames only while a juggler steps it; the purge in destroy() stops it.
  juggler_->add(clip);
  return clip;
}

disp::DisplayObjectPtr End::getCharacter(const std::string& id) {
  auto tile = disp::Sprite::create();
  // An unseen square that still counts in the bounds, so the tile takes at least 250 by 250 in the
  // column even when the armature is missing.
  auto square = disp::Quad::create(250, 250, 0x000000);
  square->setAlpha(0);
  tile->addChild(square);
  auto shadow = getImage("finished/shadow");
  disp::Rectangle rect(0, 0, 250, 250);
  PositionHelper::align(shadow, 0, 1, 0, 0, &rect);
  tile->addChild(shadow);
  skel::ArmaturePtr armature = Assets::getArmature(id);
  if (!armature) {
    rt::tracef("[End] no armature \"", id, "\": the tile shows its shadow only");
    return tile;
  }
  const auto& figure = armature->display();
  figure->setScaleX(1.5);
  figure->setScaleY(1.5);
  figure->setX(125);
  // Set from the shadow, which rests on the tile's bottom edge: one 40 high has its top at 210,
  // which puts the figure's origin at 230.
  figure->setY(shadow->y() + 20);
  tile->addChild(figure);
  armature->animation().gotoAndPlay("run", 0);
  // The figure moves only while this shared clock is advanced, which advanceTime() does for the
  // scene.
  skel::WorldClock::clock.add(armature);
  return tile;
}

void End::addHighlight(double y) {
  auto image = getImage("highlight");
  // With the pivot in the middle, y is the picture's centre, and x 0 centres it on the point the
  // column gives to highlights_.
  image->alignPivot();
  image->setY(y);
  highlights_->addChild(image);
}

// ------------------------------------------------------------------ running

void End::advanceTime(double time) {
  skel::WorldClock::clock.advanceTime(time);
  // One point a frame, whatever the frame's length, until the bottom.
  if (autoScroll_ && container_->verticalScrollPosition() < container_->maxVerticalScrollPosition())
    container_->scrollToPosition(0, container_->verticalScrollPosition() + 1, 0);
}

// Does not look at the opening delay: a player who drags and lets go within the first 2 s sets the
// page moving at once.
void End::scrollComplete() { autoScroll_ = true; }

void End::scrollStart() { autoScroll_ = false; }

// ------------------------------------------------------------------ teardown

void End::destroy() {
  // Reached from the "removed" listener, dispose() and the destructor, often more than one of them
  // for the same scene. The flag is set before any work, so a nested or later call returns here.
  if (tornDown_) return;
  tornDown_ = true;
  // Empties the shared clock entirely, not just of the characters this page added.
  skel::WorldClock::clock.clear();
  if (clock_) clock_->owner_ = nullptr;
  // Drops the delayed call, the button's tween, the token clips and the clock together.
  juggler_->purge();
  if (auto main = mainJuggler_.lock()) main->remove(juggler_);
  if (container_) {
    container_->removeEventListener(scroll::events::SCROLL_COMPLETE, scrollCompleteListener_);
    container_->removeEventListener(scroll::events::SCROLL_START, scrollStartListener_);
  }
  if (removedListener_) removeEventListener(disp::events::REMOVED, removedListener_);
  removedListener_ = 0;
  alive_.reset();
}

void End::dispose() {
  // Teardown comes first, while the container and its listeners are still whole; the base class
  // then disposes of the children.
  destroy();
  disp::Sprite::dispose();
}

}  // namespace vostrelka
