// The render thread runs what it is handed in the order it was handed
// over, whether the caller waits or not; a caller on the thread itself
// runs at once (no wait on itself), and shutting down runs what is queued.
#include "platform/runtime/render_thread.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// A renderer of the kind the thread owns: any will do, a software one on a
// surface needs no display.
class RenderThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    thread = std::make_unique<rt::RenderThread>([this] {
      madeOn = std::this_thread::get_id();
      return SDL_CreateSoftwareRenderer(surface);
    });
    renderer = thread->renderer();
    ASSERT_NE(renderer, nullptr);
  }
  void TearDown() override {
    if (thread) thread->shutdown([r = renderer] { SDL_DestroyRenderer(r); });
    thread.reset();
    SDL_FreeSurface(surface);
  }
  SDL_Surface* surface = nullptr;
  std::unique_ptr<rt::RenderThread> thread;
  SDL_Renderer* renderer = nullptr;
  std::thread::id madeOn;
};

TEST_F(RenderThreadTest, RunsWhatItIsHandedInOrderOnItsOwnThread) {
  ASSERT_TRUE(rt::RenderThread::owned(renderer));
  EXPECT_NE(madeOn, std::this_thread::get_id());
  std::vector<int> order;  // written on the thread only
  std::vector<std::thread::id> where;
  for (int i = 0; i < 50; ++i) {
    auto note = [&, i] {
      order.push_back(i);
      where.push_back(std::this_thread::get_id());
    };
    // waiting and not waiting, mixed: the order is the order handed over
    if (i % 7 == 3) rt::RenderThread::run(renderer, note);
    else rt::RenderThread::later(renderer, note);
  }
  rt::RenderThread::settle(renderer);
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(order[i], i);
    EXPECT_EQ(where[i], madeOn);
  }
  // what a waited call gives back is there when it returns, after what came before
  int seen = -1;
  rt::RenderThread::later(renderer, [&] { order.push_back(50); });
  rt::RenderThread::run(renderer, [&] { seen = static_cast<int>(order.size()); });
  EXPECT_EQ(seen, 51);
  // the renderer's info is the one it was made with, asked of no thread
  SDL_RendererInfo info{};
  ASSERT_TRUE(rt::RenderThread::info(renderer, info));
  EXPECT_TRUE(info.flags & SDL_RENDERER_SOFTWARE);
}

TEST_F(RenderThreadTest, ACallFromTheThreadItselfRunsAtOnceAndFailuresComeBack) {
  std::vector<std::string> order;
  rt::RenderThread::run(renderer, [&] {
    order.push_back("outer");
    // (a layer drawn there making a texture: waiting would never end)
    rt::RenderThread::run(renderer, [&] { order.push_back("inner run"); });
    rt::RenderThread::later(renderer, [&] { order.push_back("inner later"); });
    order.push_back("outer end");
  });
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner run", "inner later", "outer end"}));
  EXPECT_THROW(rt::RenderThread::run(renderer, [] { throw std::runtime_error("no texture"); }), std::runtime_error);
  // the thread goes on after a failure
  bool ran = false;
  rt::RenderThread::run(renderer, [&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST_F(RenderThreadTest, ShutdownRunsWhatIsQueuedThenTheLastThenHandsBack) {
  std::atomic<int> ran{0};
  std::vector<int> order;
  for (int i = 0; i < 20; ++i)
    rt::RenderThread::later(renderer, [&, i] {
      std::this_thread::sleep_for(std::chrono::microseconds(200));  // still queued at shutdown
      order.push_back(i);
      ++ran;
    });
  thread->shutdown([&, r = renderer] {
    order.push_back(-1);
    SDL_DestroyRenderer(r);
  });
  EXPECT_EQ(ran.load(), 20);
  ASSERT_EQ(order.size(), 21u);
  EXPECT_EQ(order.back(), -1);
  // nothing owns it now: a call runs at once on the caller's thread
  EXPECT_FALSE(rt::RenderThread::owned(renderer));
  std::thread::id where;
  rt::RenderThread::later(renderer, [&] { where = std::this_thread::get_id(); });
  EXPECT_EQ(where, std::this_thread::get_id());
  thread.reset();
}

TEST(RenderThread, ARendererThatCannotBeMadeLeavesNoThread) {
  rt::RenderThread thread([]() -> SDL_Renderer* { return nullptr; });
  EXPECT_EQ(thread.renderer(), nullptr);
  EXPECT_FALSE(rt::RenderThread::owned(nullptr));
  bool ran = false;
  rt::RenderThread::run(nullptr, [&] { ran = true; });
  EXPECT_TRUE(ran);
}

}  // namespace
