/*
 * Steps an image through a list of timed frames. advanceTime moves currentTime_, which counts from
 * the start of the clip, finds the frame holding that time and has showFrame put its texture on
 * the image. currentFrame_ and currentTime_ must agree, so a jump, or an edit that moves the
 * current frame, sets the time to that frame's start, dropping the time already spent in it.
 */
#include "platform/display/movie_clip.h"

#include <cmath>

#include "platform/runtime/trace.h"

namespace disp {

MovieClip::MovieClip(const std::vector<TexturePtr>& textures, double fps)
    : Image(textures.empty() ? Texture::empty(0, 0) : textures.front()) {
  if (textures.empty()) rt::trace("[display] MovieClip: no frames");
  // Written as a negated test so that NaN is caught as well as zero and negative rates.
  if (!(fps > 0)) fps = 12;
  defaultDuration_ = 1.0 / fps;
  for (auto& t : textures) frames_.push_back({t, defaultDuration_});
}

void MovieClip::addFrame(TexturePtr texture, double duration) { addFrameAt(numFrames(), std::move(texture), duration); }

void MovieClip::addFrameAt(int index, TexturePtr texture, double duration) {
  if (index < 0 || index > numFrames()) {
    rt::tracef("[display] MovieClip::addFrameAt: index ", index, " out of range");
    return;
  }
  if (!(duration >= 0)) duration = defaultDuration_;
  bool wasEmpty = frames_.empty();
  frames_.insert(frames_.begin() + index, {std::move(texture), duration});
  // The first frame also sets the size, since a clip made without frames is 0 x 0.
  if (wasEmpty) {
    showFrame();
    readjustSize();
  } else if (index <= currentFrame_ && numFrames() > 1) {
    // keep showing the same frame
    ++currentFrame_;
    currentTime_ = frameStart(currentFrame_);
  }
}

void MovieClip::removeFrameAt(int index) {
  if (index < 0 || index >= numFrames()) {
    rt::tracef("[display] MovieClip::removeFrameAt: index ", index, " out of range");
    return;
  }
  frames_.erase(frames_.begin() + index);
  if (frames_.empty()) {
    currentFrame_ = 0;
    currentTime_ = 0;
    return;
  }
  // Removing the last frame while it is current would leave the index past the end.
  if (currentFrame_ >= numFrames()) currentFrame_ = numFrames() - 1;
  currentTime_ = frameStart(currentFrame_);
  showFrame();
}

TexturePtr MovieClip::getFrameTexture(int index) const {
  return index >= 0 && index < numFrames() ? frames_[index].texture : nullptr;
}

void MovieClip::setFrameTexture(int index, TexturePtr texture) {
  if (index < 0 || index >= numFrames()) return;
  frames_[index].texture = std::move(texture);
  if (index == currentFrame_) showFrame();
}

double MovieClip::getFrameDuration(int index) const {
  return index >= 0 && index < numFrames() ? frames_[index].duration : 0;
}

void MovieClip::setFrameDuration(int index, double duration) {
  if (index < 0 || index >= numFrames() || !(duration >= 0)) return;
  frames_[index].duration = duration;
  // A changed length earlier in the list moves the start of the current frame, so the time is
  // worked out anew.
  currentTime_ = frameStart(currentFrame_);
}

void MovieClip::stop() {
  playing_ = false;
  setCurrentFrame(0);
}

double MovieClip::totalTime() const {
  double t = 0;
  for (auto& f : frames_) t += f.duration;
  return t;
}

bool MovieClip::isComplete() const { return !loop_ && !frames_.empty() && currentTime_ >= totalTime(); }

bool MovieClip::isPlaying() const { return playing_ && !isComplete() && !frames_.empty(); }

void MovieClip::setFps(double fps) {
  if (!(fps > 0)) return;
  double newDuration = 1.0 / fps;
  double factor = newDuration / defaultDuration_;
  // Scaling the time with the durations keeps the clip at the same point of the same frame: going
  // from 12 to 24 fps gives a factor of 0.5 for both.
  currentTime_ *= factor;
  defaultDuration_ = newDuration;
  for (auto& f : frames_) f.duration *= factor;
}

void MovieClip::setCurrentFrame(int frame) {
  if (frames_.empty()) return;
  if (frame < 0) frame = 0;
  if (frame >= numFrames()) frame = numFrames() - 1;
  currentFrame_ = frame;
  currentTime_ = frameStart(frame);
  showFrame();
}

double MovieClip::frameStart(int index) const {
  double t = 0;
  for (int i = 0; i < index && i < numFrames(); ++i) t += frames_[i].duration;
  return t;
}

void MovieClip::showFrame() {
  // A frame without a texture leaves the previous picture showing. The size is not touched either,
  // so frames of different sizes are stretched to the image's rectangle.
  if (currentFrame_ >= 0 && currentFrame_ < numFrames() && frames_[currentFrame_].texture)
    setTexture(frames_[currentFrame_].texture);
}

void MovieClip::advanceTime(double seconds) {
  if (!playing_ || frames_.empty() || !(seconds > 0)) return;
  double total = totalTime();
  if (!(total > 0)) return;
  if (!loop_ && currentTime_ >= total) return;  // already complete
  bool completed = false;
  currentTime_ += seconds;
  if (currentTime_ >= total) {
    completed = true;
    // With three frames of 0.5 s, advancing by 0.5 from 1.2 gives 1.7, which wraps to 0.2 and so
    // to frame 0. An advance spanning several rounds still sets completed just once.
    if (loop_) currentTime_ = std::fmod(currentTime_, total);
    else currentTime_ = total;
  }
  // the frame whose interval holds the current time (the last at the end)
  int frame = numFrames() - 1;
  double start = 0;
  for (int i = 0; i < numFrames(); ++i) {
    // The strict comparison puts a time on a boundary into the later frame and passes over frames
    // of zero duration.
    if (currentTime_ < start + frames_[i].duration) {
      frame = i;
      break;
    }
    start += frames_[i].duration;
  }
  if (frame != currentFrame_) {
    currentFrame_ = frame;
    showFrame();
  }
  // Dispatched last, when frame and time are up to date and the loop over frames_ is done, so a
  // listener may change the clip.
  if (completed) dispatchEventWith(events::COMPLETE);
}

}  // namespace disp
