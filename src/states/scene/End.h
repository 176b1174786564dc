#pragma once
// The end screen: the closing page once every star (and, for the
// "finished" page, every factoid) is collected. One tall column of
// pictures, texts, looping factoid tokens and running characters in a
// vertical scroll container. The page stands still for 2 s, then scrolls
// itself up one point a frame until the bottom; a drag by the player stops
// that, and it goes on from wherever the player leaves the page once the
// container reports the player's scrolling complete. The container's
// scrolling by code sends no "scrollStart"/"scrollComplete", so the page's
// own steps never cancel themselves. A close button (it stays in place) and
// the back key return to the run's empire summary, or to the home screen.
//
// Teardown runs on "removed" of the scene itself only: a piece taken off
// the page below it bubbles "removed" too and must not end the page.
#include <memory>
#include <string>

#include "core/SceneHooks.h"
#include "platform/anim/juggler.h"
#include "platform/display/event.h"
#include "platform/display/quad.h"
#include "platform/display/sprite.h"
#include "platform/scroll/scroll_container.h"
#include "ui/buttons/SimpleTextureButton.h"

namespace vostrelka {

class End : public disp::Sprite, public SceneHooks {
 public:
  static constexpr double AUTO_SCROLL_DELAY = 2.0;
  // The page's texts: clear of the close button on a 1024-point stage.
  static constexpr double TEXT_WIDTH = 760, TEXT_SMALLEST_SIZE = 34;

  End();
  ~End() override;

  // The scene's clock step: the characters' clock, then one point of
  // automatic scrolling.
  void advanceTime(double time);

  void dispose() override;

  // ---- read access (tests, pictures)
  bool autoScroll() const { return autoScroll_; }
  bool finishedPage() const { return finished_; }
  const std::shared_ptr<scroll::ScrollContainer>& container() const { return container_; }
  const disp::SpritePtr& highlights() const { return highlights_; }
  const SimpleTextureButtonPtr& closeButton() const { return closeButton_; }
  const std::shared_ptr<anim::Juggler>& juggler() const { return juggler_; }
  bool tornDown() const { return tornDown_; }

 private:
  class Clock;

  void buildButtons();
  void onOut(disp::Event& e);
  void onClose();
  void buildScroll();
  void buildAlmost();
  void buildFinished();
  disp::DisplayObjectPtr getImage(const std::string& id);
  disp::DisplayObjectPtr getStack(const std::string& prefix, int count);
  disp::DisplayObjectPtr getTextField(const std::string& text);
  disp::DisplayObjectPtr getTokenStrip();
  disp::DisplayObjectPtr getMovieClip();
  disp::DisplayObjectPtr getCharacter(const std::string& id);
  void addHighlight(double y);
  void scrollComplete();
  void scrollStart();
  void destroy();

  bool autoScroll_ = false;
  bool finished_ = false;
  bool tornDown_ = false;
  std::shared_ptr<anim::Juggler> juggler_;
  std::weak_ptr<anim::Juggler> mainJuggler_;
  std::shared_ptr<Clock> clock_;
  std::shared_ptr<scroll::ScrollContainer> container_;
  disp::SpritePtr highlights_;
  SimpleTextureButtonPtr closeButton_;
  disp::ListenerId removedListener_ = 0, scrollStartListener_ = 0, scrollCompleteListener_ = 0;
  // Lets the back key's handler outlive the scene safely.
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

using EndPtr = std::shared_ptr<End>;

}  // namespace vostrelka
