#include "platform/runtime/render_thread.h"

#include <atomic>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace rt {

namespace {
// One runtime, one window: the thread of the current one.
std::atomic<RenderThread*> g_thread{nullptr};
}  // namespace

RenderThread::RenderThread(const std::function<SDL_Renderer*()>& make) : make_(&make) {
  thread_ = SDL_CreateThread(&RenderThread::body, "vk-render", this);
  if (!thread_) throw std::runtime_error(std::string("cannot start the render thread: ") + SDL_GetError());
  std::unique_lock lock(mutex_);
  cv_.wait(lock, [&] { return made_; });
  make_ = nullptr;
  if (!renderer_) {
    lock.unlock();
    SDL_WaitThread(thread_, nullptr);
    thread_ = nullptr;
    return;
  }
  g_thread.store(this);
}

int RenderThread::body(void* self) {
  auto& t = *static_cast<RenderThread*>(self);
#if defined(__SANITIZE_ADDRESS__)
  // The GL driver keeps memory for the process, made on this thread from
  // the renderer's making to its first draws, and is unloaded before the
  // leak check (its reports then name no module a suppression could): as
  // the tests do on the main thread around a GL renderer. What is ours is
  // made on the main thread (the jobs, the frames' draws) and checked there.
  __lsan_disable();
#endif
  SDL_Renderer* r = (*t.make_)();
  {
    std::lock_guard lock(t.mutex_);
    t.id_ = SDL_ThreadID();
    t.renderer_ = r;
    if (r && SDL_GetRendererInfo(r, &t.info_) != 0) t.info_ = SDL_RendererInfo{};
    t.made_ = true;
  }
  t.cv_.notify_all();
  if (r) t.loop();
  return 0;
}

RenderThread::~RenderThread() { shutdown([] {}); }

void RenderThread::shutdown(const std::function<void()>& last) {
  if (!thread_) return;
  enqueue(last);
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  cv_.notify_all();
  SDL_WaitThread(thread_, nullptr);
  thread_ = nullptr;
  RenderThread* self = this;
  g_thread.compare_exchange_strong(self, nullptr);
}

void RenderThread::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    cv_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopped, all run
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    job = nullptr;  // what it holds goes here, on this thread
    lock.lock();
    ++done_;
    cv_.notify_all();
  }
}

void RenderThread::enqueue(std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(fn));
    ++queued_;
  }
  cv_.notify_all();
}

void RenderThread::wait() {
  std::unique_lock lock(mutex_);
  const std::uint64_t upTo = queued_;
  cv_.wait(lock, [&] { return done_ >= upTo; });
}

RenderThread* RenderThread::of(SDL_Renderer* renderer) {
  RenderThread* t = g_thread.load();
  return t && renderer && t->renderer_ == renderer && t->thread_ ? t : nullptr;
}

void RenderThread::run(SDL_Renderer* renderer, const std::function<void()>& fn) {
  RenderThread* t = of(renderer);
  if (!t || t->onThread()) {
    fn();
    return;
  }
  std::exception_ptr failed;
  t->enqueue([&] {
    try {
      fn();
    } catch (...) {
      failed = std::current_exception();
    }
  });
  t->wait();
  if (failed) std::rethrow_exception(failed);
}

void RenderThread::later(SDL_Renderer* renderer, std::function<void()> fn) {
  RenderThread* t = of(renderer);
  if (!t || t->onThread()) fn();
  else t->enqueue(std::move(fn));
}

void RenderThread::settle(SDL_Renderer* renderer) {
  RenderThread* t = of(renderer);
  if (t && !t->onThread()) t->wait();
}

bool RenderThread::owned(SDL_Renderer* renderer) { return of(renderer) != nullptr; }

bool RenderThread::info(SDL_Renderer* renderer, SDL_RendererInfo& out) {
  if (RenderThread* t = of(renderer)) {
    out = t->info_;
    return true;
  }
  return renderer && SDL_GetRendererInfo(renderer, &out) == 0;
}

void RenderThread::setTargetSize(SDL_Renderer* renderer, int w, int h) {
  if (RenderThread* t = of(renderer)) {
    t->targetW_ = w;
    t->targetH_ = h;
  }
}

bool RenderThread::targetSize(SDL_Renderer* renderer, int& w, int& h) {
  RenderThread* t = of(renderer);
  if (!t) return false;
  w = t->targetW_;
  h = t->targetH_;
  return true;
}

}  // namespace rt
