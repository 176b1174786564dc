#pragma once
// The device runtime: a simulated phone/tablet screen in a window (or
// headless), the frame loop, native events, timers, bundle files, the user
// data folder and URL opening. See README.md in this folder for the contract.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace rt {

class StageVideo;
class ExtensionHost;
class AppEnding;

// ---------------------------------------------------------------- devices

// The capabilities of the simulated device.
struct DeviceProfile {
  std::string name;          // "ipad", "iphone5", "ipad-retina", "desktop"
  std::string manufacturer;  // an iOS profile's contains "iOS"
  std::string os;            // an iOS profile's contains "iPhone"
  int screenResolutionX = 0;
  int screenResolutionY = 0;
  int screenDPI = 0;

  // Lower-cased os contains "iphone".
  bool isIOS() const;
  // Lower-cased manufacturer contains "android".
  bool isAndroid() const;
};

// The built-in profiles, default ("ipad") first.
const std::vector<DeviceProfile>& deviceProfiles();
// nullptr when no profile has that name.
const DeviceProfile* findDeviceProfile(std::string_view name);

// ---------------------------------------------------------------- options

// Which SDL renderer draws: automatic takes the accelerated one where the
// machine has it (a window) and the software one otherwise (headless).
enum class RendererChoice { Automatic, Software, Accelerated };

struct Options {
  std::string device = "ipad";
  int width = 0;   // --size WxH; 0 keeps the profile's resolution
  int height = 0;
  bool headless = false;
  RendererChoice renderer = RendererChoice::Automatic;  // --renderer
  int frames = 0;  // --frames N; 0 runs until quit
  std::string screenshot;  // --screenshot FILE; empty for none
  std::string bundleDir;   // --bundle DIR; empty for the default
  std::string dataDir;     // --data-dir DIR; empty for the default
  bool quiet = false;
  bool help = false;
  // Folder name of the user data (under $XDG_DATA_HOME); set by runMain.
  std::string appName = "app";
  // Hold the data folder's lock (data_folder_lock.h) for the runtime's
  // life; construction throws rt::DataFolderInUse, having touched nothing,
  // when another process holds it. The programs set it (runMain, the game,
  // its tools); tests that share a folder between runtimes leave it off.
  bool lockDataDir = false;
  // Tests only: time advances only through Runtime::step().
  bool manualClock = false;
  // Hardware video planes offered by Runtime::stageVideos() (tests set 0).
  int stageVideoCount = 1;
  // Tests only: a device profile in place of the named one (an Android
  // device, which no built-in profile is); --size still applies.
  std::optional<DeviceProfile> deviceProfile;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the arguments are valid
  bool ok() const { return error.empty(); }
};

// Parses argv (argv[0] is the program). Errors carry a readable message.
ParseResult parseOptions(int argc, const char* const* argv);
ParseResult parseOptions(const std::vector<std::string>& args);  // without argv[0]
// The --help text.
std::string usage(std::string_view program);
// "WxH" -> width, height; false with a message on a bad or out-of-range size.
bool parseSize(std::string_view text, int& width, int& height, std::string& error);

// ---------------------------------------------------------------- events

using Token = std::uint64_t;  // 0 is never a valid token

// Where a render layer runs (Runtime::addRenderLayer).
enum class LayerRuns { WithRenderer, OnMainThread };

// Platform key codes carried by "keyDown".
inline constexpr int KEY_BACK = 16777238;  // the device back key (Escape)

struct NativeEvent {
  std::string type;  // "resize", "mouseDown", "activate", "deactivate",
                     // "keyDown", "touchBegin", "touchMove", "touchEnd"
  double x = 0;      // touch and mouse: device screen pixels
  double y = 0;
  int touchId = 0;   // the mouse finger is 0
  int keyCode = 0;   // "keyDown"
  bool repeat = false;  // "keyDown" from key repeat
  int width = 0;     // "resize": the device screen size
  int height = 0;
  bool cancelable = false;  // "keyDown" of the back key

  void preventDefault() { if (cancelable) defaultPrevented_ = true; }
  bool isDefaultPrevented() const { return defaultPrevented_; }
  void stopPropagation() { stopped_ = true; }
  void stopImmediatePropagation() { stopped_ = true; }
  bool propagationStopped() const { return stopped_; }

 private:
  bool defaultPrevented_ = false;
  bool stopped_ = false;
};

// ---------------------------------------------------------------- runtime

// Render layer order (drawn bottom to top).
inline constexpr int LAYER_VIDEO = 0;
inline constexpr int LAYER_STAGE = 100;
inline constexpr int LAYER_NATIVE = 200;

// Test hook for openURL: receives the argv that would be spawned.
using UrlLauncher = std::function<bool(const std::vector<std::string>& argv)>;

// One per process at a time. The constructor throws std::runtime_error when
// SDL cannot give a window/renderer.
class Runtime {
 public:
  explicit Runtime(Options options);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The live runtime, or nullptr.
  static Runtime* current();

  // The device profile in use (its resolution includes --size).
  const DeviceProfile& device() const;
  const Options& options() const;
  int screenWidth() const;
  int screenHeight() const;
  const std::filesystem::path& bundleDir() const;
  const std::filesystem::path& dataDir() const;

  // ---- clock and frames
  // Milliseconds since start (real time, or the manual clock in tests).
  std::int64_t elapsedMs() const;
  double elapsedSeconds() const;
  std::uint64_t frameCount() const;
  // Runs one frame of exactly `seconds` (also advances the manual clock).
  void step(double seconds);
  // The frame loop until quit or --frames; then sends the ending notice
  // (appEnding()) and writes --screenshot; returns the exit code.
  int run();
  void requestQuit(int exitCode = 0);
  bool quitRequested() const;
  // Called each frame with its elapsed seconds, in registration order.
  Token onFrame(std::function<void(double)> fn);
  void removeFrame(Token token);
  // Thread-safe: fn runs on the main thread at the start of the next frame.
  void post(std::function<void()> fn);

  // ---- rendering
  // Layers draw into the device-sized screen target (leave it as found).
  SDL_Renderer* renderer() const;
  SDL_Window* window() const;  // nullptr headless
  // The screen's own pixels (ARGB8888) when the renderer draws straight
  // into them (headless, software), else nullptr: a layer may then write
  // there itself, after SDL_RenderFlush, while no other target is set.
  SDL_Surface* screenSurface() const;
  bool accelerated() const;
  bool headless() const;
  // A layer that `settlesClear` calls settleClear before it draws
  // anything; before any other layer draws, the screen is cleared.
  // A layer runs `WithRenderer`: where the renderer's SDL calls run (on
  // its own thread in a window on the accelerated renderer, the main thread
  // waiting); `OnMainThread` for one that calls no SDL on the renderer
  // itself or hands its calls over (RenderThread), as the stage does.
  Token addRenderLayer(int z, std::function<void(SDL_Renderer*)> draw, bool settlesClear = false,
                       LayerRuns runs = LayerRuns::WithRenderer);
  // Clears the frame's screen unless it is cleared already or `covered`
  // (the calling layer paints every pixel of it opaque).
  void settleClear(bool covered);
  // Clears only the parts `bare` of the frame's screen (the ones the
  // calling layer leaves unpainted), unless it is cleared already.
  void settleClear(const std::vector<SDL_Rect>& bare);
  // Asked by a layer as it starts drawing: whether the screen still holds,
  // to the pixel, what this layer alone drew there the last time (no other
  // layer drew in that frame), nothing cleared or drawn since (a layer that
  // settles the clear and does not call settleClear draws nothing): it may
  // then leave the parts it would draw alike as they are.
  bool screenKept() const;
  void removeRenderLayer(Token token);
  // Writes the last frame (rendering one if none yet) as a PNG of the
  // device's size; false with a trace line on failure.
  bool screenshot(const std::filesystem::path& file);
  // Device screen pixels per window point (1 headless).
  double windowScale() const;

  // ---- native events
  Token addEventListener(std::string type, std::function<void(NativeEvent&)> fn);
  void removeEventListener(Token token);
  // Input hooks see every native event before the listeners, highest z first
  // (the native display list at LAYER_NATIVE, then the stage); a hook that
  // stops propagation ends the delivery.
  Token addInputHook(int z, std::function<void(NativeEvent&)> fn);
  void removeInputHook(Token token);
  // Delivers an event (tests inject through this) and runs its default
  // action unless prevented. Returns false when the default was prevented.
  bool dispatchEvent(NativeEvent& event);
  bool active() const;  // false while focus is lost or minimised

  // ---- timers (main thread, during frames)
  Token setTimeout(double ms, std::function<void()> fn);
  Token setInterval(double ms, std::function<void()> fn);
  void clearTimer(Token token);

  // ---- bundle files
  // The file for a path relative to the bundle; nullopt (with a trace line)
  // for an absolute path, "..", or a symlink leading out of the bundle.
  std::optional<std::filesystem::path> resolveBundlePath(std::string_view rel) const;
  std::optional<std::vector<std::uint8_t>> readBundleFile(std::string_view rel) const;
  // Reads on a worker thread; `done` runs on the main thread. A file read
  // ahead (readAhead) is taken from there, ready or still arriving, and not
  // read again.
  void readBundleFileAsync(std::string rel,
                           std::function<void(std::optional<std::vector<std::uint8_t>>)> done);
  // Starts reading these files on the worker now, for reads of them to come
  // (a loader that may only start later, once an animation has played).
  // A file named n times is there for n reads. Replaces the earlier set:
  // what was read ahead, not taken yet and not in `rels` is let go. Paths the guard refuses, files over their size limit
  // and files past kReadAheadBudget bytes held are not read ahead (their
  // reads read them as usual). `onWorker`, when given, runs on the worker
  // with each file's bytes once read (to decode them ahead), before a read
  // can take them. With the manual clock the files are read (and `onWorker`
  // run) in the call.
  static constexpr std::size_t kReadAheadBudget = 64u << 20;
  using ReadAheadWork = std::function<void(const std::string& rel, const std::vector<std::uint8_t>& bytes)>;
  void readAhead(const std::vector<std::string>& rels, ReadAheadWork onWorker = {});

  // ---- native extensions (native_extensions.h)
  ExtensionHost& extensions();

  // ---- the application's end (app_ending.h)
  AppEnding& appEnding();

  // ---- system
  // http/https URLs and files inside the bundle, through xdg-open without a
  // shell; anything else is refused with a trace line.
  bool openURL(std::string_view url);
  // Replaces spawning (tests); an empty function restores it.
  void setUrlLauncher(UrlLauncher launcher);

  // ---- services
  // The hardware video planes beneath the stage (video_plane.h), made with
  // the runtime; empty when the device has none.
  const std::vector<std::shared_ptr<StageVideo>>& stageVideos() const;
  // Called first thing when the runtime goes, newest first: services that
  // may outlive it (streams, planes, web views) release their textures,
  // threads and listeners there and forget the runtime.
  Token addShutdownHook(std::function<void()> fn);
  void removeShutdownHook(Token token);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The default folders.
std::filesystem::path defaultBundleDir();  // "bundle" beside the executable
// $XDG_DATA_HOME (else ~/.local/share) / appName
std::filesystem::path defaultDataDir(std::string_view appName);

// The whole start of a program: parses argv (help -> 0, error -> usage and
// 2), applies --quiet, creates the runtime (failure -> 1), calls `start`,
// runs the loop and returns the exit code. `appName` names the data folder.
int runMain(int argc, const char* const* argv, std::string_view appName,
            const std::function<void(Runtime&)>& start);

}  // namespace rt
