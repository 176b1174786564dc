/*
 * Keeps clips of one frame sequence in a stack and moves them between the pool, the juggler and
 * the caller. All state sits in a shared Core, because the "complete" listener of a non-looping
 * clip can fire after the pool object is gone. Such a clip runs from getMovieClip through
 * onComplete back to returnMovieClip without help from its user. As the pool vector and the pooled
 * set describe the same clips, they change together.
 */
#include "game/utils/MovieClipPool.h"

#include <stdexcept>

#include "platform/runtime/trace.h"

namespace vostrelka {

MovieClipPool::MovieClipPool(std::vector<disp::TexturePtr> textures, std::shared_ptr<anim::Juggler> juggler, bool loop,
                             int fps, int len)
    : core_(std::make_shared<Core>()) {
  if (len < 0) {
    rt::tracef("[MovieClipPool] length ", len, " taken as 0");
    len = 0;
  }
  // These settings come before the loop below because newMovieClip reads the textures, fps and
  // loop flag from the Core.
  core_->fixed = len != 0;
  core_->fps = fps;
  core_->loop = loop;
  core_->textures = std::move(textures);
  core_->juggler = std::move(juggler);
  // Filled from the last place to the first.
  core_->pool.resize(len);
  // With len 3 the places are filled 2, 1, 0, so the first clip made sits at the back and is
  // handed out first.
  for (int i = len - 1; i >= 0; --i) {
    core_->pool[i] = newMovieClip();
    core_->pooled.insert(core_->pool[i].get());
  }
}

MovieClipPool::~MovieClipPool() = default;

void MovieClipPool::reserve(std::size_t count) {
  Core& c = *core_;
  if (c.fixed) {
    rt::trace("[MovieClipPool] reserve: a fixed pool makes no more clips");
    return;
  }
  while (c.pool.size() < count) {
    c.pool.push_back(newMovieClip());
    c.pooled.insert(c.pool.back().get());
  }
}

disp::MovieClipPtr MovieClipPool::newMovieClip() {
  auto mc = disp::MovieClip::create(core_->textures, core_->fps);
  if (!core_->loop) {
    mc->setLoop(false);
    // The capture is weak because the Core owns waiting clips and each clip owns its listener: a
    // strong one would close a cycle and keep them all alive.
    mc->addEventListener(disp::events::COMPLETE, [weak = std::weak_ptr<Core>(core_)](disp::Event& e) {
      if (auto core = weak.lock()) core->onComplete(e);
    });
  }
  return mc;
}

disp::MovieClipPtr MovieClipPool::getMovieClip(bool animated) {
  Core& c = *core_;
  disp::MovieClipPtr mc;
  if (!c.pool.empty()) {
    mc = std::move(c.pool.back());
    c.pool.pop_back();
    c.pooled.erase(mc.get());
  } else if (c.fixed) {
    throw std::runtime_error("You exhausted the pool!");
  } else {
    mc = newMovieClip();
  }
  // Done for new and reused clips alike, since returnMovieClip leaves the pivot as the user set
  // it.
  mc->setPivotX(0);
  mc->setPivotY(0);
  if (animated) animate(mc);
  return mc;
}

void MovieClipPool::animate(const disp::MovieClipPtr& mc) {
  if (core_->juggler) core_->juggler->add(mc);
}

void MovieClipPool::returnMovieClip(const disp::MovieClipPtr& mc) { core_->returnMovieClip(mc); }

void MovieClipPool::onComplete(disp::Event& e) { core_->onComplete(e); }

void MovieClipPool::Core::returnMovieClip(const disp::MovieClipPtr& mc) {
  if (!mc) {
    rt::trace("[MovieClipPool] returnMovieClip: no clip");
    return;
  }
  if (!pooled.insert(mc.get()).second) {
    rt::trace("[MovieClipPool] returnMovieClip: the clip is already in the pool");
    return;
  }
  mc->stop();
  // Frames count from 0, so frame 1 exists only when there are at least two.
  if (mc->numFrames() > 1) mc->setCurrentFrame(1);
  mc->setFps(fps);
  mc->setAlpha(1);
  if (juggler) {
    juggler->remove(mc.get());
    // A tween still moving the clip (a collected coin's fly-off) must not
    // move it once it is handed out again.
    juggler->removeTweens(anim::TweenTarget(mc));
  }
  pool.push_back(mc);
}

void MovieClipPool::Core::onComplete(disp::Event& e) {
  auto* target = e.targetAs<disp::MovieClip>();
  if (!target) return;
  // This strong reference keeps the clip alive when removeFromParent drops the parent's, which may
  // be the last one.
  auto mc = std::static_pointer_cast<disp::MovieClip>(target->sharedSelf());
  mc->removeFromParent();
  returnMovieClip(mc);
}

}  // namespace vostrelka
