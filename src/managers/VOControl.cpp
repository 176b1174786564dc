/*
 * Plays voice-over clips in turn and animates the host from their lip-sync tracks. play() prepares
 * the host and loads the track, from the cache or asynchronously; onLipsyncLoaded() leads to
 * loadSound(), which starts the channel. The sound's end, or a failure through abandon(), arrives
 * in stop(), which clears the clip's state, runs its callback and starts the next queued id. The
 * host is held weakly, so it may vanish in mid-clip and the animation calls then do nothing.
 */
#include "managers/VOControl.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

namespace {

// Compared letter for letter with the track's body values, so a name respelled here would no
// longer match and its gesture would become "loop".
const std::array<std::string_view, 13> kBodyGestures = {
    "excited1",   "excited2", "disapointed", "conversational1", "conversational2", "thumbsUp",  "suprised",
    "rightHand",  "leftHand", "lookAround",  "shift",           "thumbPoint",      "lecturing"};

}  // namespace

// A later call rebinds the same player, even in mid-clip; callbacks already queued keep the host
// they were queued under.
std::shared_ptr<VOControl> VOControl::getVOControl(const std::shared_ptr<IVOHost>& env) {
  if (!instance) instance = std::make_shared<VOControl>(env);
  instance->_env = env;
  return instance;
}

VOControl::VOControl(std::shared_ptr<IVOHost> env)
    : _env(env),
      MOUTHS{{"a", "Ai"}, {"e", "E"},   {"o", "O"},     {"u", "UWQ"},         {"f", "FV"},
             {"l", "L"},  {"m", "smile"}, {"s", "constants"}, {"default", "smile"}} {}

VOControl::~VOControl() {
  *alive_ = false;
  // Listeners go before the channel is stopped: they capture a bare `this` and must not run during
  // destruction.
  dropSoundListeners();
  if (soundChannel) soundChannel->stop();
}

// The id becomes part of a bundle path; as neither '.' nor '/' passes, it stays a plain name under
// "vo/".
bool VOControl::validId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

void VOControl::resetForTests() {
  instance.reset();
  xmlPool.clear();
  soundPool.clear();
  poolOrder_.clear();
}

void VOControl::keepPoolsWithin(const std::string& id) {
  // Erasing and re-adding moves a repeated id to the back, so it is never listed twice.
  std::erase(poolOrder_, id);
  poolOrder_.push_back(id);
  while (poolOrder_.size() > POOL_KEPT) {
    // A reference into the deque: pop_front() has to come after both erasures.
    const std::string& oldest = poolOrder_.front();
    xmlPool.erase(oldest);
    soundPool.erase(oldest);
    poolOrder_.pop_front();
  }
}

// ---------------------------------------------------------------- queue

VOControl& VOControl::play(const std::string& id, bool queue) {
  if (isPlaying && !queue) stop(true);
  if (isPlaying) {
    voIdQueue.push_back(id);
    // Entry i of callbackQueue belongs to the i-th clip in line, 0 being the one playing. If A
    // plays without a callback and B is queued, the sizes are 0 and 1, so an empty entry is added
    // for A and the next callback() falls to B.
    if (callbackQueue.size() < voIdQueue.size()) callbackQueue.push_back({});
    return *this;
  }
  voId = id;
  isPlaying = true;
  keepPoolsWithin(voId);
  lastMouth = std::string();
  lastBody.clear();
  // From here the clip may fail within this very call (a refused id, no sound channel), so the
  // player can be idle again when play() returns.
  setCharacter();
  loadLipsync();
  return *this;
}

VOControl& VOControl::callback(Callback fnc) {
  if (isPlaying) {
    QueuedCallback c;
    c.fn = std::move(fnc);
    c.owner = _env;
    // expired() is also true when no host was ever bound; this flag lets such a callback still
    // run.
    c.hadOwner = !_env.expired();
    callbackQueue.push_back(std::move(c));
  } else if (fnc) {
    fnc();
  }
  return *this;
}

// All state of the old clip is gone before the callback runs, so a play() made inside the callback
// finds an idle player and starts at once.
void VOControl::stop(bool clearQueue) {
  if (!isPlaying) return;
  if (clearQueue) {
    voIdQueue.clear();
    callbackQueue.clear();
  }
  dropSoundListeners();
  if (soundChannel) soundChannel->stop();
  closeLoader();
  isPlaying = false;
  setTrack(nullptr);
  soundChannel.reset();
  soundLoader.reset();

  // A local copy, because the callback may release the last reference to this player; afterwards
  // no member may be touched.
  std::weak_ptr<bool> alive = alive_;
  if (!callbackQueue.empty()) {
    // Taken out of the queue first, as the callback may change the queue itself.
    QueuedCallback c = std::move(callbackQueue.front());
    callbackQueue.pop_front();
    if (c.fn) {
      if (c.hadOwner && c.owner.expired()) {
        rt::tracef("[VOControl] callback of a host that is gone dropped");
      } else {
        c.fn();
        if (alive.expired()) return;  // the callback let go of this player
      }
    }
  }
  if (!voIdQueue.empty()) {
    std::string next = std::move(voIdQueue.front());
    voIdQueue.pop_front();
    play(next, true);
  } else {
    resetCharacter();
  }
}

// ---------------------------------------------------------------- loading

void VOControl::loadLipsync() {
  auto cached = xmlPool.find(voId);
  if (cached != xmlPool.end()) {
    setTrack(cached->second);
    loadSound();
    return;
  }
  // A refused id still goes on to loadSound(), whose own check ends the clip and lets the queue
  // advance.
  if (!validId(voId)) {
    rt::tracef("[VOControl] refused voice-over id \"", voId, "\"");
    onLipsyncLoaded(std::nullopt);
    return;
  }
  rt::Runtime* r = rt::Runtime::current();
  if (!r) {
    onLipsyncLoaded(std::nullopt);
    return;
  }
  // Marks this load as the awaited one. If A loads with ticket 1 and is stopped, closeLoader()
  // makes it 2 and B's load takes 3; A's late result then sees 1 against 3 and is dropped.
  const std::uint64_t ticket = ++loadTicket_;
  loading_ = true;
  ++trackLoads;
  std::weak_ptr<bool> alive = alive_;
  r->readBundleFileAsync("vo/" + voId + ".xml", [this, alive, ticket](std::optional<std::vector<std::uint8_t>> data) {
    // The alive test must stay first: the other two read members of the player.
    if (alive.expired() || ticket != loadTicket_ || !loading_) return;  // closed meanwhile
    loading_ = false;
    onLipsyncLoaded(data, true);
  });
}

void VOControl::onLipsyncLoaded(const std::optional<std::vector<std::uint8_t>>& data, bool traced) {
  if (!isPlaying) return;
  if (data) {
    auto doc = std::make_shared<pugi::xml_document>();
    pugi::xml_parse_result parsed = doc->load_buffer(data->data(), data->size());
    // A missing track only costs the animation, but one that does not parse ends the clip.
    if (!parsed) {
      abandon(std::string("lip-sync track does not parse (") + parsed.description() + ")");
      return;
    }
    xmlPool[voId] = doc;
    setTrack(doc);
  } else if (!traced) {
    rt::tracef("[VOControl] no lip-sync track for \"", voId, "\"; the clip plays without it");
  }
  loadSound();
}

void VOControl::loadSound() {
  if (!isPlaying) return;
  if (!validId(voId)) {
    abandon("refused voice-over id");
    return;
  }
  auto cached = soundPool.find(voId);
  if (cached != soundPool.end()) {
    soundLoader = cached->second;
  } else {
    soundLoader = audio::Sound::load("vo/" + voId + ".mp3");
    soundPool[voId] = soundLoader;
  }
  soundChannel = soundLoader->play(0);
  if (!soundChannel) {
    abandon(soundLoader->error().empty() ? "no sound channel" : "sound: " + soundLoader->error());
    return;
  }
  // The listener holds a bare `this`; stop() and the destructor remove it through
  // dropSoundListeners().
  completeToken_ = soundChannel->addEventListener("soundComplete", [this] { onSoundComplete(); });
  if (soundLoader->state() == audio::Sound::State::Loading)
    ioErrorToken_ = soundLoader->addEventListener("ioError", [this] { abandon("sound: " + soundLoader->error()); });
}

void VOControl::onSoundComplete() { stop(false); }

void VOControl::abandon(const std::string& why) {
  // Traced before stop(), which may start the next clip and so change voId, or even destroy the
  // player.
  rt::tracef("[VOControl] clip \"", voId, "\" ends at once: ", why);
  stop(false);
}

void VOControl::closeLoader() {
  if (loading_) {
    loading_ = false;
    ++loadTicket_;
  }
}

// The nodes in frames_ point into the document, so both are replaced together and lipsyncData
// keeps the document alive. The vector gives sync() access by index.
void VOControl::setTrack(TrackPtr track) {
  lipsyncData = std::move(track);
  frames_.clear();
  frame = pugi::xml_node();
  if (lipsyncData)
    for (pugi::xml_node f : lipsyncData->document_element().child("frames").children("frame")) frames_.push_back(f);
  lipsyncDataLength = static_cast<int32_t>(frames_.size());
}

// Must run while soundChannel and soundLoader are still set. Zeroed tokens make a second call
// harmless.
void VOControl::dropSoundListeners() {
  if (soundChannel && completeToken_) soundChannel->removeEventListener(completeToken_);
  if (soundLoader && ioErrorToken_) soundLoader->removeEventListener(ioErrorToken_);
  completeToken_ = ioErrorToken_ = 0;
}

// ---------------------------------------------------------------- host

void VOControl::setCharacter() {
  expressionNeutral();
  auto e = env();
  if (!e) return;
  // A prefix test; an id shorter than seven characters simply does not match.
  if (voId.compare(0, 7, "factoid") == 0) {
    e->newTalkingAction(true);
  } else {
    e->stopAnimation();
  }
}

// stop() comes here only when no id is waiting, so queued clips follow each other without a return
// to the resting pose.
void VOControl::resetCharacter() {
  auto e = env();
  if (!e) return;
  e->animationLookRegular();
  playOn(e->mouth, "smile");
  changeBody("loop");
}

void VOControl::sync() {
  if (!isPlaying || !lipsyncData || !soundChannel) return;
  if (frames_.empty()) return;
  double pos = soundChannel->position();
  // At 1000 ms this gives 24 + 2 = frame 26. With 100 frames, 4100 ms gives 98 + 2 = 100, held at
  // 99 by the next line.
  long long i = static_cast<long long>(std::floor(pos / 1000.0 * FRAMES_PER_SECOND)) + FRAMES_AHEAD;
  i = std::min<long long>(i, lipsyncDataLength - 1);
  i = std::max<long long>(i, 0);
  frame = frames_[static_cast<std::size_t>(i)];

  auto it = MOUTHS.find(std::string_view(frame.attribute("mouth").as_string()));
  std::optional<std::string> m;
  // An unknown code leaves the mouth as it is but is remembered as none, so "a", unknown, "a"
  // plays "Ai" twice.
  if (it != MOUTHS.end()) m = it->second;
  if (m != lastMouth) {
    lastMouth = m;
    if (lastMouth)
      if (auto e = env()) playOn(e->mouth, *lastMouth, 0);
  }

  std::string body = frame.attribute("body").as_string();
  // play() cleared lastBody, so a track that opens without body values leaves running what
  // setCharacter() started.
  if (body != lastBody) {
    lastBody = body;
    bool known = std::find(kBodyGestures.begin(), kBodyGestures.end(), body) != kBodyGestures.end();
    changeBody(known ? body : "loop");
  }

  std::string face = frame.attribute("face").as_string();
  // A value moves only the parts it names: "left" after "frown" turns the pupils and keeps the
  // brows. A missing or unlisted value resets pupils and brows.
  if (face != lastFace) {
    lastFace = face;
    if (face == "left") lookLeft();
    else if (face == "right") lookRight();
    else if (face == "straight") lookStraight();
    else if (face == "rightUp") lookRightUp();
    else if (face == "rightDown") lookRightDown();
    else if (face == "leftUp") lookLeftUp();
    else if (face == "leftDown") lookLeftDown();
    else if (face == "blink") blink();
    else if (face == "really") eyebrowsReally();
    else if (face == "reallyBlink") eyebrowsReallyBlink();
    else if (face == "frown") eyebrowsFrown();
    else if (face == "frownBlink") frownBlink();
    else if (face == "regularBrows") regularBrows();
    else if (face == "lookBummer") {
      lookLeftDown();
      eyebrowsFrown();
    } else expressionNeutral();
  }
}

// ---------------------------------------------------------------- animations

void VOControl::playOn(const skel::ArmaturePtr& armature, const std::string& name, double fadeInTime) {
  if (armature) armature->animation().gotoAndPlay(name, fadeInTime);
}

// Returns from the enclosing function when the host is gone; otherwise `e` keeps it alive to the
// end of the scope.
#define VO_HOST(e) \
  auto e = env();  \
  if (!e) return

void VOControl::expressionSilent() {
  {
    VO_HOST(e);
    playOn(e->mouth, "smile");
  }
  expressionNeutral();
}
void VOControl::expressionNeutral() {
  VO_HOST(e);
  playOn(e->pupil1, "left");
  playOn(e->pupil2, "left");
  playOn(e->eyeBrows, "regular");
}
void VOControl::eyebrowsFrown() {
  VO_HOST(e);
  playOn(e->eyeBrows, "frown");
  playOn(e->eyes, "blink");
}
void VOControl::frownBlink() {
  VO_HOST(e);
  playOn(e->eyeBrows, "frownyBlink2");
  playOn(e->eyes, "blink");
}
void VOControl::regularBrows() {
  VO_HOST(e);
  playOn(e->eyeBrows, "regular");
}
void VOControl::eyebrowsReallyBlink() {
  VO_HOST(e);
  playOn(e->eyeBrows, "reallyBlink");
  playOn(e->eyes, "blink");
}
void VOControl::eyebrowsReally() {
  VO_HOST(e);
  playOn(e->eyeBrows, "really");
}
// Moves the eyebrows only; the track's body value "lecturing" goes through changeBody() to
// heroArmature instead.
void VOControl::lecturing() {
  VO_HOST(e);
  playOn(e->eyeBrows, "lecturing");
}
void VOControl::blink() {
  VO_HOST(e);
  playOn(e->eyes, "blink");
  playOn(e->eyeBrows, "blink");
}
void VOControl::lookLeft() {
  VO_HOST(e);
  playOn(e->pupil1, "left");
  playOn(e->pupil2, "left");
}
void VOControl::lookLeftUp() {
  VO_HOST(e);
  playOn(e->pupil1, "leftUp");
  playOn(e->pupil2, "leftUp");
}
void VOControl::lookLeftDown() {
  VO_HOST(e);
  playOn(e->pupil1, "leftDown");
  playOn(e->pupil2, "leftDown");
}
void VOControl::lookRight() {
  VO_HOST(e);
  playOn(e->pupil1, "right");
  playOn(e->pupil2, "right");
}
// The right-hand diagonals use the animations "up" and "down", while the left ones use "leftUp"
// and "leftDown".
void VOControl::lookRightUp() {
  VO_HOST(e);
  playOn(e->pupil1, "up");
  playOn(e->pupil2, "up");
}
void VOControl::lookRightDown() {
  VO_HOST(e);
  playOn(e->pupil1, "down");
  playOn(e->pupil2, "down");
}
void VOControl::lookStraight() {
  VO_HOST(e);
  playOn(e->pupil1, "center");
  playOn(e->pupil2, "center");
}
// Takes any name unchecked; the filter by kBodyGestures is in sync().
void VOControl::changeBody(const std::string& position) {
  VO_HOST(e);
  playOn(e->heroArmature, position);
}

#undef VO_HOST

}  // namespace vostrelka
