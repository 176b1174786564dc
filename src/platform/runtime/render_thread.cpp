#include "platform/runtime/render_thread.h"

#include <atomic>
#include <exception>
#include <utility>

namespace rt {

namespace {
// One runtime, one window: the thread of the current one.
std::atomic<RenderThread*> g_thread{nullptr};
}  // namespace

RenderThread::RenderThread(const std::function<SDL_Renderer*()>& make) {
  bool made = false;
  thread_ = std::thread([this, &make, &made] {
    SDL_Renderer* r = make();
    {
      std::lock_guard lock(mutex_);
      renderer_ = r;
      if (r && SDL_GetRendererInfo(r, &info_) != 0) info_ = SDL_RendererInfo{};
      made = true;
    }
    cv_.notify_all();
    if (r) loop();
  });
  std::unique_lock lock(mutex_);
  cv_.wait(lock, [&] { return made; });
  if (!renderer_) {
    lock.unlock();
    thread_.join();
    return;
  }
  g_thread.store(this);
}

RenderThread::~RenderThread() { shutdown([] {}); }

void RenderThread::shutdown(const std::function<void()>& last) {
  if (!thread_.joinable()) return;
  enqueue(last);
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  cv_.notify_all();
  thread_.join();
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
  return t && renderer && t->renderer_ == renderer && t->thread_.joinable() ? t : nullptr;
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
