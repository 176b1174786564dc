// The image and movie-clip pools: reuse, texture changes, fixed pools and
// the clip lifecycle on a juggler.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "game/utils/ImagePool.h"
#include "game/utils/MovieClipPool.h"
#include "platform/anim/juggler.h"
#include "platform/display/sprite.h"
#include "platform/display/texture.h"
#include "platform/display/texture_atlas.h"
#include "test_support.h"

using namespace vostrelka;

namespace {

// The two regions differ in width and height, so a test can tell from an image's size which
// texture it shows.
disp::TextureAtlasPtr atlas() {
  auto a = disp::TextureAtlas::create(disp::Texture::empty(256, 256));
  a->addRegion("vase", {0, 0, 40, 60});
  a->addRegion("smoke", {40, 0, 20, 20});
  return a;
}

std::vector<disp::TexturePtr> frames(int n) {
  std::vector<disp::TexturePtr> f;
  for (int i = 0; i < n; ++i) f.push_back(disp::Texture::empty(10, 10));
  return f;
}

}  // namespace

TEST(ImagePool, AGrowingPoolHandsBackTheLastImageReturned) {
  ImagePool pool(atlas());
  // A pool built from an atlas alone grows on demand; giving a name and a count makes it fixed.
  EXPECT_FALSE(pool.fixed());
  auto a = pool.getImage("vase");
  auto b = pool.getImage("vase");
  EXPECT_NE(a, b);
  EXPECT_EQ(a->width(), 40);
  EXPECT_EQ(a->height(), 60);
  pool.returnImage(a);
  pool.returnImage(b);
  EXPECT_EQ(pool.getImage("vase"), b);
  EXPECT_EQ(pool.getImage("vase"), a);
  // The size counts waiting images only, so it is 0 while both are out.
  EXPECT_EQ(pool.size(), 0u);
}

TEST(ImagePool, AnotherTextureResetsSizePivotAndRotationTheSameKeepsThem) {
  ImagePool pool(atlas());
  auto img = pool.getImage("vase");
  img->setPivotX(20);
  img->setPivotY(30);
  img->setRotation(0.5);
  // Scale is treated unlike pivot and rotation: it is set back on every request, even when the
  // texture stays the same.
  img->setScaleX(-1);
  pool.returnImage(img);
  auto same = pool.getImage("vase");
  ASSERT_EQ(same, img);
  EXPECT_EQ(same->pivotX(), 20);
  // Rotation and pivot survive when the same name is asked for again, so a caller that needs other
  // values must set them.
  EXPECT_DOUBLE_EQ(same->rotation(), 0.5);
  EXPECT_EQ(same->scaleX(), 1) << "every image comes out with scaleX 1";

  pool.returnImage(same);
  auto other = pool.getImage("smoke");
  // Free images are not sorted by name. The one that showed the vase is handed out again with the
  // smoke texture.
  ASSERT_EQ(other, img);
  // The pool is empty here, so this request makes a second image; the two must share one texture
  // object.
  EXPECT_EQ(other->texture(), pool.getImage("smoke")->texture()) << "one texture per name";
  EXPECT_EQ(other->width(), 20);
  EXPECT_EQ(other->height(), 20);
  EXPECT_EQ(other->pivotX(), 0);
  EXPECT_EQ(other->pivotY(), 0);
  EXPECT_EQ(other->rotation(), 0);
}

TEST(ImagePool, ReservedImagesAreHandedOutAsImagesMadeOnDemand) {
  ImagePool reserved(atlas()), onDemand(atlas());
  reserved.reserve(3);
  EXPECT_EQ(reserved.size(), 3u);
  // The number is how many should wait in all, not how many to add, so 2 changes nothing when 3
  // are there.
  reserved.reserve(2);
  EXPECT_EQ(reserved.size(), 3u) << "enough wait already";
  // Three requests use up exactly the three reserved images, and the change of name makes sure
  // that each gets the right picture.
  for (const char* name : {"vase", "smoke", "vase"}) {
    SCOPED_TRACE(name);
    auto a = reserved.getImage(name);
    auto b = onDemand.getImage(name);
    EXPECT_EQ(a->width(), b->width());
    EXPECT_EQ(a->height(), b->height());
    EXPECT_EQ(a->pivotX(), b->pivotX());
    EXPECT_EQ(a->pivotY(), b->pivotY());
    EXPECT_EQ(a->rotation(), b->rotation());
    EXPECT_EQ(a->scaleX(), b->scaleX());
    EXPECT_EQ(a->texture()->width(), b->texture()->width()) << "the named picture, not the whole atlas";
  }
  EXPECT_EQ(reserved.size(), 0u) << "the reserve was used, not new images";

  vktest::TraceCapture trace;
  ImagePool fixed(atlas(), "vase", 2);
  // A fixed pool is full from the start and refuses to grow: it keeps its 2 images and writes a
  // trace line.
  fixed.reserve(5);
  EXPECT_EQ(fixed.size(), 2u);
  EXPECT_TRUE(trace.contains("fixed pool"));
}

TEST(ImagePool, AFixedPoolOfThreeFailsOnTheFourthRequest) {
  ImagePool pool(atlas(), "vase", 3);
  EXPECT_TRUE(pool.fixed());
  // The pool was filled with vases but is asked for smoke: a fixed pool limits the number of
  // images, not the names.
  for (int i = 0; i < 3; ++i) EXPECT_NE(pool.getImage("smoke"), nullptr);
  try {
    pool.getImage("smoke");
    // Reached only if the fourth request does not throw.
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "You exhausted the pool!");
  }
}

TEST(ImagePool, SecondReturnsNullsAndUnknownNamesAreHandledWithATraceLine) {
  vktest::TraceCapture trace;
  ImagePool pool(atlas());
  auto img = pool.getImage("vase");
  pool.returnImage(img);
  pool.returnImage(img);
  pool.returnImage(nullptr);
  // Three returns leave one image: the repeated one and the null are both dropped. A double entry
  // would give one image to two users.
  EXPECT_EQ(pool.size(), 1u);
  EXPECT_TRUE(trace.contains("already in the pool"));
  auto missing = pool.getImage("nothing");
  // An unknown name still yields an image, so callers get no null for it.
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(trace.count("no texture \"nothing\""), 1);
  pool.getImage("nothing");
  // The failed lookup is remembered, so a name requested again does not fill the trace.
  EXPECT_EQ(trace.count("no texture \"nothing\""), 1) << "looked up once per pool";
}

TEST(MovieClipPool, AOneShotClipReturnsItselfWhenItCompletesAndComesBackOnFrameOne) {
  auto juggler = std::make_shared<anim::Juggler>();
  MovieClipPool pool(frames(4), juggler, false, 24);
  auto layer = disp::Sprite::create();
  auto mc = pool.getMovieClip();
  // The pool puts the clip on the juggler itself, so the caller only adds it to a layer and plays
  // it.
  EXPECT_TRUE(juggler->contains(mc.get()));
  EXPECT_EQ(mc->pivotX(), 0);
  mc->setAlpha(0.3);
  mc->setFps(72);
  layer->addChild(mc);
  mc->play();
  juggler->advanceTime(0.03);  // 4 frames at 72 fps last 0.056 s
  EXPECT_EQ(mc->parent(), layer.get()) << "still playing";
  // Runs past the end of the clip. Completion alone must take it off its layer and the juggler and
  // put it back in the pool.
  juggler->advanceTime(1);
  EXPECT_EQ(mc->parent(), nullptr);
  EXPECT_FALSE(juggler->contains(mc.get()));
  EXPECT_EQ(pool.size(), 1u);
  EXPECT_FALSE(mc->isPlaying());
  // Frames count from 0, so a returned clip waits on its second frame.
  EXPECT_EQ(mc->currentFrame(), 1);
  EXPECT_EQ(mc->alpha(), 1);
  // The clip was set to 72 and goes back to the pool's own 24, so one user's speed does not reach
  // the next.
  EXPECT_DOUBLE_EQ(mc->fps(), 24);

  // Changed while the clip waits in the pool, so the 0 read below shows that the pivot is reset on
  // the way out.
  mc->setPivotX(5);
  auto again = pool.getMovieClip();
  ASSERT_EQ(again, mc);
  EXPECT_EQ(again->pivotX(), 0);
  again->play();
  layer->addChild(again);
  juggler->advanceTime(1);
  // The second round shows that the return on completion still works after reuse and files the
  // clip once, not twice.
  EXPECT_EQ(pool.size(), 1u) << "it completes and returns again";
}

TEST(MovieClipPool, ReservedClipsBehaveAsClipsMadeOnDemand) {
  // The same pool twice, one reserved ahead: the clips handed out must
  // play, complete and come back alike.
  auto juggler = std::make_shared<anim::Juggler>();
  auto layer = disp::Sprite::create();
  for (const bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looping" : "one-shot");
    // Both pools share one juggler, so a single advance moves the two clips by the same time.
    MovieClipPool reserved(frames(4), juggler, loop, 24), onDemand(frames(4), juggler, loop, 24);
    reserved.reserve(2);
    EXPECT_EQ(reserved.size(), 2u);
    auto a = reserved.getMovieClip();
    auto b = onDemand.getMovieClip();
    EXPECT_EQ(reserved.size(), 1u) << "handed out from the reserve";
    for (const auto& mc : {a, b}) {
      EXPECT_TRUE(juggler->contains(mc.get()));
      layer->addChild(mc);
      mc->play();
    }
    EXPECT_EQ(a->numFrames(), b->numFrames());
    EXPECT_DOUBLE_EQ(a->fps(), b->fps());
    EXPECT_EQ(a->currentFrame(), b->currentFrame());
    // Four frames at 24 a second last about 0.17 s, so the one-shot clips are finished by now and
    // the looping ones are still going round.
    juggler->advanceTime(1);
    EXPECT_EQ(a->isPlaying(), b->isPlaying());
    EXPECT_EQ(a->parent(), b->parent());
    EXPECT_EQ(a->currentFrame(), b->currentFrame());
    EXPECT_EQ(juggler->contains(a.get()), juggler->contains(b.get()));
    // The reserved pool has one spare clip. One-shot gives 2 against 1, since both clips came
    // back; looping gives 1 against 0.
    EXPECT_EQ(reserved.size(), onDemand.size() + 1) << "a one-shot clip came back to its pool alike";
    // Looping clips do not come back by themselves, and without this they would stay on the shared
    // juggler for the rest of the test.
    if (loop) {
      reserved.returnMovieClip(a);
      onDemand.returnMovieClip(b);
    }
  }

  vktest::TraceCapture trace;
  MovieClipPool fixed(frames(2), juggler, false, 24, 1);
  fixed.reserve(3);
  EXPECT_EQ(fixed.size(), 1u);
  EXPECT_TRUE(trace.contains("fixed pool"));
}

TEST(MovieClipPool, ALoopingClipPlaysOnUntilItsUserReturnsIt) {
  auto juggler = std::make_shared<anim::Juggler>();
  MovieClipPool pool(frames(3), juggler, true, 24);
  auto mc = pool.getMovieClip();
  mc->play();
  // One second is eight rounds of three frames at 24 a second, far beyond the point where a
  // one-shot clip would have gone back.
  for (int i = 0; i < 10; ++i) juggler->advanceTime(0.1);
  EXPECT_TRUE(mc->isPlaying());
  EXPECT_TRUE(juggler->contains(mc.get()));
  pool.returnMovieClip(mc);
  EXPECT_FALSE(juggler->contains(mc.get()));
  EXPECT_EQ(pool.getMovieClip(), mc);
}

TEST(MovieClipPool, ReturnsAreGuardedAndAFixedPoolStaysAnError) {
  vktest::TraceCapture trace;
  auto juggler = std::make_shared<anim::Juggler>();
  MovieClipPool single(frames(1), juggler, true);
  auto one = single.getMovieClip();
  single.returnMovieClip(one);
  // Other clips wait on frame 1, which a clip with one frame does not have.
  EXPECT_EQ(one->currentFrame(), 0) << "a one-frame clip stays on its only frame";
  single.returnMovieClip(one);
  single.returnMovieClip(nullptr);
  EXPECT_EQ(single.size(), 1u);
  EXPECT_TRUE(trace.contains("already in the pool"));

  MovieClipPool fixed(frames(2), juggler, false, 24, 2);
  EXPECT_TRUE(fixed.fixed());
  // All clips of a fixed pool exist from the start, before any request.
  EXPECT_EQ(fixed.size(), 2u);
  fixed.getMovieClip();
  fixed.getMovieClip();
  // The inner catch checks the text and throws again so that the outer macro can check the type.
  // If nothing were thrown, the macro would fail the test.
  EXPECT_THROW(
      {
        try {
          fixed.getMovieClip();
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "You exhausted the pool!");
          throw;
        }
      },
      std::runtime_error);
}

TEST(MovieClipPool, AClipThatOutlivesItsPoolCompletesSafely) {
  auto juggler = std::make_shared<anim::Juggler>();
  // Declared outside the block so that the clip is still held when its pool is destroyed.
  disp::MovieClipPtr mc;
  {
    MovieClipPool pool(frames(2), juggler, false, 24);
    mc = pool.getMovieClip();
    mc->play();
  }
  auto layer = disp::Sprite::create();
  layer->addChild(mc);
  // Two frames at 24 a second end after about 0.08 s, so the clip completes here with its pool
  // already gone. It then stays on its layer, and its user has to remove it.
  juggler->advanceTime(1);
  EXPECT_TRUE(mc->isComplete());
  EXPECT_EQ(mc->parent(), layer.get()) << "no pool to take it back";
}
