#pragma once
// The thread that owns an accelerated renderer and its GL context when the
// runtime shows a window: every SDL call on that renderer runs there, in the
// order it was handed over, so that the main thread only walks the scene
// and records a frame while the thread draws and presents the last one.
// Under a GL driver on the CPU (llvmpipe) the present alone costs the main
// thread more than the rest of a frame.
//
// Code that calls SDL on a renderer goes through run (waits) or later
// (returns at once); where no thread owns the renderer (the software
// renderer, headless runs) both call the function at once.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include <SDL.h>

namespace rt {

class RenderThread {
 public:
  // Starts the thread and makes the renderer there with `make` (null: none;
  // the thread is then stopped and renderer() is null).
  explicit RenderThread(const std::function<SDL_Renderer*()>& make);
  // Runs what is queued and stops: see shutdown.
  ~RenderThread();
  RenderThread(const RenderThread&) = delete;
  RenderThread& operator=(const RenderThread&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  // Runs `last` after everything queued (it destroys the renderer), then
  // joins the thread. Later calls run at once on the caller's thread.
  void shutdown(const std::function<void()>& last);

  // fn on the thread that owns `renderer`, after what was handed over
  // before; waits for it (an exception it throws comes back here).
  static void run(SDL_Renderer* renderer, const std::function<void()>& fn);
  // fn queued there; returns at once.
  static void later(SDL_Renderer* renderer, std::function<void()> fn);
  // Waits until everything handed over to the thread of `renderer` ran.
  static void settle(SDL_Renderer* renderer);
  // Whether a thread of its own owns `renderer`.
  static bool owned(SDL_Renderer* renderer);
  // The renderer's info, taken once when it was made (SDL_GetRendererInfo).
  static bool info(SDL_Renderer* renderer, SDL_RendererInfo& out);

  // What the layers draw into in this frame (set by the runtime as it
  // hands over the frame's target): its size in pixels.
  static void setTargetSize(SDL_Renderer* renderer, int w, int h);
  static bool targetSize(SDL_Renderer* renderer, int& w, int& h);

 private:
  static RenderThread* of(SDL_Renderer* renderer);
  static int body(void* self);
  void loop();
  void enqueue(std::function<void()> fn);
  void wait();
  bool onThread() const { return SDL_ThreadID() == id_; }

  // An SDL thread: SDL frees what it keeps for the thread (its error
  // text, the current GL context) when the thread ends.
  SDL_Thread* thread_ = nullptr;
  SDL_threadID id_ = 0;
  const std::function<SDL_Renderer*()>* make_ = nullptr;  // while it is made
  bool made_ = false;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  std::uint64_t queued_ = 0, done_ = 0;  // jobs handed over and run
  bool stop_ = false;
  SDL_Renderer* renderer_ = nullptr;
  SDL_RendererInfo info_{};
  int targetW_ = 0, targetH_ = 0;  // main thread's
};

}  // namespace rt
