#pragma once
// The host's voice-over player: one clip at a time with a queue of clip ids
// and a queue of callbacks run at clip ends; while a clip plays, sync()
// reads its lip-sync track (24 frames per second, two frames ahead of the
// sound) and drives the host's mouth, body and face, applying a value only
// when it changes. A clip id names the bundle files "vo/<id>.mp3" and
// "vo/<id>.xml". Tracks and sounds are cached per id for the clips played
// most recently (POOL_KEPT of them): the host says the same few lines again
// and again, while a child who plays for hours hears every factoid of the
// bundle, and keeping them all would grow the memory for as long.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "managers/IVOHost.h"
#include "platform/audio/sound.h"

namespace vostrelka {

class VOControl {
 public:
  using Callback = std::function<void()>;
  using TrackPtr = std::shared_ptr<const pugi::xml_document>;

  static constexpr int FRAMES_PER_SECOND = 24;
  static constexpr int FRAMES_AHEAD = 2;
  // Clips whose track and sound stay cached.
  static constexpr std::size_t POOL_KEPT = 16;

  // The one player (created on the first call) bound to `env`.
  static std::shared_ptr<VOControl> getVOControl(const std::shared_ptr<IVOHost>& env);

  static inline std::shared_ptr<VOControl> instance;
  static inline std::map<std::string, TrackPtr, std::less<>> xmlPool;
  static inline std::map<std::string, audio::SoundPtr, std::less<>> soundPool;

  explicit VOControl(std::shared_ptr<IVOHost> env);
  ~VOControl();
  VOControl(const VOControl&) = delete;
  VOControl& operator=(const VOControl&) = delete;

  // Starts `voId` when idle; queues it behind the clip under way (padding
  // the callback queue for the clip before it when that got none), or with
  // `queue` false first stops with the queues cleared.
  VOControl& play(const std::string& voId, bool queue = true);
  // Runs `fnc` at the end of the last clip in line, or at once when idle.
  // It is dropped (its queue place kept) when the host bound at this call
  // is gone by then.
  VOControl& callback(Callback fnc);
  void loadLipsync();
  // The track file's outcome: nothing when it could not be read.
  // `traced`: a missing track has had its line already (the runtime names
  // the file it could not read).
  void onLipsyncLoaded(const std::optional<std::vector<std::uint8_t>>& data, bool traced = false);
  void loadSound();
  void onSoundComplete();
  // Ends the current clip: runs its callback and starts the next queued id
  // (clearQueue: drops both queues first). Nothing while idle.
  void stop(bool clearQueue = false);
  void setCharacter();
  void resetCharacter();
  // One lip-sync step (the host calls it once per frame).
  void sync();
  bool playing() const { return isPlaying; }

  void expressionSilent();
  void expressionNeutral();
  void eyebrowsFrown();
  void frownBlink();
  void regularBrows();
  void eyebrowsReallyBlink();
  void eyebrowsReally();
  void lecturing();
  void blink();
  void lookLeft();
  void lookLeftUp();
  void lookLeftDown();
  void lookRight();
  void lookRightUp();
  void lookRightDown();
  void lookStraight();
  void changeBody(const std::string& position);

  // True for an id that can name a bundle file: 1 to 64 letters, digits,
  // '_' or '-'.
  static bool validId(std::string_view voId);
  // Tests: forgets the player and both caches.
  static void resetForTests();

  // ---- state (read by tests)
  bool isPlaying = false;
  int32_t lipsyncDataLength = 0;
  std::weak_ptr<IVOHost> _env;
  const std::map<std::string, std::string, std::less<>> MOUTHS;
  audio::SoundPtr soundLoader;
  audio::SoundChannelPtr soundChannel;
  TrackPtr lipsyncData;
  std::string voId;
  std::deque<std::string> voIdQueue;
  struct QueuedCallback {
    Callback fn;                   // empty: the padding for a clip without one
    std::weak_ptr<IVOHost> owner;  // the host bound when it was queued
    bool hadOwner = false;
  };
  std::deque<QueuedCallback> callbackQueue;
  std::optional<std::string> lastMouth;  // none: a code the table lacks
  std::string lastBody;
  std::string lastFace;
  pugi::xml_node frame;
  // Track loads started / in progress.
  int trackLoads = 0;
  bool trackLoading() const { return loading_; }

 private:
  std::shared_ptr<IVOHost> env() const { return _env.lock(); }
  void playOn(const skel::ArmaturePtr& armature, const std::string& name, double fadeInTime = -1);
  // Ends the clip at once after a failure (trace line).
  void abandon(const std::string& why);
  void closeLoader();
  void setTrack(TrackPtr track);
  void dropSoundListeners();
  // `id` becomes the clip played most recently; the cache of the clip
  // played least recently goes when more than POOL_KEPT are kept.
  static void keepPoolsWithin(const std::string& id);

  static inline std::deque<std::string> poolOrder_;  // least recently played first

  std::vector<pugi::xml_node> frames_;
  std::uint64_t loadTicket_ = 0;  // the track load whose result is awaited
  bool loading_ = false;
  audio::ListenerToken completeToken_ = 0;
  audio::ListenerToken ioErrorToken_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vostrelka
