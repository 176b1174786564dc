// The touch buttons: the press protocol shared by the whole family (press,
// stray past the margin, come back, release inside and outside), disabling
// in mid-press, each member's look, and taps whose listener disposes of the
// button.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "UiHarness.h"
#include "ui/buttons/IconButton.h"
#include "ui/buttons/MenusTextureButton.h"
#include "ui/buttons/MoreAppTextureButton.h"
#include "ui/buttons/SimpleTextureButton.h"
#include "ui/buttons/SimpleTweeningButton.h"

namespace vostrelka::testing {
namespace {

class ButtonsTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The tests work out positions from these made-up sizes, such as (130 - 90) / 2 = 20 for an
    // icon centred on a menu face, so changing a size changes the numbers expected below.
    addAtlas("ui", {{"menus/btn_blue_sm", {130, 130}},
                    {"menus/btn_blue_sm_shadow", {130, 130}},
                    {"menus/icon_next", {90, 90}},
                    {"menus/icon_home", {60, 50}},
                    {"menus/btn_orange_lg", {320, 130}},
                    {"menus/btn_orange_lg_shadow", {320, 130}},
                    {"menus/txt_download", {200, 40}},
                    {"moreapps/icon_app", {100, 100}},
                    {"moreapps/txt_app", {180, 30}},
                    {"bt/btn1_up", {120, 120}},
                    {"bt/btn1_down", {120, 120}},
                    {"bt/icon_star", {70, 70}},
                    {"bt/icon_lock", {50, 60}},
                    {"bt/txt_play", {100, 30}}});
  }

 public:
  disp::TexturePtr texture(const std::string& name) { return Assets::getAtlas("ui")->getTexture(name); }

 protected:

  // Puts a button at (100, 100) on the top layer and counts its events.
  template <typename B>
  std::shared_ptr<B> place(std::shared_ptr<B> b) {
    b->setPosition(100, 100);
    top()->addChild(b);
    b->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) {
      events.push_back("triggered");
      // Remembers how many sounds had played when the event came, which tells whether the button's
      // sound came before or after it.
      soundsAtTrigger = static_cast<int>(sounds.size());
    });
    b->addEventListener(buttons::ON_OUT, [this](disp::Event& e) {
      events.push_back("onout");
      // The pointer form of any_cast gives null unless the payload holds exactly this type, so a
      // shared_ptr to a subclass would fail the check as well as a missing payload.
      auto* sent = std::any_cast<std::shared_ptr<SimpleTextureButton>>(&e.payload);
      outPayloadIsButton = sent && sent->get() == e.target();
    });
    return b;
  }
  int count(const std::string& what) const {
    int n = 0;
    for (const auto& e : events) n += e == what;
    return n;
  }
  std::vector<std::string> events;
  int soundsAtTrigger = -1;
  bool outPayloadIsButton = false;
};

// A base button that enables itself, as every subclass does.
class PlainTweeningButton : public SimpleTweeningButton {
 public:
  PlainTweeningButton() {
    _contents->addChild(disp::Quad::create(100, 100));
    // Set directly in the field, so that a later setEnabled(false) is a change and not a repeat of
    // the current value.
    _enabled = true;
  }
};

// ---------------------------------------------------------------- protocol

struct Family {
  const char* name;
  // A factory rather than a button, since each run disposes of its own and the textures exist only
  // once SetUp has added the atlas.
  std::function<disp::DisplayObjectPtr(ButtonsTest&)> make;
};

struct Gesture {
  const char* name;
  // Moves after the press at (150, 150), as offsets beyond the right,
  // left, top or bottom edge ('r', 'l', 't', 'b'; 'i' back inside).
  std::vector<std::pair<char, double>> moves;
  int taps;
};

class ButtonProtocolTest : public ButtonsTest {
 protected:
  // Plays one gesture on a fresh button and disposes of it, so that no state passes from one
  // gesture to the next.
  void run(const Family& family, const Gesture& g) {
    auto b = family.make(*this);
    b->setPosition(100, 100);
    top()->addChild(b);
    int taps = 0;
    b->addEventListener(disp::events::TRIGGERED, [&](disp::Event&) { ++taps; });
    sounds.clear();
    finger("touchBegin", 150, 150);
    // The margin counts from the bounds as they are during the press (a
    // button of one texture has shrunk by then).
    disp::Rectangle r = b->getBounds(nullptr);
    double x = 150, y = 150;
    // Only one coordinate leaves the press point, so one edge is tested at a time. With bounds
    // from 100 to 220, 'r' with 49 moves the finger to x 269 and with 51 to x 271.
    for (auto [side, beyond] : g.moves) {
      switch (side) {
        case 'r': x = r.x + r.width + beyond; y = 150; break;
        case 'l': x = r.x - beyond; y = 150; break;
        case 't': x = 150; y = r.y - beyond; break;
        case 'b': x = 150; y = r.y + r.height + beyond; break;
        default: x = 150; y = 150; break;
      }
      finger("touchMove", x, y);
    }
    finger("touchEnd", x, y);
    EXPECT_EQ(taps, g.taps) << family.name << ": " << g.name;
    EXPECT_EQ(soundCount("button"), g.taps) << family.name << ": " << g.name;
    b->removeFromParent(true);
  }
};

TEST_F(ButtonProtocolTest, EveryMemberKeepsThePressWithinFiftyPointsAndLosesTheTapBeyond) {
  const Family families[] = {
      {"MenusTextureButton",
       [](ButtonsTest&) { return std::make_shared<MenusTextureButton>("ui", "menus/btn_blue_sm", "menus/icon_next"); }},
      {"MoreAppTextureButton",
       [](ButtonsTest&) { return std::make_shared<MoreAppTextureButton>("ui", "icon_app", "txt_app"); }},
      {"SimpleTextureButton (two textures)",
       [](ButtonsTest& t) {
         return std::make_shared<SimpleTextureButton>(t.texture("bt/btn1_up"), t.texture("bt/btn1_down"));
       }},
      {"SimpleTextureButton (one texture)",
       [](ButtonsTest& t) { return std::make_shared<SimpleTextureButton>(t.texture("bt/btn1_up")); }},
      {"IconButton", [](ButtonsTest&) { return std::make_shared<IconButton>("star", "play"); }},
  };
  // 49 and 51 stand on either side of the margin of 50; what happens at exactly 50 is not fixed
  // here. The last gesture shows that a press once lost stays lost: coming back inside does not
  // restore it.
  const Gesture gestures[] = {
      {"tap inside", {}, 1},
      {"released 49 beyond the right edge", {{'r', 49}}, 1},
      {"released 49 beyond the top edge", {{'t', 49}}, 1},
      {"51 beyond the right edge", {{'r', 51}}, 0},
      {"51 beyond the left edge", {{'l', 51}}, 0},
      {"51 beyond the bottom edge", {{'b', 51}}, 0},
      {"51 beyond, then back inside", {{'r', 51}, {'i', 0}}, 0},
  };
  for (const auto& f : families)
    for (const auto& g : gestures) run(f, g);
}

TEST_F(ButtonsTest, TriggeredComesAfterTheReleaseAndBeforeItsSound) {
  auto b = place(std::make_shared<SimpleTextureButton>(texture("bt/btn1_up"), texture("bt/btn1_down")));
  finger("touchBegin", 150, 150);
  EXPECT_TRUE(b->isDown());
  EXPECT_EQ(b->background()->texture(), b->downState());
  finger("touchEnd", 150, 150);
  EXPECT_EQ(events, (std::vector<std::string>{"onout", "triggered"})) << "the press clears first";
  EXPECT_TRUE(outPayloadIsButton);
  EXPECT_EQ(soundsAtTrigger, 0) << "the sound follows the event";
  EXPECT_EQ(sounds, std::vector<std::string>{"button"});
  EXPECT_FALSE(b->isDown());
  EXPECT_EQ(b->background()->texture(), b->upState());

  // A stray clears the press once, with "onout"; nothing else follows.
  events.clear();
  finger("touchBegin", 150, 150);
  // The right edge is at 220, so 400 is far past the margin. The second move and the release back
  // inside must not send another "onout" or a trigger.
  finger("touchMove", 400, 150);
  finger("touchMove", 420, 150);
  finger("touchEnd", 150, 150);
  EXPECT_EQ(events, std::vector<std::string>{"onout"});
}

TEST_F(ButtonsTest, DisabledButtonsIgnoreTouchesAndOnlyAChangeOfEnabledResets) {
  auto b = place(std::make_shared<SimpleTextureButton>(texture("bt/btn1_up"), texture("bt/btn1_down"), 0.3));
  b->setEnabled(true);
  EXPECT_TRUE(events.empty()) << "the same value does nothing";
  b->setEnabled(false);
  // Disabling sends "onout" even though no finger is down.
  EXPECT_EQ(events, std::vector<std::string>{"onout"});
  EXPECT_DOUBLE_EQ(b->contents()->alpha(), 0.3);
  tap(150, 150);
  EXPECT_EQ(count("triggered"), 0);
  EXPECT_FALSE(b->isDown());
  b->setEnabled(true);
  EXPECT_DOUBLE_EQ(b->contents()->alpha(), 1);
  tap(150, 150);
  EXPECT_EQ(count("triggered"), 1);
}

// ---------------------------------------------------------------- disabling mid-press

TEST_F(ButtonsTest, DisablingInMidPressClearsThePressButAMenusButtonStaysSunk) {
  // SimpleTextureButton: the press clears at once and the release reports nothing.
  auto simple = place(std::make_shared<SimpleTextureButton>(texture("bt/btn1_up"), texture("bt/btn1_down")));
  finger("touchBegin", 150, 150);
  simple->setEnabled(false);
  EXPECT_FALSE(simple->isDown());
  EXPECT_EQ(simple->background()->texture(), simple->upState());
  finger("touchEnd", 150, 150);
  EXPECT_EQ(count("triggered"), 0);
  simple->removeFromParent(true);

  // MenusTextureButton: its setter only stores the flag, so the face stays
  // down and the release is ignored.
  events.clear();
  auto menus = place(std::make_shared<MenusTextureButton>("ui", "menus/btn_blue_sm", "menus/icon_next"));
  finger("touchBegin", 150, 150);
  menus->setEnabled(false);
  step(30);
  EXPECT_DOUBLE_EQ(menus->contents()->y(), 10) << "sunk onto its shadow";
  finger("touchEnd", 150, 150);
  EXPECT_EQ(count("triggered"), 0);
  // Twice the 0.25 s of a rise, so a face that had begun to come up would be back at 0 by now.
  step(30);
  EXPECT_DOUBLE_EQ(menus->contents()->y(), 10);
  EXPECT_DOUBLE_EQ(menus->alpha(), 1) << "looks active";
}

TEST_F(ButtonsTest, AnIconButtonDisabledInMidPressPutsItsIconBack) {
  auto b = place(std::make_shared<IconButton>("star"));
  // Read before the press, because the pressed look moves the icon itself by (1, 2).
  const double restX = b->iconImage->x(), restY = b->iconImage->y();
  finger("touchBegin", 150, 150);
  EXPECT_DOUBLE_EQ(b->iconImage->x(), restX + 1);
  EXPECT_DOUBLE_EQ(b->iconImage->y(), restY + 2);
  b->setEnabled(false);
  EXPECT_DOUBLE_EQ(b->iconImage->x(), restX);
  EXPECT_DOUBLE_EQ(b->iconImage->y(), restY);
  // The offset is already undone. A second undoing at this release would leave the icon at (restX
  // - 1, restY - 2).
  finger("touchEnd", 150, 150);
  b->setEnabled(true);
  // Later taps and strays leave it exactly in place.
  tap(150, 150);
  finger("touchBegin", 150, 150);
  finger("touchMove", 500, 150);
  finger("touchEnd", 500, 150);
  EXPECT_DOUBLE_EQ(b->iconImage->x(), restX);
  EXPECT_DOUBLE_EQ(b->iconImage->y(), restY);
  // Of three presses only the tap counts: the first was disabled under the finger and the last
  // strayed.
  EXPECT_EQ(count("triggered"), 1);
}

// ---------------------------------------------------------------- looks

TEST_F(ButtonsTest, MenusButtonSinksOntoItsShadowAndRises) {
  // The last argument is both how far down the shadow lies and how far the face sinks to meet it.
  auto b = place(std::make_shared<MenusTextureButton>("ui", "menus/btn_blue_sm", "menus/icon_next", 12));
  ASSERT_EQ(b->numChildren(), 2);
  EXPECT_EQ(b->getChildAt(0), b->shadow()) << "the shadow lies behind the face";
  EXPECT_DOUBLE_EQ(b->shadow()->y(), 12);
  EXPECT_DOUBLE_EQ(b->icon()->x(), 20) << "centred: (130 - 90) / 2";
  EXPECT_DOUBLE_EQ(b->icon()->y(), 20);
  b->updateIcon("ui", "menus/icon_home");
  // The new icon is centred by its own size, 60 by 50: (130 - 60) / 2 = 35 and (130 - 50) / 2 =
  // 40.
  EXPECT_DOUBLE_EQ(b->icon()->x(), 35);
  EXPECT_DOUBLE_EQ(b->icon()->y(), 40);
  EXPECT_EQ(b->contents()->numChildren(), 2) << "the old icon is taken out";
  b->updateIcon("ui", "");
  EXPECT_EQ(b->contents()->numChildren(), 2) << "an empty id changes nothing";

  finger("touchBegin", 150, 150);
  // Three frames are 0.05 s, half of the time the sinking takes, so the face has to be strictly
  // between its two ends.
  step(3);
  EXPECT_GT(b->contents()->y(), 0);
  EXPECT_LT(b->contents()->y(), 12);
  step(4);  // 0.1 s
  EXPECT_DOUBLE_EQ(b->contents()->y(), 12);
  finger("touchEnd", 150, 150);
  // The rise ends at 15 frames: after 14 the face is still on its way, and with two more it is
  // home.
  step(14);
  EXPECT_GT(b->contents()->y(), 0) << "0.25 s to rise";
  step(2);
  EXPECT_DOUBLE_EQ(b->contents()->y(), 0);

  // Released while resting at outY: no tween starts.
  b->setEnabled(true);
  b->resetContents();
  EXPECT_TRUE(b->juggler()->empty());

  // setEnabled only stores the flag on this button; deactivate also dims the whole button and
  // hides the shadow, and activate undoes both.
  b->deactivate();
  EXPECT_FALSE(b->enabled());
  EXPECT_DOUBLE_EQ(b->alpha(), 0.5);
  EXPECT_FALSE(b->shadow()->visible());
  b->activate();
  EXPECT_TRUE(b->enabled());
  EXPECT_DOUBLE_EQ(b->alpha(), 1);
  EXPECT_TRUE(b->shadow()->visible());
}

TEST_F(ButtonsTest, MoreAppButtonPlacesIconAndLinesOnItsBackground) {
  // The names come without their folder; the button finds them in the atlas under "moreapps/".
  auto b = place(std::make_shared<MoreAppTextureButton>("ui", "icon_app", "txt_app"));
  ASSERT_TRUE(b->icon());
  EXPECT_DOUBLE_EQ(b->icon()->x(), 16);
  EXPECT_DOUBLE_EQ(b->icon()->y(), 15) << "(130 - 100) / 2";
  EXPECT_EQ(b->contents()->numChildren(), 4);
  auto download = b->contents()->getChildAt(2);
  auto name = b->contents()->getChildAt(3);
  EXPECT_DOUBLE_EQ(download->x(), 94);
  EXPECT_DOUBLE_EQ(download->y(), 61) << "(130 - 40) / 2 + 16";
  EXPECT_DOUBLE_EQ(name->x(), 94);
  EXPECT_DOUBLE_EQ(name->y(), 34) << "(130 - 30) / 2 - 16";
  finger("touchBegin", 150, 150);
  step(7);
  EXPECT_DOUBLE_EQ(b->contents()->y(), 10);
}

TEST_F(ButtonsTest, OneTextureShrinksAtThePressTwoTexturesSwap) {
  auto one = place(std::make_shared<SimpleTextureButton>(texture("bt/btn1_up")));
  tap(150, 150);
  EXPECT_DOUBLE_EQ(one->scaleX(), 0.5);
  EXPECT_DOUBLE_EQ(one->scaleY(), 0.5);
  step(60);
  EXPECT_DOUBLE_EQ(one->scaleX(), 0.5) << "the owner springs it back, not the button";
  one->removeFromParent(true);

  auto two = place(std::make_shared<SimpleTextureButton>(texture("bt/btn1_up"), texture("bt/btn1_down")));
  finger("touchBegin", 150, 150);
  EXPECT_EQ(two->background()->texture(), two->downState());
  // The picture on show has to be replaced at once, as no new press comes to do it; the up picture
  // serves here as the new down state.
  two->setDownState(texture("bt/btn1_up"));
  EXPECT_EQ(two->background()->texture(), two->downState()) << "a new down texture shows while pressed";
  finger("touchEnd", 150, 150);
  EXPECT_DOUBLE_EQ(two->scaleX(), 1);

  EXPECT_THROW(SimpleTextureButton(nullptr), std::invalid_argument);
  try {
    SimpleTextureButton b(nullptr);
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Texture cannot be null");
  }
}

TEST_F(ButtonsTest, IconButtonCentresItsIconAndPutsItsLabelUnderneath) {
  // The names select "bt/icon_star" and "bt/txt_play" in the atlas; the background is style 1
  // unless a number is given.
  auto b = place(std::make_shared<IconButton>("star", "play"));
  EXPECT_DOUBLE_EQ(b->iconImage->x(), 25) << "(120 - 70) / 2";
  EXPECT_DOUBLE_EQ(b->iconImage->y(), 25);
  ASSERT_TRUE(b->labelImage);
  // Centred under the 120-point background, (120 - 100) / 2, and 4 points below its lower edge.
  EXPECT_DOUBLE_EQ(b->labelImage->x(), 10);
  EXPECT_DOUBLE_EQ(b->labelImage->y(), 124);
  EXPECT_EQ(b->getChildIndex(b->iconImage.get()), 1) << "above the background";
  b->setEnabled(false);
  // The icon is a child of the button beside the contents, not inside them, so the contents' alpha
  // does not reach it and it has to be dimmed by itself.
  EXPECT_DOUBLE_EQ(b->iconImage->alpha(), 0.5);
  EXPECT_DOUBLE_EQ(b->labelImage->alpha(), 0.5);
  EXPECT_DOUBLE_EQ(b->contents()->alpha(), 0.5);
  b->setEnabled(true);
  EXPECT_DOUBLE_EQ(b->iconImage->alpha(), 1);
  b->updateIcon("lock");
  EXPECT_DOUBLE_EQ(b->iconImage->width(), 50);
  EXPECT_DOUBLE_EQ(b->iconImage->x(), 35);
  EXPECT_DOUBLE_EQ(b->iconImage->y(), 30);

  auto plain = std::make_shared<IconButton>("star");
  EXPECT_FALSE(plain->labelImage) << "no label picture without a label";
  // Pictures missing from the atlas draw nothing; the button still works.
  vktest::TraceCapture capture;
  // 7 asks for "bt/btn7_up", which the atlas lacks. The capture is already open because the trace
  // is written while the button is built.
  auto missing = place(std::make_shared<IconButton>("nothing", "", 7));
  EXPECT_TRUE(capture.contains("no picture \"bt/btn7_up\""));
  tap(150, 150);
  EXPECT_GE(count("triggered"), 1);
}

TEST_F(ButtonsTest, TheBaseWithoutADisabledAlphaKeepsItsContentsAlpha) {
  auto b = place(std::make_shared<PlainTweeningButton>());
  // NaN stands for no disabled alpha set. It equals nothing, itself included, so it has to be
  // asked for with isnan.
  EXPECT_TRUE(std::isnan(b->alphaWhenDisabled()));
  b->setEnabled(false);
  EXPECT_FALSE(std::isnan(b->contents()->alpha()));
  EXPECT_DOUBLE_EQ(b->contents()->alpha(), 1);
  b->setAlphaWhenDisabled(0.4);
  // Enabled first, so that the next line is a change again and applies the new alpha.
  b->setEnabled(true);
  b->setEnabled(false);
  EXPECT_DOUBLE_EQ(b->contents()->alpha(), 0.4);
}

// ---------------------------------------------------------------- lifetime

TEST_F(ButtonsTest, AListenerMayDisposeOfTheButtonItsTapCameFrom) {
  auto main = framework->juggler();
  {
    auto b = std::make_shared<MenusTextureButton>("ui", "menus/btn_blue_sm", "menus/icon_next");
    b->setPosition(100, 100);
    top()->addChild(b);
    // Weak, here and for the button, so that the test itself keeps neither alive.
    std::weak_ptr<anim::Juggler> juggler = b->juggler();
    EXPECT_TRUE(main->contains(b->juggler().get()));
    // The button is taken from the event. A captured shared_ptr would make the button own itself
    // through its listener, and it would never expire.
    b->addEventListener(disp::events::TRIGGERED, [](disp::Event& e) {
      e.currentTargetAs<disp::DisplayObject>()->removeFromParent(true);
    });
    std::weak_ptr<MenusTextureButton> weak = b;
    b.reset();  // the layer holds the only reference
    // The listener removes the button in the middle of its own release handling, and the sound
    // comes after the event, so the button must live until that handling is done.
    tap(150, 150);
    EXPECT_EQ(sounds, std::vector<std::string>{"button"}) << "the sound still plays";
    EXPECT_TRUE(weak.expired()) << "gone once the tap is over";
    // Passes if the juggler is gone, or if something still holds it but the main juggler no longer
    // runs it.
    EXPECT_TRUE(juggler.expired() || !main->contains(juggler.lock().get()));
    step(30);
  }
  {
    // The same for the texture buttons, whose "onout" and reset follow.
    auto b = std::make_shared<IconButton>("star");
    // The release is then reported by the mouse-up listener, so the disposal happens inside that
    // path.
    b->testNativeMouse = true;
    b->setPosition(100, 100);
    top()->addChild(b);
    b->addEventListener(disp::events::TRIGGERED, [](disp::Event& e) {
      e.currentTargetAs<disp::DisplayObject>()->removeFromParent(true);
    });
    std::weak_ptr<IconButton> weak = b;
    b.reset();
    sounds.clear();
    finger("touchBegin", 150, 150);
    finger("touchEnd", 150, 150);
    EXPECT_EQ(sounds, std::vector<std::string>{"button"});
    EXPECT_TRUE(weak.expired());
  }
}

TEST_F(ButtonsTest, NativeMouseUpModeReportsTheReleaseAnywhere) {
  auto b = place(std::make_shared<MenusTextureButton>("ui", "menus/btn_blue_sm", "menus/icon_next"));
  b->testNativeMouse = true;
  finger("touchBegin", 150, 150);
  finger("touchMove", 900, 700);  // strays: the press clears and the listener goes
  finger("touchEnd", 900, 700);
  EXPECT_EQ(count("triggered"), 0);
  finger("touchBegin", 150, 150);
  finger("touchEnd", 150, 150);
  EXPECT_EQ(count("triggered"), 1) << "reported by the mouse-up, once";
  EXPECT_EQ(soundCount("button"), 1);
  // Pressed and released away from the button: a mouse-up listener left over from the last tap
  // would count this as another.
  finger("touchBegin", 800, 600);
  finger("touchEnd", 800, 600);
  EXPECT_EQ(count("triggered"), 1) << "no listener left after the release";
}

TEST_F(ButtonsTest, DisposingTakesTheJugglerOffTheMainJuggler) {
  auto main = framework->juggler();
  auto b = place(std::make_shared<MenusTextureButton>("ui", "menus/btn_blue_sm"));
  EXPECT_FALSE(b->icon()) << "no icon without an id";
  ASSERT_TRUE(main->contains(b->juggler().get()));
  // Starts the sinking tween, so the button's juggler has something to lose when the button is
  // disposed of.
  finger("touchBegin", 150, 150);
  // The test still holds the button, so its juggler can be examined after the disposal.
  b->removeFromParent(true);
  EXPECT_FALSE(main->contains(b->juggler().get()));
  EXPECT_TRUE(b->juggler()->empty());
  finger("touchEnd", 150, 150);
  EXPECT_EQ(count("triggered"), 0);
}

}  // namespace
}  // namespace vostrelka::testing
