#include "ui/Curtains.h"

#include "core/Config.h"
#include "core/Delay.h"
#include "platform/anim/juggler.h"
#include "platform/display/scene_graph.h"
#include "platform/display/text_field.h"
#include "ui/StandInText.h"

namespace vostrelka {

namespace {

std::shared_ptr<anim::Juggler> mainJuggler() { return disp::SceneGraph::currentJuggler(); }

std::uint32_t mapColor(const std::string& empire) {
  if (empire == "china") return 0x8A1C1C;
  if (empire == "egypt") return 0xC9A24A;
  if (empire == "india") return 0xD9782D;
  if (empire == "maya") return 0x2E7D4F;
  if (empire == "rome") return 0x7A2E8A;
  return 0x444444;
}

}  // namespace

std::shared_ptr<Curtains> Curtains::create() { return std::make_shared<Curtains>(); }

Curtains::Curtains() {
  setName("curtains");
  double w = Config::stageWidth > 0 ? Config::stageWidth : 1024;
  double h = Config::stageHeight > 0 ? Config::stageHeight : 768;
  curtain_ = disp::Quad::create(w, h, 0x000000);
  curtain_->setAlpha(0);
  curtain_->setVisible(false);
  addChild(curtain_);

  map_ = disp::Sprite::create();
  map_->setVisible(false);
  addChild(map_);

  loader_ = disp::Sprite::create();
  loader_->setAlpha(0);
  loader_->setVisible(false);
  loader_->setTouchable(false);
  caption_ = StandInText::create("LOADING", 240, 40);
  caption_->setPosition(w / 2 - 120, h / 2 + 40);
  loader_->addChild(caption_);
  spinner_ = disp::Sprite::create();
  auto blade = disp::Quad::create(48, 8, 0xFFFFFF);
  blade->alignPivot();
  spinner_->addChild(blade);
  spinner_->setPosition(w / 2, h / 2);
  loader_->addChild(spinner_);
  addChild(loader_);
}

void Curtains::closeCurtains(Callback callback, const std::string& empireID) {
  auto juggler = mainJuggler();
  std::weak_ptr<Curtains> weak = std::static_pointer_cast<Curtains>(sharedSelf());
  if (juggler) juggler->removeTweens(curtain_);
  pendingOpen_.clear();  // an opening cut short never completes
  curtain_->setVisible(true);
  mapEmpire_ = empireID;
  if (!empireID.empty()) {
    // The loading map of the empire with the loading caption.
    map_->removeChildren(0, -1, true);
    double w = curtain_->width(), h = curtain_->height();
    map_->addChild(disp::Quad::create(w * 0.8, h * 0.8, mapColor(empireID)));
    map_->getChildAt(0)->setPosition(w * 0.1, h * 0.1);
    auto name = StandInText::create(empireID, w * 0.5, 80);
    name->setPosition(w * 0.25, h * 0.2);
    map_->addChild(name);
    auto caption = StandInText::create("LOADING", 240, 40);
    caption->setPosition(w / 2 - 120, h * 0.75);
    map_->addChild(caption);
    map_->setVisible(true);
  }
  auto done = [weak, callback] {
    auto self = weak.lock();
    if (!self) return;
    self->areOpen_ = false;
    if (callback) callback();
  };
  if (!juggler) {
    curtain_->setAlpha(1);
    done();
    return;
  }
  juggler->tween(curtain_, CURTAIN_TIME, {.to = {{"alpha", 1}}, .transition = "linear", .onComplete = done});
}

void Curtains::openCurtains(Callback callback) {
  auto juggler = mainJuggler();
  std::weak_ptr<Curtains> weak = std::static_pointer_cast<Curtains>(sharedSelf());
  // The map leaves first.
  map_->setVisible(false);
  map_->removeChildren(0, -1, true);
  mapEmpire_.clear();
  // Each call is answered once: a second opening during one keeps the
  // first one's callback for the end of the fade.
  pendingOpen_.push_back(std::move(callback));
  auto done = [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->curtain_->setVisible(false);
    self->areOpen_ = true;
    auto callbacks = std::move(self->pendingOpen_);
    self->pendingOpen_.clear();
    for (auto& cb : callbacks)
      if (cb) cb();
  };
  if (!juggler) {
    curtain_->setAlpha(0);
    done();
    return;
  }
  juggler->removeTweens(curtain_);
  juggler->tween(curtain_, CURTAIN_TIME, {.to = {{"alpha", 0}}, .transition = "linear", .onComplete = done});
}

void Curtains::showLoader(Callback callback) {
  auto juggler = mainJuggler();
  // The fonts arrive with the essential assets: the caption is made again
  // once one is there.
  if (!std::dynamic_pointer_cast<disp::TextField>(caption_)) {
    auto caption = StandInText::create("LOADING", 240, 40);
    if (std::dynamic_pointer_cast<disp::TextField>(caption)) {
      caption->setPosition(caption_->x(), caption_->y());
      loader_->removeChild(caption_, true);
      loader_->addChildAt(caption, 0);
      caption_ = caption;
    }
  }
  loaderShown_ = true;
  loader_->setVisible(true);
  if (juggler) {
    juggler->removeTweens(loader_);
    juggler->tween(loader_, LOADER_TIME, {.to = {{"alpha", 1}}, .transition = "linear"});
    if (!juggler->containsTweens(spinner_))
      juggler->tween(spinner_, 1.0, {.to = {{"rotation", 6.283}}, .transition = "linear", .repeatCount = 0});
  } else {
    loader_->setAlpha(1);
  }
  Delay::callNextFrame([callback] {
    if (callback) callback();
  });
}

void Curtains::hideLoader(Callback callback) {
  auto juggler = mainJuggler();
  loaderShown_ = false;
  std::weak_ptr<disp::Sprite> loader = loader_;
  if (juggler) {
    juggler->removeTweens(loader_);
    juggler->removeTweens(spinner_);
    juggler->tween(loader_, LOADER_TIME, {.to = {{"alpha", 0}}, .transition = "linear", .onComplete = [loader] {
                     if (auto l = loader.lock()) l->setVisible(false);
                   }});
  } else {
    loader_->setAlpha(0);
    loader_->setVisible(false);
  }
  if (callback) Delay::callNextFrame([callback] { callback(); });
}

void Curtains::dispose() {
  if (auto juggler = mainJuggler()) {
    juggler->removeTweens(curtain_);
    juggler->removeTweens(loader_);
    juggler->removeTweens(spinner_);
  }
  disp::Sprite::dispose();
}

}  // namespace vostrelka
