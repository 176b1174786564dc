#pragma once
// A pool of frame animations of one frame sequence, played on a juggler.
// The last clip given back is the first handed out again. Clips of a pool
// that does not loop come back by themselves when they complete; those of a
// looping pool are given back by their user. A pool made with a length of 0
// grows on demand (every pool of the game); a fixed one starts with `len`
// clips and then fails.
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/anim/juggler.h"
#include "platform/display/event.h"
#include "platform/display/movie_clip.h"
#include "platform/display/texture.h"

namespace vostrelka {

class MovieClipPool {
 public:
  // A negative `len` is taken as 0 (trace line).
  MovieClipPool(std::vector<disp::TexturePtr> textures, std::shared_ptr<anim::Juggler> juggler, bool loop = false,
                int fps = 24, int len = 0);
  ~MovieClipPool();
  MovieClipPool(const MovieClipPool&) = delete;
  MovieClipPool& operator=(const MovieClipPool&) = delete;

  // The last clip of the pool, or a new one; added to the pool's juggler
  // unless `animated` is false (then animate() does it later), pivot at its
  // top-left corner. The caller places and starts it. An empty fixed pool
  // throws std::runtime_error("You exhausted the pool!").
  disp::MovieClipPtr getMovieClip(bool animated = true);
  // Puts a clip handed out without animation on the pool's juggler.
  void animate(const disp::MovieClipPtr& mc);

  // Takes a clip back: stopped, on its second frame (the first for a
  // one-frame clip), at the pool's fps and alpha 1, off the juggler with its
  // tweens there, at the end of the pool. A clip already in the pool, or null, is refused (trace
  // line).
  void returnMovieClip(const disp::MovieClipPtr& mc);

  // A new clip of the pool's frames at its fps; for a pool that does not
  // loop, its looping is off and its "complete" goes to onComplete.
  disp::MovieClipPtr newMovieClip();

  // "complete" of a clip of this pool: a movie-clip target leaves its parent
  // (not disposed) and is given back.
  void onComplete(disp::Event& e);

  // Makes clips ahead until `count` wait in the pool, so that a run's
  // screens take them instead of making them in the step they appear. A
  // fixed pool makes none (trace line).
  void reserve(std::size_t count);

  bool fixed() const { return core_->fixed; }
  std::size_t size() const { return core_->pool.size(); }

 private:
  // What a clip's "complete" listener reaches; it lives as long as the pool,
  // and clips that outlive the pool find it gone.
  struct Core {
    bool fixed = false;
    int fps = 24;
    bool loop = false;
    std::vector<disp::MovieClipPtr> pool;
    std::unordered_set<const disp::MovieClip*> pooled;
    std::vector<disp::TexturePtr> textures;
    std::shared_ptr<anim::Juggler> juggler;
    void returnMovieClip(const disp::MovieClipPtr& mc);
    void onComplete(disp::Event& e);
  };
  std::shared_ptr<Core> core_;
};

}  // namespace vostrelka
