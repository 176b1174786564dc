#include "platform/runtime/runtime.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/runtime/app_ending.h"
#include "platform/runtime/bounded_read.h"
#include "platform/runtime/data_folder_lock.h"
#include "platform/runtime/native_extensions.h"
#include "platform/runtime/path_guard.h"
#include "platform/runtime/render_thread.h"
#include "platform/runtime/screen_fit.h"
#include "platform/runtime/shared_object.h"
#include "platform/runtime/trace.h"
#include "platform/runtime/video_plane.h"

extern char** environ;

namespace fs = std::filesystem;

namespace rt {
namespace {

// SDL's renderer watches the window's events on the thread that pumps them
// (the main thread) and reads or changes its state there: the viewport on a
// resize, the mapping of mouse positions. With the renderer on a thread of
// its own, those events reach the watch without their window, so that it
// leaves the renderer alone (the runtime reads no window of them: it has
// one); the runtime hands the window's viewport over with each frame.
int detachFromRenderer(void*, SDL_Event* e) {
  switch (e->type) {
    case SDL_WINDOWEVENT: e->window.windowID = 0; break;
    case SDL_MOUSEMOTION: e->motion.windowID = 0; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: e->button.windowID = 0; break;
    case SDL_MOUSEWHEEL: e->wheel.windowID = 0; break;
    default: break;
  }
  return 1;
}

Runtime* g_current = nullptr;

// How long the runtime waits at exit for a bundle read under way.
constexpr int kWorkerExitWaitMs = 500;

constexpr double kFrameSeconds = 1.0 / 60.0;
// A frame never reports more than this (a debugger stop, a minimised window
// or a slow disk must not throw the physics and tweens forward).
constexpr double kMaxFrameSeconds = 0.1;
// Timers fire at most this often.
constexpr std::int64_t kMinIntervalUs = 1000;

std::int64_t toMicros(double seconds) {
  if (!(seconds > 0)) return 0;  // negative and NaN
  if (seconds > 1e9) seconds = 1e9;
  return std::llround(seconds * 1e6);
}

// Platform key codes of the keys a keyboard offers; 0 for the rest.
int platformKeyCode(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return 112 + (k - SDLK_F1);
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 97 + (k - SDLK_KP_1);
  switch (k) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: return KEY_BACK;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN: return 13;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL: case SDLK_RCTRL: return 17;
    case SDLK_LALT: case SDLK_RALT: return 18;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_KP_0: return 96;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_ENTER: return 108;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_DIVIDE: return 111;
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return 192;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    case SDLK_MENU: case SDLK_APPLICATION: return 16777234;
    case SDLK_AC_SEARCH: return 16777247;
    default: return 0;
  }
}

template <typename Fn>
struct Entry {
  Token token;
  std::string type;  // listeners only
  int z = 0;         // layers and hooks only
  std::shared_ptr<Fn> fn;
  bool settlesClear = false;  // layers only: says whether it covers the screen
  LayerRuns runs = LayerRuns::WithRenderer;  // layers only
};

}  // namespace

struct Runtime::Impl {
  Runtime* self = nullptr;
  Options options;
  DeviceProfile device;
  fs::path bundleDir;
  fs::path dataDir;
  std::unique_ptr<DataFolderLock> dataLock;  // released last, with the Impl

  // SDL
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // Owns `renderer` in a window on the accelerated renderer (else null).
  std::unique_ptr<RenderThread> renderThread;
  void destroyVideo();
  // The device-sized target every layer draws into: a texture, or for
  // headless software drawing the renderer's own surface (and then null).
  SDL_Texture* screen = nullptr;
  SDL_Surface* screenSurface = nullptr;
  // Where the last frame's layers drew: `screen`, or null when they drew
  // straight into the window, scaled to fit it on the accelerated renderer:
  // the screen's copy onto the window costs a second target and a
  // full-screen pass each frame (with a software GL, more than the frame).
  SDL_Texture* frameTarget = nullptr;
  bool windowScaled = false;  // the window's view of the last frame is scaled or barred
  // Whether the frame is drawn straight into the window, and how it sits there.
  bool drawsIntoWindow(ScreenFit& fit) const;
  bool accelerated = false;
  bool vsync = false;
  bool drewFrame = false;
  bool clearOwed = false;  // the frame's screen not cleared yet
  void clearScreen();
  // The layer whose drawing alone the screen shows (0: cleared, drawn by
  // several, or drawn into a target that does not keep it), the layer
  // drawing now, and whether it has drawn anything: see screenKept.
  Token lastDrawer = 0, drawingLayer = 0;
  bool layerDrew = false;
  SDL_Texture* lastTarget = nullptr;

  // Clock
  std::uint64_t perfStart = 0;
  std::int64_t manualUs = 0;
  std::uint64_t frames = 0;
  bool quit = false;
  int exitCode = 0;

  Token nextToken = 1;
  Token newToken() { return nextToken++; }

  std::vector<Entry<std::function<void(double)>>> frameFns;
  std::vector<Entry<std::function<void(SDL_Renderer*)>>> layers;  // sorted by z, then token
  std::vector<Entry<std::function<void(NativeEvent&)>>> listeners;
  std::vector<Entry<std::function<void(NativeEvent&)>>> hooks;  // sorted by z descending

  struct Timer {
    std::int64_t dueUs;
    std::int64_t intervalUs;  // 0 for a one-shot timer
    std::shared_ptr<std::function<void()>> fn;
  };
  std::map<Token, Timer> timers;  // token order is creation order

  std::mutex postMutex;
  struct Posted {
    std::function<void()> fn;
    bool readDone = false;  // a bundle read's completion
  };
  std::vector<Posted> posted;

  // Input state
  bool focused = true;
  bool minimized = false;
  bool active = true;
  bool fingerDown = false;
  double fingerX = 0, fingerY = 0;  // last position of the held finger

  // Bundle reads off the main thread. The queue outlives the runtime when a
  // read is stuck at exit (a file system that does not answer): the runtime
  // stops waiting for it, and a stopped queue delivers nothing.
  struct WorkQueue {
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<std::function<void()>> jobs;
    bool stop = false;
    bool exited = false;  // the worker thread has returned
  };
  std::shared_ptr<WorkQueue> work = std::make_shared<WorkQueue>();
  std::thread worker;

  // Files read ahead, by bundle-relative path (the map on the main thread;
  // an entry's other fields under work->mutex).
  using ReadDone = std::shared_ptr<std::function<void(std::optional<std::vector<std::uint8_t>>)>>;
  struct Ahead {
    std::size_t size = 0;  // counted in aheadBytes while in the map
    int claimsLeft = 1;    // the reads to come: the times the set names it
    bool done = false;
    bool dropped = false;
    std::optional<std::vector<std::uint8_t>> data;
    std::string why;
    std::vector<ReadDone> takers;  // reads that came for it before it was done
  };
  std::map<std::string, std::shared_ptr<Ahead>, std::less<>> aheads;
  std::size_t aheadBytes = 0;

  UrlLauncher launcher;
  std::vector<pid_t> children;

  std::vector<Entry<std::function<void()>>> shutdownHooks;
  std::vector<std::shared_ptr<StageVideo>> stageVideos;
  std::unique_ptr<ExtensionHost> extensions;
  AppEnding ending;

  std::int64_t nowUs() const {
    if (options.manualClock) return manualUs;
    auto ticks = SDL_GetPerformanceCounter() - perfStart;
    auto freq = SDL_GetPerformanceFrequency();
    return static_cast<std::int64_t>(ticks / freq * 1000000 + (ticks % freq) * 1000000 / freq);
  }

  void initVideo();
  void initFolders();
  void updateActive();
  void pumpEvents();
  void handle(const SDL_Event& e);
  bool windowToScreen(int wx, int wy, double& x, double& y) const;
  void fireTimers();
  void runPosted();
  void runReadsDone();
  void postReadDone(std::function<void()> fn);
  // Hands a finished read to `done` (work->mutex held).
  void deliverRead(const std::string& rel, const ReadDone& done, std::optional<std::vector<std::uint8_t>> data,
                   const std::string& why);
  void queueJob(std::function<void()> job);
  void render(SDL_Texture* target, const ScreenFit& fit = {});
  void present();
  void reapChildren();
  void startWorker();
  void stopWorker();
  bool launch(const std::vector<std::string>& argv);
};

// ------------------------------------------------------------------ set-up

fs::path defaultBundleDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path(ec) / "bundle";
  return exe.parent_path() / "bundle";
}

fs::path defaultDataDir(std::string_view appName) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The XDG rules ignore a relative value.
  if (xdg && xdg[0] == '/') return fs::path(xdg) / std::string(appName);
  const char* home = std::getenv("HOME");
  std::string homeDir = home && home[0] == '/' ? home : "";
  if (homeDir.empty()) {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) homeDir = pw->pw_dir;
  }
  if (homeDir.empty()) homeDir = "/tmp";
  return fs::path(homeDir) / ".local" / "share" / std::string(appName);
}

void Runtime::Impl::initFolders() {
  std::error_code ec;
  bundleDir = options.bundleDir.empty() ? defaultBundleDir() : fs::path(options.bundleDir);
  bundleDir = fs::absolute(bundleDir, ec).lexically_normal();
  if (!fs::is_directory(bundleDir, ec)) tracef("[Runtime] bundle folder missing: ", bundleDir.string());

  dataDir = options.dataDir.empty() ? defaultDataDir(options.appName) : fs::path(options.dataDir);
  dataDir = fs::absolute(dataDir, ec).lexically_normal();
  fs::create_directories(dataDir, ec);
  if (ec || !fs::is_directory(dataDir))
    tracef("[Runtime] cannot create data folder ", dataDir.string(), ": ", ec.message());
  if (options.lockDataDir) {
    std::string why;
    dataLock = DataFolderLock::acquire(dataDir, why);  // throws when another process holds it
    if (!dataLock) tracef("[Runtime] data folder not locked: ", why);
  }
  SharedObject::setDirectory(dataDir);
}

void Runtime::Impl::initVideo() {
  // Only video, timers and events: audio belongs to the sound kit, and the
  // game must run on machines without an audio device.
  // Headless, the window's framebuffer stays a plain surface: otherwise SDL
  // would load a GPU driver (EGL, Mesa) only to show a hidden window.
  if (options.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // an earlier headless runtime of this process
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError() +
                             (options.headless ? "" : " (no display? --headless runs without one)"));
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
    trace(std::string("[Runtime] PNG support unavailable: ") + IMG_GetError());

  const int w = device.screenResolutionX, h = device.screenResolutionY;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!options.headless && driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy"))
    trace("[Runtime] no display found: running without a visible window");
  const Uint32 software = SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE;
  const Uint32 gpu = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  if (options.headless) {
    window = SDL_CreateWindow("offscreen", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    if (!window) throw std::runtime_error(std::string("cannot create offscreen window: ") + SDL_GetError());
    // Nobody sees the picture: no vsync, and software unless asked. The
    // software renderer then draws straight into a surface of the device's
    // size, the screen itself: a window's framebuffer beside it would be a
    // second screen-sized buffer (12 MB at 2048x1536) that nothing shows.
    if (options.renderer == RendererChoice::Accelerated) {
      renderer = SDL_CreateRenderer(window, -1, gpu);
    } else {
      screenSurface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
      if (!screenSurface) throw std::runtime_error(std::string("cannot create the screen: ") + SDL_GetError());
      renderer = SDL_CreateSoftwareRenderer(screenSurface);
    }
  } else {
    // The device screen scaled down to fit the monitor, aspect kept.
    double scale = 1.0;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      scale = std::min({1.0, usable.w * 0.95 / w, usable.h * 0.9 / h});
    }
    int ww = std::max(1, static_cast<int>(w * scale)), wh = std::max(1, static_cast<int>(h * scale));
    const bool gpuFirst = options.renderer != RendererChoice::Software;
    // Made ready for GL here: SDL would otherwise make the window again on
    // the thread that makes the renderer.
    window = SDL_CreateWindow(options.appName.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (gpuFirst ? SDL_WINDOW_OPENGL : 0));
    if (!window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    std::string why;
    if (gpuFirst) {
      // The renderer and its GL context live on a thread of their own,
      // which draws and presents while the main thread goes on.
      auto thread = std::make_unique<RenderThread>([&]() -> SDL_Renderer* {
        SDL_Renderer* made = SDL_CreateRenderer(window, -1, gpu | SDL_RENDERER_PRESENTVSYNC);
        if (!made) why = SDL_GetError();
        return made;
      });
      if (thread->renderer()) {
        renderThread = std::move(thread);
        renderer = renderThread->renderer();
        SDL_SetEventFilter(detachFromRenderer, nullptr);
      }
    }
    if (!renderer && options.renderer == RendererChoice::Automatic)
      trace(std::string("[Runtime] no accelerated renderer (") + why + "), using software");
    if (!renderer && options.renderer == RendererChoice::Accelerated) SDL_SetError("%s", why.c_str());
    if (!renderer && options.renderer != RendererChoice::Accelerated)
      renderer = SDL_CreateRenderer(window, -1, software | SDL_RENDERER_PRESENTVSYNC);
  }
  // Asked for by name (for measuring): another renderer would mislead.
  if (!renderer && options.renderer == RendererChoice::Accelerated)
    throw std::runtime_error(std::string("no accelerated renderer: ") + SDL_GetError());
  if (!renderer) throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
  SDL_RendererInfo info{};
  if (RenderThread::info(renderer, info)) {
    accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  tracef("[Runtime] ", device.name, " ", w, "x", h, " at ", device.screenDPI, " dpi; ",
         options.headless ? "headless" : "window ", options.headless ? "" : std::to_string(ww) + "x" + std::to_string(wh),
         " (", SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?", ")",
         ", renderer ", info.name ? info.name : "?", accelerated ? " (accelerated" : " (software",
         vsync ? ", vsync)" : ")");
  std::string why;
  RenderThread::run(renderer, [&] {
    if (!screenSurface) {
      screen = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
      if (!screen) {
        why = SDL_GetError();
        return;
      }
      SDL_SetTextureScaleMode(screen, SDL_ScaleModeLinear);
      // The window shows the screen's colours as a screenshot does, whatever a
      // layer left in its alpha; and a plain copy spares the driver a blend.
      SDL_SetTextureBlendMode(screen, SDL_BLENDMODE_NONE);
    }
    SDL_SetRenderTarget(renderer, screen);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  });
  if (!screenSurface && !screen) throw std::runtime_error("cannot create the screen target: " + why);
  frameTarget = screen;
}

void Runtime::Impl::destroyVideo() {
  auto textureAndRenderer = [this] {
    if (screen) SDL_DestroyTexture(screen);
    if (renderer) SDL_DestroyRenderer(renderer);
  };
  if (renderThread) {
    renderThread->shutdown(textureAndRenderer);
    SDL_SetEventFilter(nullptr, nullptr);
  } else {
    textureAndRenderer();
  }
  renderThread.reset();
  screen = nullptr;
  renderer = nullptr;
  if (screenSurface) SDL_FreeSurface(screenSurface);
  screenSurface = nullptr;
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
}

Runtime::Runtime(Options options) : impl_(std::make_unique<Impl>()) {
  if (g_current) throw std::runtime_error("a runtime is already running");
  Impl& m = *impl_;
  m.self = this;
  m.options = std::move(options);
  const DeviceProfile* profile =
      m.options.deviceProfile ? &*m.options.deviceProfile : findDeviceProfile(m.options.device);
  if (!profile) throw std::runtime_error("unknown device '" + m.options.device + "'");
  m.device = *profile;
  m.extensions = std::make_unique<ExtensionHost>([this](std::function<void()> fn) { post(std::move(fn)); });
  if (m.options.width > 0 && m.options.height > 0) {
    m.device.screenResolutionX = m.options.width;
    m.device.screenResolutionY = m.options.height;
  }
  m.initFolders();
  try {
    m.initVideo();
  } catch (...) {
    m.destroyVideo();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS);
    throw;
  }
  m.perfStart = SDL_GetPerformanceCounter();
  g_current = this;
  for (int i = 0; i < m.options.stageVideoCount; ++i) m.stageVideos.push_back(std::make_shared<StageVideo>(*this));
}

Runtime::~Runtime() {
  Impl& m = *impl_;
  // Services first: they own textures of the renderer and worker threads.
  while (!m.shutdownHooks.empty()) {
    auto fn = m.shutdownHooks.back().fn;
    m.shutdownHooks.pop_back();
    (*fn)();
  }
  m.stageVideos.clear();
  m.stopWorker();
  m.reapChildren();
  // Context finalizers run while the runtime still stands.
  m.extensions->shutdown();
  // Callbacks may own textures of this renderer: drop them first.
  m.layers.clear();
  m.frameFns.clear();
  m.listeners.clear();
  m.hooks.clear();
  m.timers.clear();
  {
    std::lock_guard lock(m.postMutex);
    m.posted.clear();
  }
  m.destroyVideo();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS);
  if (g_current == this) g_current = nullptr;
}

Runtime* Runtime::current() { return g_current; }

ExtensionHost& Runtime::extensions() { return *impl_->extensions; }
AppEnding& Runtime::appEnding() { return impl_->ending; }

const DeviceProfile& Runtime::device() const { return impl_->device; }
const Options& Runtime::options() const { return impl_->options; }
int Runtime::screenWidth() const { return impl_->device.screenResolutionX; }
int Runtime::screenHeight() const { return impl_->device.screenResolutionY; }
const fs::path& Runtime::bundleDir() const { return impl_->bundleDir; }
const fs::path& Runtime::dataDir() const { return impl_->dataDir; }
SDL_Renderer* Runtime::renderer() const { return impl_->renderer; }
SDL_Surface* Runtime::screenSurface() const { return impl_->screenSurface; }
SDL_Window* Runtime::window() const { return impl_->window; }
bool Runtime::accelerated() const { return impl_->accelerated; }
bool Runtime::headless() const { return impl_->options.headless; }
bool Runtime::active() const { return impl_->active; }

// ------------------------------------------------------------------ frames

std::int64_t Runtime::elapsedMs() const { return impl_->nowUs() / 1000; }
double Runtime::elapsedSeconds() const { return static_cast<double>(impl_->nowUs()) / 1e6; }
std::uint64_t Runtime::frameCount() const { return impl_->frames; }
void Runtime::requestQuit(int exitCode) {
  impl_->quit = true;
  impl_->exitCode = exitCode;
}
bool Runtime::quitRequested() const { return impl_->quit; }

Token Runtime::onFrame(std::function<void(double)> fn) {
  Token t = impl_->newToken();
  impl_->frameFns.push_back({t, {}, 0, std::make_shared<std::function<void(double)>>(std::move(fn))});
  return t;
}

void Runtime::removeFrame(Token token) {
  std::erase_if(impl_->frameFns, [&](const auto& e) { return e.token == token; });
}

void Runtime::post(std::function<void()> fn) {
  std::lock_guard lock(impl_->postMutex);
  impl_->posted.push_back({std::move(fn)});
}

void Runtime::Impl::postReadDone(std::function<void()> fn) {
  std::lock_guard lock(postMutex);
  posted.push_back({std::move(fn), true});
}

void Runtime::Impl::runPosted() {
  std::vector<Posted> batch;
  {
    std::lock_guard lock(postMutex);
    batch.swap(posted);
  }
  for (auto& p : batch)
    if (p.fn) p.fn();
}

// The reads that have finished since the frame began complete in it, and so
// do those they start that finish meanwhile: a loader's file is taken in the
// frame it became ready in, not one frame later each. Anything else posted
// keeps to the next frame.
void Runtime::Impl::runReadsDone() {
  for (;;) {
    std::vector<Posted> reads;
    {
      std::lock_guard lock(postMutex);
      auto others = std::stable_partition(posted.begin(), posted.end(), [](const Posted& p) { return p.readDone; });
      reads.assign(std::make_move_iterator(posted.begin()), std::make_move_iterator(others));
      posted.erase(posted.begin(), others);
    }
    if (reads.empty()) return;
    for (auto& p : reads)
      if (p.fn) p.fn();
  }
}

void Runtime::step(double seconds) {
  Impl& m = *impl_;
  if (!(seconds >= 0)) seconds = 0;
  if (m.options.manualClock) m.manualUs += toMicros(seconds);
  m.runPosted();
  m.pumpEvents();
  m.fireTimers();
  // Listeners may be added or removed by the ones called.
  std::vector<Entry<std::function<void(double)>>> snapshot = m.frameFns;
  for (const auto& e : snapshot) {
    bool live = std::any_of(m.frameFns.begin(), m.frameFns.end(),
                            [&](const auto& f) { return f.token == e.token; });
    if (live) (*e.fn)(seconds);
  }
  m.runReadsDone();
  ScreenFit fit;
  if (m.drawsIntoWindow(fit)) m.render(nullptr, fit);
  else m.render(m.screen);
  m.present();
  m.reapChildren();
  ++m.frames;
}

int Runtime::run() {
  Impl& m = *impl_;
  const int limit = m.options.frames;
  std::int64_t last = m.nowUs();
  double next = static_cast<double>(last) / 1e6 + kFrameSeconds;
  while (!m.quit && (limit == 0 || m.frames < static_cast<std::uint64_t>(limit))) {
    if (m.options.manualClock) {
      step(kFrameSeconds);
      continue;
    }
    std::int64_t now = m.nowUs();
    double dt = std::clamp(static_cast<double>(now - last) / 1e6, 0.0, kMaxFrameSeconds);
    last = now;
    step(dt);
    // Vsync paces a visible window; cap the rate where it does not (headless,
    // minimised, or a display that ignores it).
    double after = static_cast<double>(m.nowUs()) / 1e6;
    if (after < next) {
      double wait = next - after;
      // On a render thread the frame's present is still going: the next
      // frame waits for it (at most one frame in flight).
      if (!m.vsync || m.options.headless || m.minimized || (wait > kFrameSeconds * 0.5 && !m.renderThread))
        SDL_Delay(static_cast<Uint32>(wait * 1000));
      next += kFrameSeconds;
    } else {
      next = after + kFrameSeconds;  // behind: do not try to catch up
    }
  }
  m.ending.notify(m.quit ? "quit" : "--frames reached");
  int code = m.exitCode;
  if (!m.options.screenshot.empty() && !screenshot(m.options.screenshot) && code == 0) code = 1;
  return code;
}

// ------------------------------------------------------------------ rendering

Token Runtime::addRenderLayer(int z, std::function<void(SDL_Renderer*)> draw, bool settlesClear, LayerRuns runs) {
  Token t = impl_->newToken();
  auto& v = impl_->layers;
  auto pos = std::upper_bound(v.begin(), v.end(), z, [](int zz, const auto& e) { return zz < e.z; });
  v.insert(pos,
           {t, {}, z, std::make_shared<std::function<void(SDL_Renderer*)>>(std::move(draw)), settlesClear, runs});
  return t;
}

void Runtime::settleClear(bool covered) {
  impl_->layerDrew = true;
  if (covered) impl_->clearOwed = false;
  else if (impl_->clearOwed) impl_->clearScreen();
}

void Runtime::settleClear(const std::vector<SDL_Rect>& bare) {
  impl_->layerDrew = true;
  if (!impl_->clearOwed) return;
  impl_->clearOwed = false;
  if (bare.empty()) return;
  RenderThread::later(impl_->renderer, [renderer = impl_->renderer, bare] {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderFillRects(renderer, bare.data(), static_cast<int>(bare.size()));
  });
}

void Runtime::Impl::clearScreen() {
  RenderThread::later(renderer, [renderer = renderer] {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  });
  clearOwed = false;
  lastDrawer = 0;
}

bool Runtime::screenKept() const {
  const Impl& m = *impl_;
  return m.drawingLayer != 0 && m.clearOwed && m.lastDrawer == m.drawingLayer;
}

void Runtime::removeRenderLayer(Token token) {
  std::erase_if(impl_->layers, [&](const auto& e) { return e.token == token; });
}

bool Runtime::Impl::drawsIntoWindow(ScreenFit& fit) const {
  if (options.headless || !screen) return false;
  int ow = 0, oh = 0;
  // (what the GL renderer's output size is: asked of the window here, the
  // renderer being its thread's)
  if (renderThread) SDL_GL_GetDrawableSize(window, &ow, &oh);
  else if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0) return false;
  if (ow <= 0 || oh <= 0) return false;
  const int w = device.screenResolutionX, h = device.screenResolutionY;
  fit = ScreenFit{};
  if (ow == w && oh == h) return true;
  // The software renderer scales each copy by nearest pixels: its frame is
  // scaled once, smoothly, as a whole.
  if (!accelerated) return false;
  fit = fitScreen(ow, oh, w, h);
  return fit.scale > 0;
}

void Runtime::Impl::render(SDL_Texture* target, const ScreenFit& fit) {
  // at most one frame in flight: the last one is shown before this one is
  // handed over
  RenderThread::settle(renderer);
  frameTarget = target;
  RenderThread::setTargetSize(renderer, device.screenResolutionX, device.screenResolutionY);
  RenderThread::later(renderer, [renderer = renderer, target] { SDL_SetRenderTarget(renderer, target); });
  clearOwed = true;
  // only the screen keeps its pixels from frame to frame (the window's are
  // gone with its present)
  if (target != lastTarget || !(screen || screenSurface) || target != screen) lastDrawer = 0;
  lastTarget = target;
  windowScaled = !target && screen && (fit.scale != 1 || fit.offsetX != 0 || fit.offsetY != 0);
  if (windowScaled) {
    // The bars around the screen are the window's: cleared each frame.
    RenderThread::later(renderer, [renderer = renderer] {
      SDL_RenderSetViewport(renderer, nullptr);
      SDL_RenderSetScale(renderer, 1, 1);
    });
    clearScreen();
    const SDL_Rect view{static_cast<int>(std::lround(fit.offsetX / fit.scale)),
                        static_cast<int>(std::lround(fit.offsetY / fit.scale)), device.screenResolutionX,
                        device.screenResolutionY};
    RenderThread::later(renderer, [renderer = renderer, scale = static_cast<float>(fit.scale), view] {
      SDL_RenderSetScale(renderer, scale, scale);
      SDL_RenderSetViewport(renderer, &view);
    });
  } else if (!target && renderThread) {
    // the whole window, at its size now (see detachFromRenderer)
    RenderThread::later(renderer, [renderer = renderer] { SDL_RenderSetViewport(renderer, nullptr); });
  }
  // The clear waits for the first layer that draws: one that paints every
  // pixel itself says so and saves it.
  auto snapshot = layers;
  bool drawn = false;  // by a layer of this frame
  for (const auto& e : snapshot) {
    bool live = std::any_of(layers.begin(), layers.end(), [&](const auto& l) { return l.token == e.token; });
    if (!live) continue;
    if (clearOwed && !e.settlesClear) clearScreen();
    drawingLayer = e.token;
    layerDrew = !e.settlesClear;
    // (a layer that calls SDL itself does it where the renderer lives; one
    // that runs here hands its drawing over itself)
    if (e.runs == LayerRuns::OnMainThread) (*e.fn)(renderer);
    else RenderThread::run(renderer, [&] { (*e.fn)(renderer); });
    if (layerDrew) {
      // (over another layer's drawing, the screen is no layer's own)
      lastDrawer = drawn ? 0 : e.token;
      drawn = true;
    }
    drawingLayer = 0;
    RenderThread::later(renderer, [renderer = renderer, target] {
      if (SDL_GetRenderTarget(renderer) != target) SDL_SetRenderTarget(renderer, target);
    });
  }
  if (clearOwed) clearScreen();
  drewFrame = true;
}

void Runtime::Impl::present() {
  if (options.headless) {
    // Nobody sees the offscreen window, and presenting to it costs more than
    // a whole frame: only run the queued drawing.
    RenderThread::later(renderer, [renderer = renderer] { SDL_RenderFlush(renderer); });
    return;
  }
  RenderThread::later(renderer, [renderer = renderer, frameTarget = frameTarget, windowScaled = windowScaled,
                                 w = device.screenResolutionX, h = device.screenResolutionY] {
    if (frameTarget) {
      SDL_SetRenderTarget(renderer, nullptr);
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
      int ow = 0, oh = 0;
      SDL_GetRendererOutputSize(renderer, &ow, &oh);
      ScreenFit f = fitScreen(ow, oh, w, h);
      SDL_Rect dst{static_cast<int>(f.offsetX), static_cast<int>(f.offsetY), static_cast<int>(w * f.scale),
                   static_cast<int>(h * f.scale)};
      SDL_RenderCopy(renderer, frameTarget, nullptr, &dst);
    }
    SDL_RenderPresent(renderer);
    if (windowScaled) {
      SDL_RenderSetViewport(renderer, nullptr);
      SDL_RenderSetScale(renderer, 1, 1);
    }
    // Whatever draws between frames finds the frame's target set.
    SDL_SetRenderTarget(renderer, frameTarget);
  });
  windowScaled = false;
}

double Runtime::windowScale() const {
  const Impl& m = *impl_;
  if (m.options.headless || !m.window) return 1.0;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(m.window, &ww, &wh);
  return 1.0 / fitScreen(ww, wh, m.device.screenResolutionX, m.device.screenResolutionY).scale;
}

bool Runtime::Impl::windowToScreen(int wx, int wy, double& x, double& y) const {
  const int w = device.screenResolutionX, h = device.screenResolutionY;
  if (options.headless || !window) {
    x = wx;
    y = wy;
  } else {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    ScreenFit f = fitScreen(ww, wh, w, h);
    x = f.toScreenX(wx);
    y = f.toScreenY(wy);
  }
  return x >= 0 && y >= 0 && x < w && y < h;
}

bool Runtime::screenshot(const fs::path& file) {
  Impl& m = *impl_;
  // A frame drawn into the window is gone with its present: draw it again
  // into the screen, which keeps it.
  if (!m.drewFrame || m.frameTarget != m.screen) m.render(m.screen);
  const int w = m.device.screenResolutionX, h = m.device.screenResolutionY;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!surface) {
    tracef("[Runtime] screenshot failed: ", SDL_GetError());
    return false;
  }
  bool ok = false;
  std::string why;
  RenderThread::run(m.renderer, [&] {
    SDL_SetRenderTarget(m.renderer, m.screen);
    ok = SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) == 0;
    if (!ok) why = SDL_GetError();
  });
  if (!ok) tracef("[Runtime] screenshot failed: ", why);
  if (ok && IMG_SavePNG(surface, file.c_str()) != 0) {
    tracef("[Runtime] cannot write screenshot ", file.string(), ": ", IMG_GetError());
    ok = false;
  }
  SDL_FreeSurface(surface);
  return ok;
}

// ------------------------------------------------------------------ events

Token Runtime::addEventListener(std::string type, std::function<void(NativeEvent&)> fn) {
  Token t = impl_->newToken();
  impl_->listeners.push_back({t, std::move(type), 0, std::make_shared<std::function<void(NativeEvent&)>>(std::move(fn))});
  return t;
}

void Runtime::removeEventListener(Token token) {
  std::erase_if(impl_->listeners, [&](const auto& e) { return e.token == token; });
}

Token Runtime::addInputHook(int z, std::function<void(NativeEvent&)> fn) {
  Token t = impl_->newToken();
  auto& v = impl_->hooks;
  auto pos = std::upper_bound(v.begin(), v.end(), z, [](int zz, const auto& e) { return zz > e.z; });
  v.insert(pos, {t, {}, z, std::make_shared<std::function<void(NativeEvent&)>>(std::move(fn))});
  return t;
}

void Runtime::removeInputHook(Token token) {
  std::erase_if(impl_->hooks, [&](const auto& e) { return e.token == token; });
}

bool Runtime::dispatchEvent(NativeEvent& event) {
  Impl& m = *impl_;
  if (event.type == "keyDown" && event.keyCode == KEY_BACK) event.cancelable = true;
  auto deliver = [&](auto& list, bool byType) {
    std::vector<std::pair<Token, std::shared_ptr<std::function<void(NativeEvent&)>>>> snapshot;
    for (const auto& e : list)
      if (!byType || e.type == event.type) snapshot.emplace_back(e.token, e.fn);
    for (const auto& e : snapshot) {
      if (event.propagationStopped()) return;
      bool live = std::any_of(list.begin(), list.end(), [&](const auto& l) { return l.token == e.first; });
      if (live) (*e.second)(event);
    }
  };
  deliver(m.hooks, false);
  deliver(m.listeners, true);
  if (event.isDefaultPrevented()) return false;
  if (event.type == "keyDown" && event.keyCode == KEY_BACK && !event.repeat) {
    trace("[Runtime] back key: leaving the application");
    requestQuit(0);
  }
  return true;
}

void Runtime::Impl::updateActive() {
  bool now = focused && !minimized;
  if (now == active) return;
  active = now;
  NativeEvent e;
  e.type = now ? "activate" : "deactivate";
  self->dispatchEvent(e);
}

void Runtime::Impl::pumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

void Runtime::Impl::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      self->requestQuit(0);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; updateActive(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // A finger held while the window loses focus would never be
          // lifted: end it where it was last seen.
          if (fingerDown) {
            fingerDown = false;
            NativeEvent te;
            te.type = "touchEnd";
            te.x = fingerX;
            te.y = fingerY;
            self->dispatchEvent(te);
          }
          focused = false;
          updateActive();
          break;
        case SDL_WINDOWEVENT_MINIMIZED: minimized = true; updateActive(); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimized = false; updateActive(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          NativeEvent ne;
          ne.type = "resize";
          ne.width = device.screenResolutionX;
          ne.height = device.screenResolutionY;
          self->dispatchEvent(ne);
          break;
        }
        case SDL_WINDOWEVENT_CLOSE: self->requestQuit(0); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN: {
      NativeEvent ne;
      ne.type = "keyDown";
      ne.keyCode = platformKeyCode(e.key.keysym.sym);
      ne.repeat = e.key.repeat != 0;
      self->dispatchEvent(ne);
      break;
    }
    case SDL_MOUSEBUTTONDOWN: {
      if (e.button.button != SDL_BUTTON_LEFT || fingerDown) break;
      double x, y;
      if (!windowToScreen(e.button.x, e.button.y, x, y)) break;  // on the letterbox
      fingerDown = true;
      fingerX = x;
      fingerY = y;
      NativeEvent md;
      md.type = "mouseDown";
      md.x = x;
      md.y = y;
      self->dispatchEvent(md);
      NativeEvent tb;
      tb.type = "touchBegin";
      tb.x = x;
      tb.y = y;
      self->dispatchEvent(tb);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (!fingerDown) break;
      NativeEvent tm;
      tm.type = "touchMove";
      windowToScreen(e.motion.x, e.motion.y, tm.x, tm.y);
      fingerX = tm.x;
      fingerY = tm.y;
      self->dispatchEvent(tm);
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT || !fingerDown) break;
      fingerDown = false;
      NativeEvent te;
      te.type = "touchEnd";
      windowToScreen(e.button.x, e.button.y, te.x, te.y);
      self->dispatchEvent(te);
      break;
    }
    default:
      break;
  }
}

// ------------------------------------------------------------------ timers

Token Runtime::setTimeout(double ms, std::function<void()> fn) {
  Impl& m = *impl_;
  Token t = m.newToken();
  m.timers[t] = {m.nowUs() + toMicros(ms / 1000.0), 0, std::make_shared<std::function<void()>>(std::move(fn))};
  return t;
}

Token Runtime::setInterval(double ms, std::function<void()> fn) {
  Impl& m = *impl_;
  Token t = m.newToken();
  std::int64_t interval = std::max(kMinIntervalUs, toMicros(ms / 1000.0));
  m.timers[t] = {m.nowUs() + interval, interval, std::make_shared<std::function<void()>>(std::move(fn))};
  return t;
}

void Runtime::clearTimer(Token token) { impl_->timers.erase(token); }

void Runtime::Impl::fireTimers() {
  const std::int64_t now = nowUs();
  // Timers due now, in due order (ties by creation); each fires at most once
  // per frame, and timers created by a callback wait for a later frame.
  std::vector<std::pair<std::int64_t, Token>> due;
  for (const auto& [token, t] : timers)
    if (t.dueUs <= now) due.emplace_back(t.dueUs, token);
  std::sort(due.begin(), due.end());
  for (const auto& [when, token] : due) {
    auto it = timers.find(token);
    if (it == timers.end()) continue;  // cleared by an earlier callback
    auto fn = it->second.fn;
    if (it->second.intervalUs == 0) {
      timers.erase(it);
    } else {
      it->second.dueUs += it->second.intervalUs;
      if (it->second.dueUs <= now) it->second.dueUs = now + it->second.intervalUs;  // missed ticks
    }
    (*fn)();
  }
}

// ------------------------------------------------------------------ bundle files

std::optional<fs::path> Runtime::resolveBundlePath(std::string_view rel) const {
  std::string why;
  auto p = resolveInside(impl_->bundleDir, rel, why);
  if (!p) tracef("[Runtime] refused bundle path '", rel, "': ", why);
  return p;
}

std::optional<std::vector<std::uint8_t>> Runtime::readBundleFile(std::string_view rel) const {
  auto p = resolveBundlePath(rel);
  if (!p) return std::nullopt;
  std::string why;
  auto data = readBoundedFile(*p, bundleFileLimit(rel), why);
  if (!data) tracef("[Runtime] cannot read bundle file '", rel, "': ", why);
  return data;
}

void Runtime::Impl::startWorker() {
  if (worker.joinable()) return;
  worker = std::thread([q = work] {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(q->mutex);
        q->cv.wait(lock, [&] { return q->stop || !q->jobs.empty(); });
        if (q->stop) break;
        job = std::move(q->jobs.front());
        q->jobs.pop_front();
      }
      job();
    }
    std::lock_guard lock(q->mutex);
    q->exited = true;
    q->cv.notify_all();
  });
}

void Runtime::Impl::stopWorker() {
  std::unique_lock lock(work->mutex);
  work->stop = true;
  work->jobs.clear();
  work->cv.notify_all();
  if (!worker.joinable()) return;
  // A read that never returns must not keep the process from ending.
  if (work->cv.wait_for(lock, std::chrono::milliseconds(kWorkerExitWaitMs), [&] { return work->exited; })) {
    lock.unlock();
    worker.join();
  } else {
    lock.unlock();
    trace("[Runtime] a bundle read is still under way at exit; not waiting for it");
    worker.detach();
  }
}

void Runtime::Impl::deliverRead(const std::string& rel, const ReadDone& done,
                                std::optional<std::vector<std::uint8_t>> data, const std::string& why) {
  if (!data) tracef("[Runtime] cannot read bundle file '", rel, "': ", why);
  auto shared = std::make_shared<std::optional<std::vector<std::uint8_t>>>(std::move(data));
  postReadDone([done, shared] { (*done)(std::move(*shared)); });
}

void Runtime::Impl::queueJob(std::function<void()> job) {
  if (options.manualClock) {
    job();  // deterministic: read now, complete on the next step
    return;
  }
  startWorker();
  {
    std::lock_guard lock(work->mutex);
    work->jobs.push_back(std::move(job));
  }
  work->cv.notify_one();
}

void Runtime::readBundleFileAsync(std::string rel,
                                  std::function<void(std::optional<std::vector<std::uint8_t>>)> done) {
  Impl& m = *impl_;
  auto path = resolveBundlePath(rel);  // refusals are traced from the main thread
  auto cb = std::make_shared<decltype(done)>(std::move(done));
  if (!path) {
    m.postReadDone([cb] { (*cb)(std::nullopt); });
    return;
  }
  if (auto it = m.aheads.find(rel); it != m.aheads.end()) {
    auto ahead = it->second;
    std::lock_guard lock(m.work->mutex);
    const bool last = --ahead->claimsLeft <= 0;
    if (last) {
      m.aheadBytes -= ahead->size;
      m.aheads.erase(it);
    }
    if (!ahead->done) ahead->takers.push_back(cb);
    else if (last) m.deliverRead(rel, cb, std::move(ahead->data), ahead->why);
    else m.deliverRead(rel, cb, ahead->data, ahead->why);
    return;
  }
  // The result reaches the runtime only while its queue runs: once stopped
  // (the runtime is going), a late read delivers nothing.
  m.queueJob([this, q = m.work, cb, p = *path, rel = std::move(rel)] {
    std::string why;
    auto data = readBoundedFile(p, bundleFileLimit(rel), why);
    std::lock_guard lock(q->mutex);
    if (q->stop) return;
    impl_->deliverRead(rel, cb, std::move(data), why);
  });
}

void Runtime::readAhead(const std::vector<std::string>& rels, ReadAheadWork onWorker) {
  Impl& m = *impl_;
  for (auto it = m.aheads.begin(); it != m.aheads.end();) {
    if (const auto named = std::count(rels.begin(), rels.end(), it->first)) {
      std::lock_guard lock(m.work->mutex);
      it->second->claimsLeft = static_cast<int>(named);
      ++it;
      continue;
    }
    {
      std::lock_guard lock(m.work->mutex);
      it->second->dropped = true;
      it->second->data.reset();
    }
    m.aheadBytes -= it->second->size;
    it = m.aheads.erase(it);
  }
  for (const std::string& rel : rels) {
    if (m.aheads.count(rel)) continue;
    // Quietly: a refused path is traced by the read that asks for it.
    std::string why;
    auto path = resolveInside(m.bundleDir, rel, why);
    if (!path) continue;
    std::error_code ec;
    const auto size = fs::file_size(*path, ec);
    if (ec || size > bundleFileLimit(rel) || m.aheadBytes + size > kReadAheadBudget) continue;
    auto ahead = std::make_shared<Impl::Ahead>();
    ahead->size = static_cast<std::size_t>(size);
    ahead->claimsLeft = static_cast<int>(std::count(rels.begin(), rels.end(), rel));
    m.aheadBytes += ahead->size;
    m.aheads.emplace(rel, ahead);
    m.queueJob([this, q = m.work, ahead, p = *path, rel, onWorker] {
      {
        std::lock_guard lock(q->mutex);
        if (q->stop || ahead->dropped) return;
      }
      std::string why;
      auto data = readBoundedFile(p, bundleFileLimit(rel), why);
      if (data && onWorker) onWorker(rel, *data);
      std::lock_guard lock(q->mutex);
      if (q->stop || ahead->dropped) return;
      // The reads that came meanwhile; the last of the set's reads takes the
      // bytes themselves, the others a copy.
      for (std::size_t i = 0; i < ahead->takers.size(); ++i) {
        if (i + 1 < ahead->takers.size() || ahead->claimsLeft > 0) impl_->deliverRead(rel, ahead->takers[i], data, why);
        else impl_->deliverRead(rel, ahead->takers[i], std::move(data), why);
      }
      ahead->takers.clear();
      if (ahead->claimsLeft <= 0) return;
      ahead->data = std::move(data);
      ahead->why = std::move(why);
      ahead->done = true;
    });
  }
}

// ------------------------------------------------------------------ URLs

void Runtime::setUrlLauncher(UrlLauncher launcher) { impl_->launcher = std::move(launcher); }

bool Runtime::Impl::launch(const std::vector<std::string>& argv) {
  if (launcher) return launcher(argv);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    tracef("[Runtime] cannot start ", argv[0], ": ", std::strerror(rc));
    return false;
  }
  children.push_back(pid);
  return true;
}

void Runtime::Impl::reapChildren() {
  std::erase_if(children, [](pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

bool Runtime::openURL(std::string_view url) {
  Impl& m = *impl_;
  if (isWebUrl(url)) return m.launch({"xdg-open", std::string(url)});
  std::string_view rel = url;
  bool fileUrl = false;
  if (url.size() >= 7 && (url.substr(0, 7) == "file://" || url.substr(0, 7) == "FILE://")) {
    fileUrl = true;
    rel = url.substr(7);
  } else {
    auto colon = url.find(':');
    auto slash = url.find('/');
    if (colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash)) {
      tracef("[Runtime] refused to open '", url, "': only http, https and bundle files");
      return false;
    }
  }
  bool printable = std::all_of(rel.begin(), rel.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f; });
  if (!printable || rel.empty()) {
    tracef("[Runtime] refused to open a URL with control characters");
    return false;
  }
  std::optional<fs::path> file;
  if (fileUrl) {
    // An absolute path, accepted only when it really lies inside the bundle.
    std::error_code ec;
    fs::path real = fs::weakly_canonical(fs::path(std::string(rel)), ec);
    fs::path root = fs::weakly_canonical(m.bundleDir, ec);
    auto relative = real.lexically_relative(root);
    if (!ec && fs::path(std::string(rel)).is_absolute() && !relative.empty() && *relative.begin() != "..")
      file = resolveBundlePath(relative.string());
    else
      tracef("[Runtime] refused to open '", url, "': outside the bundle");
  } else {
    file = resolveBundlePath(rel);
  }
  if (!file) return false;
  std::error_code ec;
  if (!fs::is_regular_file(*file, ec)) {
    tracef("[Runtime] refused to open '", url, "': no such bundle file");
    return false;
  }
  return m.launch({"xdg-open", file->string()});
}

// ------------------------------------------------------------------ services

const std::vector<std::shared_ptr<StageVideo>>& Runtime::stageVideos() const { return impl_->stageVideos; }

Token Runtime::addShutdownHook(std::function<void()> fn) {
  Token t = impl_->newToken();
  impl_->shutdownHooks.push_back({t, {}, 0, std::make_shared<std::function<void()>>(std::move(fn))});
  return t;
}

void Runtime::removeShutdownHook(Token token) {
  std::erase_if(impl_->shutdownHooks, [&](const auto& e) { return e.token == token; });
}

// ------------------------------------------------------------------ main

int runMain(int argc, const char* const* argv, std::string_view appName,
            const std::function<void(Runtime&)>& start) {
  std::string program = argc > 0 && argv[0] ? fs::path(argv[0]).filename().string() : std::string(appName);
  ParseResult parsed = parseOptions(argc, argv);
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error.c_str(), usage(program).c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(usage(program).c_str(), stdout);
    return 0;
  }
  setTraceQuiet(parsed.options.quiet);
  parsed.options.appName = std::string(appName);
  parsed.options.lockDataDir = true;
  try {
    Runtime runtime(parsed.options);
    if (start) start(runtime);
    return runtime.run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), e.what());
    return 1;
  }
}

}  // namespace rt
