#pragma once
// The empire summary's column of factoid tiles: one FactoidIconButton per
// factoid of the empire, in factoid order, in a vertical scroll container
// the player drags. Each tile's look comes from the saved progress read at
// construction (locked: dimmed; unlocked and unread: the "new" mark).
//
// Geometry: the first tile's top edge sits at the top offset (the height of
// the empire's "facts_shadow" less 8), tiles 10 points apart. A page is the
// content's height over the number of tiles (about one tile and its gap);
// totalPages is the number of whole pages below the top offset on the
// stage. An empire without factoids has no pages (page height 0, 0 pages)
// and scrolls nowhere.
//
// While the player drags the list the tiles take no touches (isScrolling()
// is true), so a drag that ends on a tile is no tap. The tiles' bubbling
// "triggered" passes through the container; it sends no events of its own.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/juggler.h"
#include "platform/display/sprite.h"
#include "platform/scroll/scroll_container.h"
#include "ui/levelsummary/FactoidTiles.h"

namespace vostrelka {

class FactoidsContainer : public disp::Sprite, public FactoidTiles {
 public:
  explicit FactoidsContainer(const std::string& empire);
  static std::shared_ptr<FactoidsContainer> create(const std::string& empire) {
    return std::make_shared<FactoidsContainer>(empire);
  }

  const std::vector<FactoidIconButtonPtr>& factoidBtns() const override { return _factoidBtns; }
  bool isScrolling() const override;

  // Pops the last `dyks` unlocked tiles (star particles, a swell and an
  // elastic spring back, "facts_star_found"), 0.1 s apart, on `juggler`.
  // Nothing when dyks is 0 or more than the unlocked count.
  void sparkle(int dyks, const std::shared_ptr<anim::Juggler>& juggler);
  // Scrolls (1.0 s) so that the last unlocked tile is in view: page
  // max(0, unlocked − totalPages); every factoid counts with
  // "debug.unlock_dyks".
  void scrollToLast();
  void dispose() override;

  int dyksTotal() const { return dyksTotal_; }
  int dyksUnlocked() const { return dyksUnlocked_; }
  int totalPages() const { return totalPages_; }
  int pageHeight() const { return pageHeight_; }
  int topOffset() const { return topOffset_; }
  // The scroll container (tests drive it like the player).
  const scroll::ScrollContainerPtr& scroller() const { return _scrollingFactoids; }

 private:
  void onStartScroll();
  void onStopScroll();

  int dyksTotal_ = 0;
  int dyksUnlocked_ = 0;
  int totalPages_ = 0;
  int pageHeight_ = 0;
  int topOffset_ = 0;
  scroll::ScrollContainerPtr _scrollingFactoids;
  disp::SpritePtr _factoidsContainer;
  std::vector<FactoidIconButtonPtr> _factoidBtns;
};

using FactoidsContainerPtr = std::shared_ptr<FactoidsContainer>;

}  // namespace vostrelka
