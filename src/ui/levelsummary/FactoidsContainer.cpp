/*
 * Lays out one tile per factoid of an empire in a single scrolling column and lets the owner make
 * new tiles sparkle or scroll to the latest unlocked one. The constructor reads the totals and
 * each tile's state once, then derives the page size and scroll limits from the finished column.
 * Those stored counts steer sparkle() and scrollToLast() later. Dragging switches off touch on the
 * content sprite, and that same switch is what isScrolling() reports.
 */
#include "ui/levelsummary/FactoidsContainer.h"

#include <algorithm>
#include <cmath>

#include "assets/Assets.h"
#include "core/Config.h"
#include "managers/DyksManager.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "core/SoundSeam.h"
#include "platform/anim/transitions.h"
#include "platform/runtime/trace.h"
#include "ui/AtlasTexture.h"
#include "ui/levelsummary/SummaryAtlas.h"

namespace vostrelka {

namespace {
constexpr const char* WHO = "FactoidsContainer";
constexpr double TILE_GAP = 10;
}  // namespace

FactoidsContainer::FactoidsContainer(const std::string& empire)
    : _scrollingFactoids(scroll::ScrollContainer::create()), _factoidsContainer(disp::Sprite::create()) {
  // Tree: this → scroll container → content sprite → tiles.
  _scrollingFactoids->addItem(_factoidsContainer);
  addChild(_scrollingFactoids);

  const std::string atlas = summaryAtlasName(empire, WHO);
  // The texture is fetched only for its height: a shadow 60 px high starts the column at 52.
  topOffset_ = static_cast<int>(atlasTexture(atlas, "facts_shadow", WHO)->height() - 8);

  // Tiles, one column.
  dyksTotal_ = DyksManager::getDyksLength(empire);
  dyksUnlocked_ = SaveManager::getEmpireDyksUnlocked(empire);
  for (int i = 0; i < dyksTotal_; ++i) {
    pugi::xml_node data = DyksManager::getDykData(empire, i);
    auto tile = FactoidIconButton::create(atlas, data.attribute("type").as_string(), i, data.attribute("id").as_int(),
                                          1, data.text().as_string(), DyksManager::getDykUnlockedStatus(empire, i),
                                          SaveManager::getEmpireDykReadStatus(empire, i));
    tile->alignPivot("center", "center");
    tile->setX(tile->width() / 2);
    // The pivot is the tile's centre, hence the added half height. With an offset of 52 and tiles
    // 100 high, the centres lie at 102, 212, 322.
    tile->setY(topOffset_ + i * (tile->height() + TILE_GAP) + tile->height() / 2);
    _factoidsContainer->addChild(tile);
    _factoidBtns.push_back(tile);
  }
  // The content sprite was handed to the scroller while still empty, so the scroller is told that
  // its content has changed.
  _scrollingFactoids->invalidate();

  _scrollingFactoids->addEventListener(scroll::events::BEGIN_INTERACTION, [this](disp::Event&) { onStartScroll(); });
  _scrollingFactoids->addEventListener(scroll::events::END_INTERACTION, [this](disp::Event&) { onStopScroll(); });

  // The scroller: a page is about one tile and its gap.
  const double stageHeight = Config::stageHeight;
  const double contentHeight = _factoidsContainer->height();
  _scrollingFactoids->setHeight(stageHeight);
  // The column has one gap fewer than tiles, so a page comes out slightly under a tile and its
  // gap: five tiles of 100 measure 540, which gives 108. With no tiles the page height is 0, and
  // the division here and the one for totalPages_ are skipped.
  pageHeight_ = dyksTotal_ > 0 ? static_cast<int>(std::floor(contentHeight / dyksTotal_ + 0.5)) : 0;
  _scrollingFactoids->setPageHeight(pageHeight_);
  double lastTile = _factoidBtns.empty() ? 0 : _factoidBtns.back()->height();
  _scrollingFactoids->setMaxHeight(contentHeight - lastTile - stageHeight / 2);
  _scrollingFactoids->setClipContent(false);
  // How many pages fit below the offset: a stage height of 640 gives (640 - 52) / 108, rounded
  // down to 5.
  totalPages_ = pageHeight_ > 0 ? static_cast<int>(std::floor((stageHeight - topOffset_) / pageHeight_)) : 0;
}

bool FactoidsContainer::isScrolling() const { return !_factoidsContainer->touchable(); }

void FactoidsContainer::onStartScroll() { _factoidsContainer->setTouchable(false); }
void FactoidsContainer::onStopScroll() { _factoidsContainer->setTouchable(true); }

void FactoidsContainer::sparkle(int dyks, const std::shared_ptr<anim::Juggler>& juggler) {
  if (!juggler) return;
  double delay = 0;
  // The newest tiles are taken to be the last unlocked ones: with 7 unlocked and 2 new, tiles 5
  // and 6 sparkle. Asking for more than are unlocked does nothing.
  int first = dyksUnlocked_ - dyks;
  if (first < 0) return;
  for (int i = first; i < dyksUnlocked_ && i < static_cast<int>(_factoidBtns.size()); ++i) {
    auto& tile = _factoidBtns[static_cast<size_t>(i)];
    tile->animateNew(juggler);
    // Each tile swells to double size in 0.2 s, and the second tween takes over at that moment to
    // spring it back. Every further tile starts 0.1 s later, with its own sound.
    juggler->tween(tile, 0.2,
                   {.to = {{"scaleX", 2}, {"scaleY", 2}}, .transitionFunc = anim::penner::Quad::easeOut, .delay = delay});
    juggler->tween(tile, 1.2,
                   {.to = {{"scaleX", 1}, {"scaleY", 1}},
                    .transitionFunc = anim::penner::Elastic::easeOut,
                    .delay = delay + 0.2});
    juggler->delayCall([] { SoundSeam::playSFX("facts_star_found", 1); }, delay);
    delay += 0.1;
  }
}

void FactoidsContainer::scrollToLast() {
  int n = SaveManager::getSetting(Settings::DEBUG_UNLOCK_DYKS).toBoolean() ? dyksTotal_ : dyksUnlocked_;
  // Scrolls just far enough to bring the last counted tile into view: 12 tiles with 5 pages
  // fitting go to page 7, while 3 tiles stay at page 0.
  int page = std::max(0, n - totalPages_);
  _scrollingFactoids->scrollToPageIndex(0, page, 1.0);
}

void FactoidsContainer::dispose() {
  _factoidBtns.clear();
  // Index 0 is taken again on each pass, so the removal is what ends the loop. The local pointer
  // keeps the item alive until it has been disposed and removed.
  while (_scrollingFactoids->numItems() > 0) {
    auto item = _scrollingFactoids->itemAt(0);
    item->dispose();
    _scrollingFactoids->removeItem(item, false);
  }
  disp::Sprite::dispose();
}

}  // namespace vostrelka
